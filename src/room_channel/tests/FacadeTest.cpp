/*
 * Tests the facade that fetches the chat host and then runs a chat manager with it, using a fake
 * session and fake settings but the real room server of ChannelTest. The fake settings hold a
 * request until the test calls succeed() or fail(), so the state between request and answer can be
 * inspected. The usual path is sign-in, request, settings, connection and login, with the results
 * read from the listeners.
 */
#include "room_channel/tests/ChannelFixture.h"

namespace {

// An empty `user` stands for nobody signed in, which is how each test begins.
struct FakeSession : ChatSession {
    std::optional<Login> signedInUser() const override { return user; }
    std::optional<Login> user;
};

/// Holds each request until the test answers it.
struct FakeSettings : ChatSettingsSource {
    void requestChatHost(QObject* context, std::function<void(const QJsonObject&)> success,
                         std::function<void()> failure) override {
        ++requests;
        // Keeps one request at a time; a new one replaces the one before. The QPointer turns null
        // when the context object is destroyed.
        pending = {QPointer(context), std::move(success), std::move(failure)};
    }
    void succeed(const QJsonObject& data) {
        // `pending` is emptied before the callback runs, so a request made from inside the
        // callback is kept and a second answer to the same request does nothing. If the context is
        // gone, the callback is dropped.
        if (auto [context, success, failure] = std::exchange(pending, {}); context)
            success(data);
    }
    void fail() {
        if (auto [context, success, failure] = std::exchange(pending, {}); context)
            failure();
    }

    int requests = 0;
    std::tuple<QPointer<QObject>, std::function<void(const QJsonObject&)>, std::function<void()>> pending;
};

class FacadeTest : public ChannelTest {
protected:
    void signIn(qint64 id) { session.user = ChatSession::Login{id, QString("token-%1").arg(id)}; }

    FakeSession session;
    FakeSettings settings;
};

} // namespace

TEST_F(FacadeTest, startsForASignedInMemberWithTheSettingsItAskedFor) {
    ZRLiveChatManager facade(session, settings);
    // With nobody signed in the facade has no manager and asks for no settings, and room calls
    // return false.
    EXPECT_EQ(facade.chatManager(), nullptr);
    EXPECT_EQ(settings.requests, 0);
    EXPECT_FALSE(facade.loginLiveRoom("live1"));

    std::vector<std::string> order;
    Listener live("live", &order);
    Listener chat("chat", &order);
    facade.setLiveDelegate(&live);
    facade.setChatDelegate(&chat);

    signIn(1001);
    facade.startIfLogin();
    // A second request while the first is still unanswered is not sent, so the count stays at 1.
    facade.requestHost();
    EXPECT_EQ(settings.requests, 1);
    EXPECT_TRUE(facade.requestingHost());
    EXPECT_EQ(live.hostRequests, 1);

    settings.succeed({{"host", host()}, {"read_timeout", 0}, {"all_timeout", 50}, {"max_fail", 4}});
    ASSERT_TRUE(waitUntil([&] { return live.logins.size() == 1 && chat.logins.size() == 1; }));
    EXPECT_EQ(order, (std::vector<std::string>{"live", "chat"}));
    SXChatTextClient& client = facade.chatManager()->client();
    // A "read_timeout" of 0 does not switch the limit off: 30 is used instead, while the 50 and
    // the 4 are taken as given.
    EXPECT_EQ(client.beatHeartReadTimeOut, 30);
    EXPECT_EQ(client.beatHeartAllTimeOut, 50);
    EXPECT_EQ(client.beatHeartMaxFailCount, 4);
    EXPECT_EQ(facade.chatManager()->sdkCode(), 0); // no "sdkcode": 0, as the server's clients have it

    EXPECT_TRUE(facade.loginLiveRoom("live1"));
    ASSERT_TRUE(waitUntil([&] { return server.membersIn("live1") == std::vector<qint64>{1001}; }));

    // A listener that goes away stops listening.
    {
        Listener passing;
        facade.setLiveDelegate(&passing);
    }
    EXPECT_EQ(facade.liveDelegate(), nullptr);

    // Sign-out, then another member.
    facade.stopChatServer();
    EXPECT_FALSE(facade.hasConnectServer());
    signIn(1002);
    facade.startIfLogin();
    // Awaited on `chat` alone, because `live` was replaced by the listener that has gone. Its
    // first login was that of 1001, so this one is the second.
    ASSERT_TRUE(waitUntil([&] { return chat.logins.size() == 2; }));
    EXPECT_EQ(chat.logins[1], 1);
}

TEST_F(FacadeTest, waitsFiveSecondsAfterSettingsWithoutAHostOrAFailedRequest) {
    signIn(1001);
    ZRLiveChatManager facade(session, settings);
    // The user signed in before the facade was built, so the constructor itself has already sent
    // the first request.
    ASSERT_EQ(settings.requests, 1);

    settings.succeed({{"sdkcode", 12}});
    EXPECT_EQ(settings.requests, 1);
    // 4999 ms + 1 ms pin the wait to exactly five seconds, counted from the answer. The failed
    // request below is held to the same wait.
    advance(std::chrono::milliseconds(4999));
    EXPECT_EQ(settings.requests, 1);
    advance(std::chrono::milliseconds(1));
    EXPECT_EQ(settings.requests, 2);

    settings.fail();
    advance(std::chrono::milliseconds(4999));
    EXPECT_EQ(settings.requests, 2);
    advance(std::chrono::milliseconds(1));
    EXPECT_EQ(settings.requests, 3);

    settings.succeed({{"host", host()}, {"sdkcode", 12}});
    ASSERT_TRUE(waitUntil([&] { return facade.hasConnectServer(); }));
    EXPECT_EQ(facade.chatManager()->sdkCode(), 12);
}
