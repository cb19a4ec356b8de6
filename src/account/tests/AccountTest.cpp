#include "account/tests/AccountTest.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSettings>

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
    backend = std::make_unique<QProcess>();
    backend->setProgram(QCoreApplication::applicationDirPath() + "/chengyutai-backend");
    backend->setArguments({"--data", folder.filePath("backend"), "--no-demo"});
    backend->start();
    QByteArray out;
    EXPECT_TRUE(waitUntil([&] {
        out += backend->readAllStandardOutput();
        return out.endsWith("ready\n") || backend->state() == QProcess::NotRunning;
    }));
    static const QRegularExpression api("^api (\\S+)$", QRegularExpression::MultilineOption);
    apiBase = api.match(QString::fromUtf8(out)).captured(1);
    ASSERT_FALSE(apiBase.isEmpty()) << out.toStdString();
}

void AccountTest::stopBackend() {
    if (!backend || backend->state() == QProcess::NotRunning)
        return;
    backend->terminate();
    backend->waitForFinished(10000);
}

QString AccountTest::writeSettings() {
    QSettings keys(folder.filePath("backend/keys.ini"), QSettings::IniFormat);
    const QString settingsPath = folder.filePath("settings/release.ini");
    QDir().mkpath(folder.filePath("settings"));
    {
        QSettings settings(settingsPath, QSettings::IniFormat);
        for (const char* name : {"api", "pay", "upload", "playback", "cdn"})
            settings.setValue(QStringLiteral("servers/") + name, apiBase);
        for (const char* name : {"secdata", "signin", "pay", "payseal", "redpacket"})
            settings.setValue(QStringLiteral("keys/") + name, keys.value(QStringLiteral("keys/") + name));
        settings.setValue("keys/qrtauth", QString(32, 'b'));
        settings.setValue("analytics/appkey", QString(24, 'c'));
        settings.setValue("outside/weibokey", "123456789");
        settings.setValue("outside/wechatid", "wx0123456789abcdef");
        settings.setValue("outside/wechatsecret", QString(32, 'd'));
        settings.setValue("outside/wechatpayid", "wxfedcba9876543210");
        settings.setValue("outside/wechatpaysecret", QString(32, 'e'));
        settings.setValue("outside/qqid", "1234567890");
        settings.setValue("links/schemes", "chengyutai");
    }
    return folder.filePath("settings");
}

void AccountTest::startClient() {
    QString error;
    auto loaded = loadSettingsFolder(writeSettings(), &error);
    ASSERT_TRUE(loaded) << error.toStdString();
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
        backendLog += backend->readAllStandardError();
        const QRegularExpression line(mobile + " code (\\d{4})");
        auto matches = line.globalMatch(QString::fromUtf8(backendLog));
        int count = 0;
        while (matches.hasNext()) {
            code = matches.next().captured(1);
            ++count;
        }
        if (count <= seen)
            return false;
        seen = count;
        return true;
    }));
    return code;
}
