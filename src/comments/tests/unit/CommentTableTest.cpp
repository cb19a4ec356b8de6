/*
 * Tests a live room's comment list: its size bound, the rows held back while the reader is
 * scrolled up, the tip that counts them, the look of each kind of row and the taps on envelope
 * rows. The fixture's table is made for member 1001, so a comment from that id is the reader's
 * own, and the default sender 2002 is somebody else. Styled system messages are also built
 * directly through CommentRow, and the text cutting helpers need no fixture.
 */
#include "comments/TextCut.h"
#include "comments/table/ZRLiveCommentTable.h"
#include "tests/support/PlatformTest.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTextDocument>

namespace {

RoomPerson someone(const QString& id = "2002") {
    return {.memberId = id, .nickname = "海风", .avatar = "http://a/b.png", .level = 3, .ytypevt = 1};
}

// System rows carry their words in styledText, so they show up here as empty strings.
QStringList comments(const ZRLiveCommentTable& table) {
    QStringList texts;
    for (int i = 0; i < table.rowCount(); ++i)
        texts << table.row(i).comment;
    return texts;
}

class CommentTable : public PlatformTest {
protected:
    ZRLiveCommentTable table{"1001"};
    QAbstractItemModelTester tester{&table, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(CommentTable, KeepsArrivalOrderWithinItsBound) {
    for (int i = 1; i <= 100; ++i)
        table.appendComment(someone(), QString::number(i));
    EXPECT_EQ(table.rowCount(), 100);
    table.appendComment(someone(), "101");
    // Of the 100 rows 25 stay and the new one makes 26, so the first one left is 76.
    ASSERT_EQ(table.rowCount(), 26) << "the 101st row drops the oldest 75 in one step";
    EXPECT_EQ(table.row(0).comment, "76");
    EXPECT_EQ(table.row(25).comment, "101");
    for (int i = 102; i <= 2000; ++i)
        table.appendComment(someone(), QString::number(i));
    // The count swings between one drop and the next, so the bound is checked and not an exact
    // number.
    EXPECT_LE(table.rowCount(), ZRLiveCommentTable::kMaxRows) << "an hour of chat holds no more rows than a minute";
    EXPECT_EQ(table.row(table.rowCount() - 1).comment, "2000");
}

TEST_F(CommentTable, HoldsRowsWhileScrolledUpAndFlushesThemOnEveryResume) {
    table.appendComment(someone(), "a");
    // The first argument is the distance from the bottom: in these tests 300 and 100 stop the
    // following, 5 and 15 bring it back.
    table.scrolled(300, true);
    ASSERT_FALSE(table.following());
    table.appendComment(someone(), "b");
    table.appendSysInfo("系统");
    EXPECT_EQ(table.heldCount(), 2);
    EXPECT_EQ(table.tipText(), "2条新消息");
    EXPECT_EQ(comments(table), QStringList{"a"});

    // A drag that ends near the bottom resumes: the held rows come first, so newer rows cannot overtake them.
    table.dragEnded(15);
    EXPECT_TRUE(table.following());
    EXPECT_EQ(table.heldCount(), 0);
    table.appendComment(someone(), "c");
    // The empty string is the system row, kept between b and c in order of arrival.
    EXPECT_EQ(comments(table), (QStringList{"a", "b", "", "c"}));

    // Scrolling back to the bottom, and the tip, do the same.
    for (const auto& resume :
         std::vector<std::function<void()>>{[&] { table.scrolled(5, true); }, [&] { table.tableTipBtnOnClick(); }}) {
        // Each round has to pause again, since the one before ended with the table following.
        table.scrolled(100, true);
        table.appendComment(someone(), "held");
        resume();
        EXPECT_TRUE(table.following());
        EXPECT_EQ(table.row(table.rowCount() - 1).comment, "held");
    }
}

TEST_F(CommentTable, TheTipCountsUpTo99AndOwnCommentsBringTheReaderBack) {
    table.scrolled(300, true);
    for (int i = 0; i < 98; ++i)
        table.appendComment(someone(), QString::number(i));
    EXPECT_EQ(table.tipText(), "98条新消息");
    // The 99th held row already turns the tip to 99+, so the plain number ends at 98.
    table.appendComment(someone(), "98");
    EXPECT_EQ(table.tipText(), "99+条新消息");
    table.appendComment(someone(), "99");
    EXPECT_EQ(table.heldCount(), 99) << "the oldest held row goes";

    QSignalSpy scrolls(&table, &ZRLiveCommentTable::scrollToBottom);
    table.appendComment(someone("1001"), "我的");
    EXPECT_TRUE(table.following());
    // Rows 1 to 99 were held. The own comment would be the hundredth, so 1 goes, and 2 to 99 plus
    // the own comment make 99 again.
    ASSERT_EQ(table.rowCount(), 99) << "the own comment joins the held rows, last, and brings them all in";
    EXPECT_EQ(table.row(0).comment, "2");
    EXPECT_EQ(table.row(98).comment, "我的");
    EXPECT_GE(scrolls.count(), 1);
}

TEST_F(CommentTable, UserTextAndNicknamesStayText) {
    table.appendComment(someone(), "<b>hi</b>");
    table.appendSysInfoWithDic({.nickname = "<i>x</i>",
                                .message = "<i>x</i>关注了主播",
                                .bg_color = "#FFFFFF",
                                .bg_alpha = "0.0",
                                .message_color = "#ffb72e",
                                .preffix_color = "#FFFFFF"});
    EXPECT_EQ(table.row(0).comment, "<b>hi</b>") << "the view shows it as escaped runs";
    // styledText is markup, so names and messages from users must be escaped in it, while comment
    // holds the typed text unchanged.
    const QString styled = table.row(1).styledText;
    EXPECT_TRUE(styled.contains("&lt;i&gt;x&lt;/i&gt;")) << styled.toStdString();
    EXPECT_FALSE(styled.contains("<i>"));
    EXPECT_EQ(table.row(1).background, QColor(Qt::transparent)) << "bg_alpha is read as a whole number";
}

TEST_F(CommentTable, SystemMessagesComposeTheirLeadSuffixAndBackground) {
    // A prefix that the message already starts with is not said twice. The suffix with an http
    // address becomes an image, the other one joins the text. With neither colour nor alpha the
    // background is white at 204 of 255; a colour alone is opaque, and an alpha of 0.5 ends up
    // fully transparent.
    const struct {
        StyledSystemMessage message;
        QString text;
        QColor background;
        QString suffixImage;
    } cases[] = {
        {{.preffix = "系统:", .message = "欢迎"}, "系统:欢迎", QColor(255, 255, 255, 204), {}},
        {{.preffix = "欢迎", .message = "欢迎来到"}, "欢迎来到", QColor(255, 255, 255, 204), {}},
        {{.message = "送出", .suffix = "http://x/p.png", .bg_color = "#ff0000"},
         "送出",
         QColor("#ff0000"),
         "http://x/p.png"},
        {{.message = "送出", .suffix = "一个", .bg_alpha = "1"}, "送出一个", QColor(Qt::white), {}},
        {{.message = "送出", .bg_alpha = "0.5"}, "送出", QColor(Qt::transparent), {}},
    };
    for (const auto& c : cases) {
        const CommentRow row = CommentRow::systemMessage(c.message);
        // The document takes the markup away and leaves the words as a reader sees them.
        QTextDocument plain;
        plain.setHtml(row.styledText);
        EXPECT_EQ(plain.toPlainText(), c.text);
        EXPECT_EQ(row.background.rgba(), c.background.rgba()) << c.text.toStdString();
        EXPECT_EQ(row.suffixImage, c.suffixImage);
    }
}

TEST_F(CommentTable, RowsShowBadgesLevelsAndTheControllerMark) {
    RoomPerson controller = someone();
    controller.ytypevt = 2;
    controller.roomController = true;
    controller.level = 0;
    table.appendComment(controller, "x");
    table.appendComment(someone(), "y");
    EXPECT_EQ(table.row(0).badge, "") << "the controller mark takes the badge's place";
    EXPECT_EQ(table.row(0).levelIcon, "v1") << "level 0 shows the first level";
    EXPECT_EQ(table.row(1).badge, "ZRLiveYellowVSmallWhiteBorder");
    EXPECT_EQ(table.row(1).levelIcon, "v3");
}

TEST_F(CommentTable, EnvelopeRowsAnswerOneTapPerHalfSecond) {
    auto envelope = std::make_shared<ZRRedEnvelopModel>();
    envelope->gift.nickname = "小鹿";
    table.appendRedEnvelopInfo(envelope);
    QSignalSpy taps(&table, &ZRLiveCommentTable::envelopeRowSelected);
    table.rowTapped(0);
    // Two taps at the same moment count once; exactly 500 ms later the row answers again.
    table.rowTapped(0);
    EXPECT_EQ(taps.count(), 1);
    advance(std::chrono::milliseconds(500));
    table.rowTapped(0);
    EXPECT_EQ(taps.count(), 2);
    // The model was given no blessing, so the row shows the standard one.
    EXPECT_EQ(table.row(0).bless, "恭喜发财,大吉大利");
}

TEST(TextCut, CutsOnCharacterBoundaries) {
    // Six faces are twelve QChars; a cut at five QChars would end in the middle of the third face.
    const QString faces = QString::fromUtf8("😀😁😂😃😄😅");
    EXPECT_EQ(text_cut::first(faces, 5), QString::fromUtf8("😀😁😂😃😄"));
    EXPECT_EQ(text_cut::characters(faces), 6);
    EXPECT_EQ(text_cut::dropLast("ab", 5), "") << "never more than the text has";
    EXPECT_EQ(text_cut::first("abc", 10), "abc");
}

} // namespace
