#pragma once

#include "api/BaseDownloadManager.h"
#include "api/ZRLiveHttpClient.h"
#include "api/ZRLiveLoginUser.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "tests/support/BackendProcess.h"
#include "tests/support/PlatformTest.h"

/// The real backend on free ports over a folder of its own, and a client signed in as one of its demo members.
class BackendTest : public PlatformTest {
protected:
    BackendTest() = default;
    ~BackendTest() override;

    /// Starts the backend and signs the client in; false when either fails.
    bool start(const QString& phone = "13800000005");
    /// Signs in another demo member, as a second device would.
    std::optional<ZRLiveLoginUser> signIn(const QString& phone);
    /// A plain call of the backend, with the given session; the reply's `data`.
    QJsonObject post(const QString& path, const wire::Fields& fields, ApiRequest::Seal seal = ApiRequest::Seal::None);
    /// A running live of a demo anchor: its scid and the anchor's member id.
    std::pair<QString, QString> runningLive();

    QTemporaryDir data;
    BackendProcess backend{data.path()};
    ZRLiveNotificationCenter centre;
    std::optional<ZRLiveAppEnvironment> environment;
    std::optional<ZRLiveHttpClient> api;
    std::optional<BaseDownloadManager> downloads;
    std::optional<ZRLiveLoginUser> user;
};
