#pragma once

#include "api/BaseDownloadManager.h"
#include "api/ZRLiveHttpClient.h"
#include "api/ZRLiveLoginUser.h"
#include "backend/process/Backend.h"
#include "gifts/catalogue/GiftCatalogue.h"
#include "live_room/RoomServices.h"
#include "room_channel/ZRLiveChatManager.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/RtmpRelay.h"

#include <memory>
#include <optional>

/// Streams of the test's own relay: the backend hands out play addresses on it.
class RelayStreams : public backend::NoStreams {
public:
    RelayStreams(const QString& dataFolder, QString base) : NoStreams(dataFolder), base_(std::move(base)) {}
    backend::StreamAddresses addressesFor(const QString& stream) const override {
        backend::StreamAddresses addresses = NoStreams::addressesFor(stream);
        addresses.rtmpurl = addresses.playurl = base_ + '/' + stream;
        return addresses;
    }

private:
    QString base_;
};

/// A member of the room on a channel of his own: the other window.
struct OtherMember : SXChatManagerDelegate {
    OtherMember(qint64 id, const QString& token, const QString& host) : id(id) {
        manager.setDelegate(this);
        manager.setChatTextHost(host);
        manager.setLoginMemberIdAndAccessToken(QStringLiteral("%1_%2").arg(id).arg(token));
    }
    ~OtherMember() override { manager.setDelegate(nullptr); }

    void join(const QString& scid) {
        manager.setCurrentLiveId(scid);
        manager.startChatServer();
    }
    void onLoginLiveResponse(SXLoginLiveReplyPacket& reply) override {
        if (reply.entry())
            for (const RoomAudienceMember& member : reply.entry()->members)
                entered.push_back(member.memberId);
    }
    void onCommentResponse(SXCommentReplyPacket& reply) override {
        if (!reply.succeeded())
            ++refusals;
        else if (reply.comment())
            comments.push_back(reply.comment()->content);
    }
    void onPraiseResponse(SXPraiseReplyPacket& reply) override {
        if (reply.praise())
            praises.push_back(reply.praise()->praises);
    }
    void onGiftResponse(SXGiftReplyPacket& reply) override {
        if (reply.gift())
            gifts.push_back(*reply.gift());
    }

    qint64 id;
    SXChatManager manager;
    std::vector<QString> entered;
    std::vector<QString> comments;
    std::vector<qint64> praises;
    std::vector<RoomGift> gifts;
    int refusals = 0;
};

/// The real backend (HTTP areas and room server) on free ports, an RTMP relay of the test's own, and the
/// application's services signed in as a demo viewer.
class RoomFixture : public PlatformTest {
protected:
    struct Session {
        qint64 memberId = 0;
        QString token;
    };

    RoomFixture();

public:
    ~RoomFixture() override;

protected:
    /// Signs in over HTTP; the session, or nothing.
    std::optional<Session> login(const QString& phone);
    /// Signs in as the application's user and starts the room services.
    void signInAndStart(const QString& phone = QStringLiteral("13800000005"));
    /// A running demo live whose anchor is not the signed-in user; its stream is published on the relay.
    ZRLiveModel runningLive(int which = 0, bool publish = true);
    QList<ZRLiveModel> runningLives();
    /// An ended live of the signed-in user with a comment at 0 s, a heart at 2 s and a system text at 3 s, whose
    /// replay is a generated eight-second video served by the backend.
    ZRLiveModel recordedReplay();
    /// Fetches the room's gift catalogue anew; whether it holds items.
    bool fetchCatalogue();
    /// The first gift on sale with that animation type, from a catalogue fetched anew; nothing when none.
    std::optional<ZRGiftTypeModel> catalogueGift(qint64 animationType);
    /// Publishes a generated stream to the live's play address.
    void publish(const ZRLiveModel& live);
    QString roomHost() { return backend->areas().roomHost; }

    RtmpRelay relay;
    std::optional<backend::Backend> backend;
    ZRLiveNotificationCenter centre;
    std::optional<ZRLiveAppEnvironment> environment;
    std::optional<ZRLiveHttpClient> http;
    BaseDownloadManager downloads;
    /// Who is signed in and where the room server is, as the application tells the channel.
    struct ChannelSession : ChatSession, ChatSettingsSource {
        explicit ChannelSession(RoomFixture& fixture) : fixture(fixture) {}
        std::optional<Login> signedInUser() const override;
        void requestChatHost(QObject* context, std::function<void(const QJsonObject&)> success,
                             std::function<void()> failure) override;
        RoomFixture& fixture;
    };

    ChannelSession session{*this};
    std::optional<RoomServices> rooms;
    std::optional<ZRLiveChatManager> chat;
    std::optional<Session> self;
    std::vector<std::unique_ptr<class Publisher>> publishers;
    QObject owner;
};
