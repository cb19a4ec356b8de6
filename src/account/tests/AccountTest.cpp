/*
 * Brings up a real backend process and the client's services on top of it, and takes them down in
 * reverse. The settings written here begin with the backend's own text, so the client finds this
 * backend. Client and backend stop and start apart, which lets a test restart one while the other
 * keeps running; the folder, the collected tips and the SMS counts outlast such a restart.
 */
#include "account/tests/AccountTest.h"

#include <QCoreApplication>
#include <QRegularExpression>

AccountTest::AccountTest(bool withClient) {
    startBackend();
    if (withClient)
        startClient();
}

AccountTest::~AccountTest() {
    stopClient();
    stopBackend();
}

void AccountTest::startBackend() {
    backend.emplace(folder.filePath("backend"));
    backend->addArguments({"--no-demo"});
    ASSERT_TRUE(backend->start());
}

void AccountTest::stopBackend() {
    // A test may stop the backend itself, and the destructor then calls this a second time.
    if (backend)
        backend->stop();
}

QString AccountTest::writeSettings() {
    QDir().mkpath(folder.filePath("settings"));
    QFile file(folder.filePath("settings/release.ini"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The outside services' ids and secrets, in their forms.
    file.write(backend->settingsFile() +
               "[outside]\nweibokey=123456789\nwechatid=wx0123456789abcdef\nwechatsecret=" + QByteArray(32, 'd') +
               "\nwechatpayid=wxfedcba9876543210\nwechatpaysecret=" + QByteArray(32, 'e') + "\nqqid=1234567890\n");
    return folder.filePath("settings");
}

void AccountTest::startClient() {
    QString error;
    auto loaded = loadSettingsFolder(writeSettings(), &error);
    ASSERT_TRUE(loaded) << error.toStdString();
    // The centre comes first and is listened to at once, so a tip raised while the other services
    // are built is already collected. The environment has to exist before the client that is built
    // on it, and stopClient undoes the whole order backwards.
    centre.emplace();
    QObject::connect(&*centre, &ZRLiveNotificationCenter::tipRequested,
                     [this](const QString& text, std::chrono::milliseconds) { tips << text; });
    environment.emplace(*loaded, "1.0.0");
    jumps.emplace(QStringList{"chengyutai"});
    client.emplace(*environment, folder.filePath("cache/api"));
    navigator.emplace();
    prompts.emplace();
    adapter.emplace();
}

void AccountTest::stopClient() {
    adapter.reset();
    prompts.reset();
    navigator.reset();
    client.reset();
    jumps.reset();
    environment.reset();
    centre.reset();
}

QString AccountTest::smsCode(const QString& mobile) {
    // Each call waits for a code the backend has not handed to this test before.
    QString code;
    int& seen = codesSeen[mobile];
    EXPECT_TRUE(waitUntil([&] {
        // Collected as bytes and decoded whole on each pass, so a character split between two
        // reads is joined before it is decoded.
        backendLog += backend->readLog();
        const QRegularExpression line(mobile + " code (\\d{6})");
        auto matches = line.globalMatch(QString::fromUtf8(backendLog));
        int count = 0;
        while (matches.hasNext()) {
            code = matches.next().captured(1);
            ++count;
        }
        // With one code already handed out, a log with a single match keeps waiting; at two
        // matches the second is returned and seen becomes 2.
        if (count <= seen)
            return false;
        seen = count;
        return true;
    }));
    return code;
}
