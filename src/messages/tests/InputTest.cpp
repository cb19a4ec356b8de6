#include "messages/cells/ChatMessageList.h"
#include "messages/input/CLChatBox.h"
#include "messages/input/CLChatBoxFaceView.h"
#include "messages/input/CLFaceHelper.h"
#include "messages/input/ZRLiveChatBox.h"
#include "tests/support/PlatformTest.h"

#include <QSignalSpy>

namespace {

class InputTest : public PlatformTest {
protected:
    ZRLiveChatBox box{true, {}};
    QSignalSpy sent{&box, &ZRLiveChatBox::sendTextMessage};

    void type(const QString& text) {
        box.setText(box.text().left(box.cursor()) + text + box.text().mid(box.cursor()));
        box.setCursor(box.cursor() + int(text.size()));
    }
};

TEST_F(InputTest, OneBackspaceTakesAWholeFaceAndOnlyAFace) {
    struct Case {
        QString text;
        int cursor;
        QString after;
    };
    const Case cases[] = {
        {"你好[微笑]", 6, "你好"},     // a face just before the cursor goes whole
        {"[微笑][大笑]", 4, "[大笑]"}, // the one before the cursor, not its neighbour
        {"a]b", 2, "ab"},              // a "]" with no "[" before it is one character
        {"[微笑]]", 5, "[微笑]"},      // a second "]" ends the walk: one character
        {"x[a b]", 6, "x"},            // the walk stops only at "[" or "]", face or not
        {"abc", 3, "ab"},
    };
    for (const Case& c : cases) {
        box.setText(c.text);
        box.setCursor(c.cursor);
        box.deleteBackward();
        EXPECT_EQ(box.text(), c.after) << c.text.toStdString();
    }
}

TEST_F(InputTest, FacesJoinWhatWasTypedAndEverySendTakesTheWholeComposerOnce) {
    type("早");
    box.insertToken("[微笑]");
    type("安");
    EXPECT_EQ(box.text(), "早[微笑]安");

    // The face panel's send sends the same one text the return key would.
    CLChatBoxFaceView faces;
    QObject::connect(&faces, &CLChatBoxFaceView::chatBoxFaceViewSendButtonDown, &box,
                     &ZRLiveChatBox::sendCurrentMessage);
    faces.sendButtonDown();
    ASSERT_EQ(sent.count(), 1);
    EXPECT_EQ(sent.takeFirst().at(0).toString(), "早[微笑]安");
    EXPECT_TRUE(box.text().isEmpty());

    // After a return-key send nothing of the earlier faces comes back.
    box.insertToken("[大笑]");
    EXPECT_FALSE(box.shouldChangeText(int(box.text().size()), 0, "\n"));
    box.insertToken("[酷]");
    EXPECT_EQ(box.text(), "[酷]");
    EXPECT_EQ(sent.count(), 1);

    // Nothing but blanks sends nothing.
    box.setText("  ");
    box.sendCurrentMessage();
    EXPECT_EQ(sent.count(), 1);
}

TEST_F(InputTest, TheGrowingBoxReportsItsHeightFacesAtTheEndAndPassesFromMoreToTheKeyboard) {
    CLChatBox grown({});
    QSignalSpy heights(&grown, &CLChatBox::changeChatBoxHeight);
    QSignalSpy typing(&grown, &CLChatBox::inputStats);
    struct Step {
        double fitting;
        double box;
    };
    // One line keeps 49; it grows with the text's height; from 104 on it stays where it was and scrolls.
    for (const Step& step : {Step{20, 49}, Step{60, 72.74}, Step{90, 102.74}, Step{130, 102.74}, Step{36.26, 49}}) {
        grown.textViewDidChange(step.fitting);
        EXPECT_NEAR(grown.curHeight(), step.box, 1e-9) << step.fitting;
    }
    EXPECT_EQ(heights.count(), 3);
    EXPECT_EQ(typing.count(), 5);
    grown.textViewDidChange(90);
    grown.voiceButtonDown();
    EXPECT_EQ(grown.curHeight(), ZRLiveChatBox::kHeight) << "voice shows the one-line talk button";
    EXPECT_EQ(grown.voiceImage(), "ToolViewKeyboard");

    // Leaving the more panel passes through its own mode to the keyboard, and says each step.
    QSignalSpy modes(&grown, &ZRLiveChatBox::statusChanged);
    grown.moreButtonDown();
    grown.moreButtonDown();
    ASSERT_EQ(modes.count(), 3);
    EXPECT_EQ(modes.at(1), (QVariantList{ZRLiveChatBox::More, CLChatBox::kPassing}));
    EXPECT_EQ(modes.at(2), (QVariantList{CLChatBox::kPassing, ZRLiveChatBox::Keyboard}));

    // Faces go at the end whatever the cursor; the panel's delete takes a last face and nothing else.
    grown.setText("早安");
    grown.setCursor(1);
    grown.addEmojiFace("[微笑]");
    EXPECT_EQ(grown.text(), "早安[微笑]");
    grown.deleteButtonDown();
    EXPECT_EQ(grown.text(), "早安");
    grown.deleteButtonDown();
    EXPECT_EQ(grown.text(), "早安");

    // A draft shows only in an empty box, and is kept either way.
    grown.draftTextView("草稿");
    EXPECT_EQ(grown.text(), "早安");
    grown.setText({});
    grown.draftTextView("明天见");
    EXPECT_EQ(grown.text(), "明天见");
    EXPECT_EQ(grown.textViewText(), "明天见");
}

TEST_F(InputTest, ModesFollowTheButtonsAndTheRoomBlocksVoice) {
    QSignalSpy changes(&box, &ZRLiveChatBox::statusChanged);
    box.textViewDidBeginEditing();
    box.faceButtonDown();
    box.faceButtonDown();
    box.moreButtonDown();
    box.voiceButtonDown();
    box.voiceButtonDown();
    const QList<QList<int>> expected{{0, 4}, {4, 2}, {2, 4}, {4, 3}, {3, 1}, {1, 4}};
    ASSERT_EQ(changes.count(), expected.size());
    for (int i = 0; i < changes.count(); ++i)
        EXPECT_EQ((QList<int>{changes.at(i).at(0).toInt(), changes.at(i).at(1).toInt()}), expected.at(i));
    EXPECT_EQ(box.faceImage(), "ZRLiveChatViewEmotion");

    ZRLiveChatBox room{false, {}};
    room.voiceButtonDown();
    room.recordTouchBegan();
    EXPECT_EQ(room.status(), ZRLiveChatBox::Nothing);
    EXPECT_FALSE(room.talking());
}

TEST_F(InputTest, TheFaceCatalogueFillsPagesOfTwentyAndTheMorePanelAsksOnlyForTheCamera) {
    const QList<CLFace>& catalogue = CLFaceHelper::sharedFaceHelper().facesOf(0);
    ASSERT_EQ(catalogue.size(), 36);
    EXPECT_EQ(catalogue.front().faceName, "[微笑]");
    EXPECT_TRUE(CLFaceHelper::getFaceArrayByGroupID("NoSuchGroup").isEmpty());

    CLChatBoxFaceView faces;
    EXPECT_EQ(faces.pageCount(), 2);
    QSignalSpy tapped(&faces, &CLChatBoxFaceView::chatBoxFaceViewDidSelectedFace);
    faces.selectFace(21);
    faces.selectFace(36);
    ASSERT_EQ(tapped.count(), 1);
    EXPECT_EQ(tapped.at(0).at(0).toString(), catalogue.at(21).faceName);
    EXPECT_EQ(tapped.at(0).at(1).toLongLong(), 0);

    ZREmoji emoji;
    EXPECT_EQ(emoji.pageCount(), 2);
    EXPECT_EQ(ZREmoji::pageAt(180, 375), 0);
    EXPECT_EQ(ZREmoji::pageAt(190, 375), 1);

    // Gifts never wait for the camera: with it refused, the gift still opens and the camera item does not.
    platform.permissions.setStatus(Permissions::Kind::Camera, Permissions::Status::Denied);
    CLChatBoxMoreView more;
    more.setItems({CLChatBoxMoreItem::createChatBoxMoreItemWithTitle("照片", "ZRLiveChatMoreImage"),
                   CLChatBoxMoreItem::createChatBoxMoreItemWithTitle("礼物", "ZRLiveChatMoreGift"),
                   CLChatBoxMoreItem::createChatBoxMoreItemWithTitle("拍照", "ZRLiveChatMoreCamera", true)});
    QSignalSpy chosen(&more, &CLChatBoxMoreView::chatBoxMoreViewDidSelectItem);
    more.didSelectedItem(1);
    more.didSelectedItem(2);
    drainEvents();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 1);
    EXPECT_EQ(more.pageCount(), 1);
}

} // namespace

TEST(PhotoExpiry, ASeventhDayPassedExpiresAPhotoAcrossMonthsAndYears) {
    const auto at = [](const char* text) { return QDateTime::fromString(text, Qt::ISODate); };
    struct Case {
        const char* date;
        const char* now;
        bool expired;
    };
    const Case cases[] = {
        {"2026-03-01T12:00:00", "2026-03-08T11:59:00", false},
        {"2026-03-01T12:00:00", "2026-03-08T12:00:00", true},
        {"2026-02-28T12:00:00", "2026-03-05T12:00:00", false}, // five days, whatever the month's length
        {"2026-02-28T12:00:00", "2026-03-07T12:00:00", true},
        {"2025-12-31T12:00:00", "2026-01-20T12:00:00", true}, // across the turn of the year
        {"2025-12-31T12:00:00", "2026-01-06T12:00:00", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChatMessageList::isTimeWeekWithOldDate(at(c.date), at(c.now)), c.expired) << c.date << " " << c.now;
}
