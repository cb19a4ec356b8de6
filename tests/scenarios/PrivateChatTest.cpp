#include "tests/scenarios/LiveLoop.h"
#include "tests/support/Waiting.h"

using namespace std::chrono_literals;

namespace {

const QString kDemoAnchorName = "夜航星";
const QString kViewerName = "橘子汽水";

/// Two members in the same demo live: one writes to the other from his user card, the other answers from the room's
/// private-chat button, and both see the whole conversation, faces included.
class PrivateChat : public LiveLoop {
protected:
    void SetUp() override {
        LiveLoop::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(signIn(anchor(), "13800000002", "123456"));
        ASSERT_NO_FATAL_FAILURE(signIn(viewer(), "13800000005", "123456"));
        ASSERT_TRUE(openLiveOf(viewer(), kDemoAnchorName));
        ASSERT_TRUE(openLiveOf(anchor(), kDemoAnchorName));
    }

    /// The texts of the conversation's rows, as the window shows them.
    static QStringList rows(AppProcess& app) { return app.texts("chatTable"); }
};

TEST_F(PrivateChat, TwoMembersInARoomWriteToEachOtherWithFaces) {
    // The first member opens the other's card from the audience and writes from its 私信.
    const QString face = audienceFace(anchor(), kViewerName);
    ASSERT_FALSE(face.isEmpty()) << anchor().names("audience.").join(" ").toStdString();
    ASSERT_TRUE(anchor().click(face));
    ASSERT_TRUE(anchor().click("cardChat"));
    ASSERT_TRUE(anchor().waitFor("chatPanel"));
    EXPECT_EQ(anchor().read("chatPartnerName", "text").toString(), kViewerName);
    ASSERT_TRUE(anchor().type("chatTextField", "你好<b>"));
    ASSERT_TRUE(anchor().click("chatFaceButton"));
    ASSERT_TRUE(anchor().click("chatFace.0"));
    ASSERT_TRUE(anchor().click("chatFaceSend"));
    ASSERT_TRUE(waitUntil([&] { return anchor().has("chatText.1"); })) << rows(anchor()).join(" | ").toStdString();
    EXPECT_FALSE(anchor().has("chatFail.1"));
    photograph(anchor(), "private-chat-sent");

    // The other sees the red point, opens the list from the room's button and reads it, faces drawn.
    ASSERT_TRUE(waitUntil([&] { return viewer().has("privateChatDot"); }, 30s));
    ASSERT_TRUE(viewer().click("privateChatButton"));
    ASSERT_TRUE(viewer().click("conversation.0"));
    ASSERT_TRUE(viewer().waitFor("chatText.1"));
    const QString received = viewer().read("chatText.1", "text").toString();
    EXPECT_TRUE(received.contains(QStringLiteral("你好&lt;b&gt;"))) << received.toStdString();
    EXPECT_TRUE(received.contains(QStringLiteral("🙂"))) << received.toStdString();
    photograph(viewer(), "private-chat-received");

    // An answer from the keyboard comes back into the first member's open conversation.
    ASSERT_TRUE(viewer().type("chatTextField", "收到"));
    ASSERT_TRUE(viewer().key("Return"));
    ASSERT_TRUE(waitUntil([&] { return anchor().texts("chatTable").contains(QStringLiteral("收到")); }, 30s))
        << rows(anchor()).join(" | ").toStdString();
    photograph(anchor(), "private-chat-answer");

    // A paid gift from the chat's more panel arrives as a gift card.
    ASSERT_TRUE(viewer().click("chatMoreButton"));
    ASSERT_TRUE(viewer().click("chatMoreItem.1"));
    ASSERT_TRUE(viewer().waitFor("giftPanel"));
    ASSERT_TRUE(viewer().click("giftCell.0"));
    ASSERT_TRUE(viewer().click("giftSend"));
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const QString& name : anchor().names("chatGift."))
                if (anchor().read(name, "text").toString().startsWith(QStringLiteral("收到一个")))
                    return true;
            return false;
        },
        30s))
        << rows(anchor()).join(" | ").toStdString() << viewer().log().right(1500).toStdString();
    photograph(anchor(), "private-chat-gift");

    // After both windows were killed and opened again, the conversation is all still there.
    for (AppProcess* app : {&anchor(), &viewer()}) {
        app->kill();
        ASSERT_TRUE(app->start()) << app->error().toStdString();
        ASSERT_TRUE(app->waitFor("tabBar"));
        ASSERT_TRUE(openLiveOf(*app, kDemoAnchorName));
        ASSERT_TRUE(app->click("privateChatButton"));
        // One who does not follow the other finds him among those not followed.
        if (!app->waitFor("conversation.0", 5s)) {
            ASSERT_TRUE(app->click("chatNotFollowedTab"));
        }
        ASSERT_TRUE(app->click("conversation.0"));
        ASSERT_TRUE(waitUntil([&] { return app->texts("chatTable").contains(QStringLiteral("收到")); }, 30s))
            << rows(*app).join(" | ").toStdString();
        EXPECT_FALSE(app->names("chatGift.").isEmpty());
    }
    photograph(viewer(), "private-chat-restarted");
}

} // namespace
