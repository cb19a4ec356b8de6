/*
 * Stands up both ends of a private-message exchange in one process: a room server with its relay,
 * the signed-in member's facade and stores, and other members on chat managers of their own. A
 * test either goes over the connection, with channelUp() and OtherMember::send(), or skips it and
 * hands a push to the messages side with deliver(). signInAs() archives the user that
 * ArchivedSession reads back, and both kinds of member log in with the token form the server's
 * check accepts.
 */
#pragma once

#include "backend/room/PrivateMessageRelay.h"
#include "backend/room/RoomServer.h"
#include "messages/PrivateMessages.h"
#include "messages/tests/ChatFixture.h"
#include "room_channel/ZRLiveChatManager.h"

#include <QJsonDocument>

/// The member the facade logs in as, when one is signed in.
struct ArchivedSession : ChatSession {
    std::optional<Login> signedInUser() const override {
        // Read again on each call, so a sign-in or sign-out takes effect without a new session
        // object.
        const auto user = ZRLiveLoginUser::loginUser();
        if (!user)
            return std::nullopt;
        return Login{user->memberid.toLongLong(), "token-" + user->memberid};
    }
};

/// Names the test's own room server at once.
struct FixedHost : ChatSettingsSource {
    void requestChatHost(QObject*, std::function<void(const QJsonObject&)> success, std::function<void()>) override {
        // Answers before returning and never uses the failure callback. The host is read at this
        // moment, so it must be set before the first request.
        success({{"host", host}});
    }
    QString host;
};

/// A member on a chat manager of his own, who hears private messages.
struct OtherMember : SXChatManagerDelegate {
    // Both places of the pattern take the id: member 7 logs in as "7_token-7". Wait for loggedIn()
    // before relying on the connection.
    OtherMember(qint64 id, const QString& host) {
        manager.setDelegate(this);
        manager.setChatTextHost(host);
        manager.setLoginMemberIdAndAccessToken(QString("%1_token-%1").arg(id));
    }
    // The manager is still alive while this body runs, so it lets go of the delegate before the
    // delegate is gone.
    ~OtherMember() override { manager.setDelegate(nullptr); }

    void onPrivateResponse(SXPrivateReplyPacket& reply) override {
        // Text that is no JSON object ends up as an empty object, and is still recorded.
        const QJsonObject json = QJsonDocument::fromJson(reply.json().toUtf8()).object();
        if (static_cast<room_frame::Command>(reply.command) == room_frame::Command::PrivateMessage)
            pushes.push_back(json);
        else
            answers.emplace_back(json, reply.responseCode);
    }
    bool send(const QJsonObject& message) { return manager.sendPrivateMessage(QJsonDocument(message).toJson()); }
    bool loggedIn() const { return !manager.loginMemberAccessKey().isEmpty(); }

    SXChatManager manager;
    std::vector<QJsonObject> pushes;
    std::vector<std::pair<QJsonObject, std::uint16_t>> answers;
};

/// The test's own room server with its private-message relay (members 1 to 100 exist, "<id>_token-<id>" logs in),
/// and the signed-in member's whole private-message side on the facade.
class MessagesFixture : public PlatformTest {
protected:
    MessagesFixture()
        : server({.checkLogin = [](qint64 id, const QString& token) { return token == QString("token-%1").arg(id); },
                  .lookupMember = [](qint64 id, const QString&) -> std::optional<RoomMember> {
                      // Knows any id, unlike the relay's lookup below: member 101 can log in here
                      // and still not exist for the relay.
                      return RoomMember{.memberId = id, .nickname = QString("会员%1").arg(id)};
                  }}),
          relay(folder.filePath("relay.sqlite"),
                {.lookupMember = [](qint64 id) -> std::optional<RoomMember> {
                     if (id < 1 || id > 100)
                         return std::nullopt;
                     return RoomMember{.memberId = id, .nickname = QString("会员%1").arg(id), .level = 2};
                 },
                 .isBlacklisted =
                     [this](qint64 owner, qint64 member) {
                         // Looked up at the time of the call, so a test may change the sets after
                         // construction. The pair is ordered, owner first.
                         return blacks.contains({owner, member});
                     },
                 .relation =
                     [this](qint64 viewer, qint64 other) {
                         // {1, 2} means that 1 follows 2 and says nothing of the other direction.
                         return follows.contains({viewer, other}) ? 1 : 0;
                     }}) {
        server.setPrivateMessages(&relay);
        EXPECT_TRUE(server.start());
        // The address contains the server's port, so it is taken after start() and before the
        // facade can ask for it.
        hostSource.host = host();
        facade.emplace(session, hostSource);
        messages.emplace(*facade, QStringList{"127.0.0.1"});
    }

    QString host() const { return QString("127.0.0.1:%1").arg(server.port()); }

    void signInAs(const QString& memberId) {
        ZRLiveLoginUser user;
        user.memberid = memberId;
        user.nickname = "会员" + memberId;
        // The archive is written before the signal, since listeners may read the new user at once.
        // If writing fails, the assertion returns from here and nothing is announced.
        ASSERT_TRUE(user.archiver());
        emit centre.userInfoDidChange();
    }
    /// Logs the signed-in member in on the test's room server.
    /// A message from the partner as the server pushes it; `followed` is whether the member follows him.
    void deliver(qint64 from, const QString& words, bool followed) {
        // Numbers and flags travel as strings. The recipient is fixed, so this suits a test signed
        // in as "1".
        const QJsonObject push{{"from", QString::number(from)},
                               {"to", "1"},
                               {"type", "0"},
                               {"message", words},
                               {"nickname", QString("会员%1").arg(from)},
                               {"msgid", QString::number(++serverId_)},
                               {"isfocus", followed ? "1" : "0"}};
        messages->receive(QString::fromUtf8(QJsonDocument(push).toJson()));
    }
    bool channelUp() {
        // Starting does not mean being logged in: the manager may not exist yet, and its access
        // key stays empty until the login is through. The result is false if that does not happen
        // within the wait.
        facade->startIfLogin();
        return waitUntil(
            [&] { return facade->chatManager() && !facade->chatManager()->loginMemberAccessKey().isEmpty(); });
    }

    ZRLiveChatFMDBManager& roomStore() { return messages->roomStore(); }
    ZRLiveChatDBMgr& memberStore() { return messages->memberStore(); }

    // Members are destroyed in reverse order, so the messages side goes before the facade it was
    // given, and the facade before its session and host source.
    ZRLiveNotificationCenter centre;
    RoomServer server;
    QSet<std::pair<qint64, qint64>> blacks;
    QSet<std::pair<qint64, qint64>> follows;
    PrivateMessageRelay relay;
    ArchivedSession session;
    FixedHost hostSource;
    std::optional<ZRLiveChatManager> facade;
    std::optional<PrivateMessages> messages;

private:
    // Raised before use, so the first push carries msgid 101 and no two pushes of a test share
    // one.
    qint64 serverId_ = 100;
};
