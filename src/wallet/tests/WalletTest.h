#pragma once

#include "account/ZRAdapter.h"
#include "api/ZRLiveHttpClient.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "tests/support/BackendProcess.h"
#include "tests/support/PlatformTest.h"
#include "ui_kit/navigation/Navigator.h"
#include "ui_kit/prompts/PromptCenter.h"
#include "wallet/topup/PurchaseObserver.h"

/// The real backend with its demo data, and the client's services against it as the application makes them: the
/// store's checkout at the backend, the purchase observer, the outside services' adapter.
class WalletTest : public PlatformTest {
public:
    ~WalletTest() override;

protected:
    WalletTest();

    void startBackend();
    void startClient();
    void stopClient();
    /// Signs a demo member in, as the sign-in screen would, and archives the record.
    void signIn(const QString& mobile);
    /// Gifts from the member to the receiver, bought through a client of the member's own.
    void give(const QString& fromMobile, const QString& toMemberId, int claps);
    /// The signed-in member's wallet as the server has it.
    WalletSummary wallet();
    /// The last SMS code the backend sent to the number.
    QString smsCode(const QString& mobile);
    /// The backend's balances against its records, after it stopped.
    QStringList audit(bool drained);

    QStringList tips;
    std::optional<BackendProcess> backend;
    QByteArray backendLog;
    std::optional<ZRLiveNotificationCenter> centre;
    std::optional<ZRLiveAppEnvironment> environment;
    std::optional<ZRLiveHttpClient> client;
    std::optional<Navigator> navigator;
    std::optional<PromptCenter> prompts;
    std::optional<ZRAdapter> adapter;
    std::optional<PurchaseObserver> observer;
};
