/*
 * Reads the login afresh on every call and passes the host request to the HTTP client, storing
 * nothing in between.
 */
#include "app/ChatBridge.h"

#include "api/ZRLiveHttpClient.h"
#include "api/ZRLiveLoginUser.h"
#include "shell/ZRLiveAppEnvironment.h"

std::optional<ChatSession::Login> ChatBridge::signedInUser() const {
    const auto user = ZRLiveLoginUser::loginUser();
    bool number = false;
    // Without a user, or with an id such as "12a", number stays false and nobody counts as signed
    // in.
    const qint64 memberId = user ? user->memberid.toLongLong(&number) : 0;
    if (!number)
        return std::nullopt;
    return Login{.memberId = memberId, .accessToken = ZRLiveAppEnvironment::sharedInstance().accessToken()};
}

void ChatBridge::requestChatHost(QObject* context, std::function<void(const QJsonObject& data)> success,
                                 std::function<void()> failure) {
    client_.requestChatHost(
        {.context = context, .success = std::move(success), .failure = [failure = std::move(failure)](const ApiError&) {
             // The error's details are dropped; calling an empty std::function would throw.
             if (failure)
                 failure();
         }});
}
