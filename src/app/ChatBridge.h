#pragma once

#include "room_channel/ZRLiveChatManager.h"

class ZRLiveHttpClient;

/// What the room channel needs of the rest of the program: who is signed in, and the API call that names the room
/// server.
class ChatBridge : public ChatSession, public ChatSettingsSource {
public:
    explicit ChatBridge(ZRLiveHttpClient& client) : client_(client) {}

    std::optional<Login> signedInUser() const override;
    void requestChatHost(QObject* context, std::function<void(const QJsonObject& data)> success,
                         std::function<void()> failure) override;

private:
    ZRLiveHttpClient& client_;
};
