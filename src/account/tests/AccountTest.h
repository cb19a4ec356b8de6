#pragma once

#include "account/ZRAdapter.h"
#include "api/ZRLiveHttpClient.h"
#include "shell/JumpRouter.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "tests/support/BackendProcess.h"
#include "tests/support/PlatformTest.h"
#include "ui_kit/navigation/Navigator.h"
#include "ui_kit/prompts/PromptCenter.h"

/// The real backend process on free ports, and the client's services against it, in a fresh folder.
class AccountTest : public PlatformTest {
public:
    ~AccountTest() override;

protected:
    /// Without the client's services the test makes its own (the whole application, say).
    explicit AccountTest(bool withClient = true);

    void startBackend();
    void stopBackend();
    /// The client's services, as a fresh start of the application makes them.
    void startClient();
    /// The settings folder of a client against this backend.
    QString writeSettings();
    void stopClient();

    /// The last SMS code the backend sent to the number.
    QString smsCode(const QString& mobile);
    /// The tips shown so far.
    QStringList tips;

    std::optional<BackendProcess> backend;
    QByteArray backendLog;
    QHash<QString, int> codesSeen;
    std::optional<ZRLiveNotificationCenter> centre;
    std::optional<ZRLiveAppEnvironment> environment;
    std::optional<JumpRouter> jumps;
    std::optional<ZRLiveHttpClient> client;
    std::optional<Navigator> navigator;
    std::optional<PromptCenter> prompts;
    std::optional<ZRAdapter> adapter;
};
