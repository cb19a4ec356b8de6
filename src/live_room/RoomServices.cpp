#include "live_room/RoomServices.h"

#include "api/ZRLiveHttpClient.h"
#include "api/ZRLiveLoginUser.h"
#include "platform/SystemEvents.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveNotificationCenter.h"

RoomServices::RoomServices(ZRLiveHttpClient& http, ZRLiveAppEnvironment& environment, std::unique_ptr<Speaker> speaker)
    : session_(http, environment), kit_(std::move(speaker)), player_(kit_), chat_(session_, session_) {
    if (SystemEvents::hasSharedInstance())
        kit_.getLivePlayer().followSystem(SystemEvents::sharedInstance());
    if (ZRLiveNotificationCenter::hasSharedInstance())
        signIn_ = QObject::connect(&ZRLiveNotificationCenter::sharedInstance(),
                                   &ZRLiveNotificationCenter::userInfoDidChange, &chat_, [this] {
                                       if (!chat_.chatManager())
                                           chat_.startIfLogin();
                                   });
}

RoomServices::~RoomServices() {
    QObject::disconnect(signIn_);
    chat_.stopChatServer();
    kit_.stopPlay();
}

std::optional<ChatSession::Login> RoomServices::Session::signedInUser() const {
    const auto user = ZRLiveLoginUser::loginUser();
    const QString token = environment_.accessToken();
    if (!user || token.isEmpty())
        return std::nullopt;
    return Login{.memberId = user->memberid.toLongLong(), .accessToken = token};
}

void RoomServices::Session::requestChatHost(QObject* context, std::function<void(const QJsonObject&)> success,
                                            std::function<void()> failure) {
    http_.requestChatHost({.context = context,
                           .success =
                               [success](const RoomChannelConfig& config) {
                                   success(QJsonObject{
                                       {"host", QStringLiteral("%1:%2").arg(config.host).arg(config.port)},
                                       {"sdkcode", config.sdkcode},
                                       {"heartbeat_interval", config.heartbeatInterval},
                                       {"read_timeout", config.readTimeout},
                                       {"write_timeout", config.writeTimeout},
                                       {"all_timeout", config.allTimeout},
                                       {"max_fail", config.maxFail},
                                   });
                               },
                           .failure = [failure](const ApiError&) { failure(); }});
}
