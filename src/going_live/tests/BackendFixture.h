#pragma once

#include "api/BaseDownloadManager.h"
#include "api/ZRLiveHttpClient.h"
#include "api/ZRLiveLoginUser.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "tests/support/PlatformTest.h"

#include <QProcess>

/// The real backend process on free ports in the test's folder, and the application's client signed in to it as
/// a demo anchor.
class BackendFixture : public PlatformTest {
protected:
    BackendFixture();
    ~BackendFixture() override;
    void SetUp() override;

    /// What the call answers; a failure of the test when it fails.
    template <typename T, typename Send>
    std::optional<T> answer(Send send) {
        std::optional<T> value;
        std::optional<ApiError> error;
        send(Callbacks<T>{.context = &owner,
                          .success = [&](const T& got) { value = got; },
                          .failure = [&](const ApiError& failed) { error = failed; }});
        EXPECT_TRUE(waitUntil([&] { return value || error; }));
        EXPECT_FALSE(error) << (error ? (error->text() + " " + error->detail) : QString()).toStdString();
        return value;
    }

    std::optional<ZRLiveModel> liveRecord(const QString& scid);

    QProcess backend;
    ZRLiveNotificationCenter centre;
    BaseDownloadManager downloads;
    std::optional<ZRLiveAppEnvironment> environment;
    std::optional<ZRLiveHttpClient> client;
    QObject owner;
};
