#include "room_channel/manager/SXChatManager.h"
#include "tests/scenarios/LiveLoop.h"
#include "tests/support/ApiAnswers.h"
#include "tests/support/BackendFixture.h"
#include "tests/support/Waiting.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace std::chrono_literals;

namespace {

const QString kSenderName = "阿紫";

/// A member on a channel of the test's own, who writes privately as his own application would.
struct Writer : SXChatManagerDelegate {
    Writer(const QString& host, const QString& memberId, const QString& token) {
        manager.setDelegate(this);
        manager.setChatTextHost(host);
        manager.setLoginMemberIdAndAccessToken(memberId + "_" + token);
        manager.startChatServer();
    }
    ~Writer() override { manager.setDelegate(nullptr); }
    void onPrivateResponse(SXPrivateReplyPacket& reply) override { answered = reply.responseCode == 1; }

    SXChatManager manager;
    bool answered = false;
};

/// One window whose member is signed out by the server (4003) and signs in as another: the conversation lists show
/// only the member signed in now, also when the first comes back.
class AccountSwitch : public LiveLoop {
protected:
    /// Turns the window's message centre to its conversations and opens the folder of those the member does not
    /// follow; a tap may land while the centre still slides, so it is made until the centre turns.
    bool openStrangers() {
        AppProcess& app = anchor();
        for (int back = 0; back < 4 && app.has("backButton"); ++back) {
            (void)app.click("backButton");
            (void)waitUntil([&] { return !app.has("backButton"); }, 1s);
        }
        if (!app.click("tab.2") || !app.waitFor("chatButton"))
            return false;
        const bool turned = waitUntil([&] {
            (void)app.click("chatButton");
            return waitUntil([&] { return app.read("messageCentre", "centre.index").toInt() == 1; }, 2s);
        });
        return turned && app.clickFor("notFollowedRow", "notFollowedMessages");
    }

    /// The server refuses every session until the window is back on the sign-in screen.
    void forceSignOut() {
        ASSERT_TRUE(backend.setFaults(R"([{"path": "*", "action": "refuse", "result": 4003, "msg": "请重新登录"}])"));
        AppProcess& app = anchor();
        // Any call of the window meets the refusal: the tabs ask the server for their lists.
        ASSERT_TRUE(waitUntil(
            [&] {
                for (const char* tab : {"tab.0", "tab.2"})
                    if (!app.has("loginScreen"))
                        (void)app.click(tab);
                return waitUntil([&] { return app.has("loginScreen"); }, 3s);
            },
            60s));
        ASSERT_TRUE(backend.setFaults("[]"));
    }
};

TEST_F(AccountSwitch, AForcedSignOutAndAnotherMemberShowOnlyHisConversations) {
    ASSERT_TRUE(signInThroughApi(*client, "13800000008"));
    const QString recipientId = ZRLiveLoginUser::loginUser()->memberid;
    ASSERT_TRUE(signInThroughApi(*client, "13800000007"));
    const QString senderId = ZRLiveLoginUser::loginUser()->memberid;
    const QString token = ZRLiveAppEnvironment::sharedInstance().accessToken();
    const auto host = awaitAnswer<QJsonObject>([&](const auto& callbacks) { client->requestChatHost(callbacks); });
    ASSERT_TRUE(host.value);

    ASSERT_NO_FATAL_FAILURE(signIn(anchor(), "13800000008", "123456"));
    Writer writer((*host.value)["host"].toString(), senderId, token);
    ASSERT_TRUE(waitUntil([&] { return !writer.manager.loginMemberAccessKey().isEmpty(); }));
    ASSERT_TRUE(writer.manager.sendPrivateMessage(QJsonDocument(QJsonObject{{"to", recipientId},
                                                                            {"ackId", "1767000000-1"},
                                                                            {"isAck", "0"},
                                                                            {"type", "0"},
                                                                            {"message", "换号之前的话"}})
                                                      .toJson()));
    ASSERT_TRUE(waitUntil([&] { return writer.answered; }));
    ASSERT_TRUE(openStrangers());
    ASSERT_TRUE(anchor().waitFor("conversation.0"));
    EXPECT_TRUE(anchor().texts("conversation.0").join(" ").contains(kSenderName));
    photograph(anchor(), "switch-first-member");

    ASSERT_NO_FATAL_FAILURE(forceSignOut());
    ASSERT_NO_FATAL_FAILURE(signIn(anchor(), "13800000005", "123456"));
    ASSERT_TRUE(openStrangers());
    // The same screen showed the first member's conversation at once; it is given a few seconds more.
    EXPECT_FALSE(waitUntil([&] { return anchor().has("conversation.0"); }, 3s))
        << anchor().texts("notFollowedMessages").join(" | ").toStdString();
    photograph(anchor(), "switch-second-member");

    ASSERT_NO_FATAL_FAILURE(forceSignOut());
    ASSERT_NO_FATAL_FAILURE(signIn(anchor(), "13800000008", "123456"));
    ASSERT_TRUE(openStrangers());
    ASSERT_TRUE(anchor().waitFor("conversation.0")) << "the first member's conversation is his again";
    EXPECT_TRUE(anchor().texts("conversation.0").join(" ").contains(kSenderName));
    EXPECT_TRUE(anchor().qmlWarnings().isEmpty()) << anchor().qmlWarnings().join("\n").toStdString();
}

} // namespace
