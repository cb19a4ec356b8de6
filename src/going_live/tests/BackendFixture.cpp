/*
 * Runs a backend process for the length of one test and leaves the client signed in to it. The
 * constructor just launches the process; SetUp waits for its ready line, loads the settings from
 * the same folder, builds the environment and the client from them, and signs in.
 */
#include "going_live/tests/BackendFixture.h"

#include <QCoreApplication>

using namespace std::chrono_literals;

BackendFixture::BackendFixture() : PlatformTest(Clock::Mode::RealTime) {
    backend.setProgram(QCoreApplication::applicationDirPath() + "/chengyutai-backend");
    backend.setArguments(
        {"--data", folder.path() + "/backend", "--client-settings", folder.path() + "/settings/release.ini"});
    backend.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    backend.start();
}

BackendFixture::~BackendFixture() {
    // The client goes first, while the server it talks to still runs.
    client.reset();
    backend.terminate();
    EXPECT_TRUE(backend.waitForFinished(10000));
}

void BackendFixture::SetUp() {
    QByteArray out;
    ASSERT_TRUE(waitUntil(
        [&] {
            // Output comes in pieces, so it is gathered until it ends in the ready line. A process
            // that exits early ends the wait as well, and the check below then fails with what it
            // printed.
            out += backend.readAllStandardOutput();
            return out.endsWith("ready\n") || backend.state() == QProcess::NotRunning;
        },
        120s));
    ASSERT_TRUE(out.endsWith("ready\n")) << out.toStdString();
    QString error;
    std::optional<SettingsByMode> settings = loadSettingsFolder(folder.path() + "/settings", &error);
    ASSERT_TRUE(settings) << error.toStdString();
    environment.emplace(std::move(*settings), "1.0.0");
    client.emplace(*environment, platform.paths.cachesPath() + "/api");
    const std::optional<ZRLiveLoginUser> user = answer<ZRLiveLoginUser>([&](const auto& callbacks) {
        client->call(ApiRequest{.path = "/member/api/login",
                                .fields = {{"loginname", "13800000005"}, {"password", "123456"}},
                                .seal = ApiRequest::Seal::SignIn},
                     callbacks,
                     [](const Envelope& envelope) { return std::optional(ZRLiveLoginUser::fromJson(envelope.data)); });
    });
    ASSERT_TRUE(user);
    ASSERT_TRUE(ZRLiveLoginUser::signIn(*user));
    client->setPublicConfig();
}

std::optional<ZRLiveModel> BackendFixture::liveRecord(const QString& scid) {
    return answer<ZRLiveModel>([&](const auto& callbacks) {
        client->call(ApiRequest{.path = "/live/api/get_live_video", .fields = {{"scid", scid}}}, callbacks,
                     [](const Envelope& envelope) { return std::optional(ZRLiveModel::fromJson(envelope.data)); });
    });
}
