#pragma once

#include "media_kit/player/LivePlayer.h"
#include "media_kit/room/ZRSharedLivePlayer.h"
#include "room_channel/ZRLiveChatManager.h"

#include <memory>

class ZRLiveAppEnvironment;
class ZRLiveHttpClient;

/// The process-wide services that rooms share, created and destroyed in order by their one owner: the shared
/// live player with its pre-play front, and the room channel for whoever is signed in.
class RoomServices {
public:
    RoomServices(ZRLiveHttpClient& http, ZRLiveAppEnvironment& environment,
                 std::unique_ptr<Speaker> speaker = Speaker::create());
    ~RoomServices();

    ZRLiveChatManager& chat() { return chat_; }
    ZRSharedLivePlayer& player() { return player_; }
    SharedLivePlayer& kit() { return kit_; }

private:
    /// The signed-in member and the room server's address, as the channel asks for them.
    class Session : public ChatSession, public ChatSettingsSource {
    public:
        Session(ZRLiveHttpClient& http, ZRLiveAppEnvironment& environment) : http_(http), environment_(environment) {}
        std::optional<Login> signedInUser() const override;
        void requestChatHost(QObject* context, std::function<void(const QJsonObject&)> success,
                             std::function<void()> failure) override;

    private:
        ZRLiveHttpClient& http_;
        ZRLiveAppEnvironment& environment_;
    };

    Session session_;
    SharedLivePlayer kit_;
    ZRSharedLivePlayer player_;
    ZRLiveChatManager chat_;
    QMetaObject::Connection signIn_;
};
