#pragma once

#include "api/ZRLiveHttpClient.h"
#include "api/ZRLiveLoginUser.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "tests/support/ApiAnswers.h"
#include "tests/support/BackendProcess.h"
#include "tests/support/PlatformTest.h"

/// Signs a demo member in through the API, as the sign-in screen would; false when the server says no.
inline bool signInThroughApi(ZRLiveHttpClient& client, const QString& phone, const QString& password = "123456") {
    const std::optional<ZRLiveLoginUser> user =
        awaitAnswer<ZRLiveLoginUser>([&](const auto& callbacks) {
            client.call(ApiRequest{.path = "/member/api/login",
                                   .fields = {{"loginname", phone}, {"password", password}},
                                   .seal = ApiRequest::Seal::SignIn},
                        callbacks, [](const Envelope& envelope) {
                            return std::optional(ZRLiveLoginUser::fromJson(envelope.data));
                        });
        }).value;
    if (!user || !ZRLiveLoginUser::signIn(*user))
        return false;
    client.setPublicConfig();
    return true;
}

/// A photo published by the signed-in member through the API, as the photo publisher would.
inline std::optional<ZRLiveModel> publishPhotoThroughApi(ZRLiveHttpClient& client, const QString& desc) {
    return awaitAnswer<ZRLiveModel>([&](const auto& callbacks) {
               client.call(ApiRequest{.path = "/live/api/create_picture",
                                      .fields = {{"linkurl", "http://img.example/" + desc.toUtf8().toHex() + ".jpg"},
                                                 {"desc", desc}}},
                           callbacks, [](const Envelope& envelope) {
                               return std::optional(ZRLiveModel::fromJson(envelope.data));
                           });
           })
        .value;
}

/// The server addresses and keys of a running backend, as the application's settings would give them.
inline ServerSettings serverSettingsOf(const BackendProcess& backend) {
    ServerSettings settings;
    settings.api = settings.pay = settings.upload = settings.playback = settings.cdn = QUrl(backend.api());
    settings.keys = {backend.key("secdata"), backend.key("signin"), backend.key("pay"), backend.key("payseal"),
                     backend.key("redpacket")};
    return settings;
}

/// A fresh platform, the real backend and an API client that speaks to it, with the notification centre.
class BackendFixture : public PlatformTest {
protected:
    BackendFixture() : backend(folder.filePath("backend")) {
        started = backend.start();
        environment.emplace(SettingsByMode{{BuildMode::Release, serverSettingsOf(backend)}}, "1.0.0");
        client.emplace(*environment, platform.paths.cachesPath() + "/api");
    }

    void SetUp() override { ASSERT_TRUE(started) << "the backend did not start"; }

    void signIn(const QString& phone) { ASSERT_TRUE(signInThroughApi(*client, phone)) << phone.toStdString(); }

    BackendProcess backend;
    bool started = false;
    ZRLiveNotificationCenter centre;
    std::optional<ZRLiveAppEnvironment> environment;
    std::optional<ZRLiveHttpClient> client;
};
