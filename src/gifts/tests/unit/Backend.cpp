/*
 * Signs a client in to the backend and reads from it. start() comes first, since post() sends with
 * the session it sets up; runningLive() picks its room from a post() reply.
 */
#include "gifts/tests/unit/Backend.h"

bool BackendTest::start(const QString& phone) {
    // The `||` keeps `*client` from being dereferenced when the backend did not start.
    if (!started || !signInThroughApi(*client, phone))
        return false;
    downloads.emplace();
    user = ZRLiveLoginUser::loginUser();
    return user.has_value();
}

QJsonObject BackendTest::post(const QString& path, const wire::Fields& fields) {
    return awaitAnswer<QJsonObject>([&](const auto& callbacks) {
               client->call(ApiRequest{.path = path, .fields = fields}, callbacks,
                            [](const Envelope& envelope) { return std::optional(envelope.data.raw().toObject()); });
           })
        .value.value_or(QJsonObject{});
}

std::pair<QString, QString> BackendTest::runningLive() {
    const QJsonObject lives = post("/live/api/get_new_live_videos", {});
    for (const auto& live : lives.value("list").toArray()) {
        const QJsonObject record = live.toObject();
        // toVariant() yields text whether the reply holds a number or a string;
        // QJsonValue::toString() gives an empty text for a number.
        if (record.value("status").toInt() == 10)
            return {record.value("scid").toVariant().toString(), record.value("memberid").toVariant().toString()};
    }
    return {};
}
