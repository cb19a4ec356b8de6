#include "gifts/tests/unit/Backend.h"

BackendTest::~BackendTest() {
    api.reset();
}

bool BackendTest::start(const QString& phone) {
    if (!backend.start())
        return false;
    ServerSettings settings;
    settings.api = settings.pay = settings.upload = settings.playback = settings.cdn = QUrl(backend.api());
    settings.keys = {backend.key("secdata"), backend.key("signin"), backend.key("pay"), backend.key("payseal"),
                     backend.key("redpacket")};
    environment.emplace(SettingsByMode{{BuildMode::Release, settings}}, "1.0.0");
    api.emplace(*environment, platform.paths.cachesPath() + "/api");
    downloads.emplace();
    user = signIn(phone);
    return user.has_value();
}

std::optional<ZRLiveLoginUser> BackendTest::signIn(const QString& phone) {
    std::optional<ZRLiveLoginUser> signedIn;
    bool done = false;
    QObject owner;
    api->call(ApiRequest{.path = "/member/api/login",
                         .fields = {{"loginname", phone}, {"password", "123456"}},
                         .seal = ApiRequest::Seal::SignIn},
              Callbacks<ZRLiveLoginUser>{.context = &owner,
                                         .success =
                                             [&](const ZRLiveLoginUser& found) {
                                                 signedIn = found;
                                                 done = true;
                                             },
                                         .failure = [&](const ApiError&) { done = true; }},
              [this](const Envelope& envelope) -> std::optional<ZRLiveLoginUser> {
                  environment->saveAccessToken(envelope.data["accesstoken"].text(),
                                               envelope.data["refreshtoken"].text());
                  return ZRLiveLoginUser::fromJson(envelope.data);
              });
    if (!waitUntil([&] { return done; }) || !signedIn || !ZRLiveLoginUser::signIn(*signedIn))
        return std::nullopt;
    api->setPublicConfig();
    return signedIn;
}

QJsonObject BackendTest::post(const QString& path, const wire::Fields& fields, ApiRequest::Seal seal) {
    QJsonObject data;
    bool done = false;
    QObject owner;
    api->call(ApiRequest{.base = seal == ApiRequest::Seal::None ? ApiRequest::Base::Api : ApiRequest::Base::Pay,
                         .path = path,
                         .fields = fields,
                         .seal = seal},
              Callbacks<QJsonObject>{.context = &owner,
                                     .success =
                                         [&](const QJsonObject& value) {
                                             data = value;
                                             done = true;
                                         },
                                     .failure = [&](const ApiError&) { done = true; }},
              [](const Envelope& envelope) { return std::optional(envelope.data.raw().toObject()); });
    static_cast<void>(waitUntil([&] { return done; }));
    return data;
}

std::pair<QString, QString> BackendTest::runningLive() {
    const QJsonObject lives = post("/live/api/get_new_live_videos", {});
    for (const QJsonValue& live : lives.value("list").toArray()) {
        const QJsonObject record = live.toObject();
        if (record.value("status").toInt() == 10)
            return {record.value("scid").toVariant().toString(), record.value("memberid").toVariant().toString()};
    }
    return {};
}
