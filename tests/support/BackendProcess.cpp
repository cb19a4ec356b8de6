#include "tests/support/BackendProcess.h"

#include "backend/api/Wallet.h"

#include "tests/support/Waiting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>

#include <csignal>

#include <sys/prctl.h>

QString demoMediaStock() {
    const QString stock = QStringLiteral(CHENGYUTAI_DEMO_MEDIA);
    return QFile::exists(stock + "/made") ? stock : QString();
}

QStringList demoMediaArguments() {
    const QString stock = demoMediaStock();
    return stock.isEmpty() ? QStringList{} : QStringList{"--demo-media", stock};
}

namespace {

/// Gives a data folder without order signing keys the pair that the build made once for the tests' backends, as
/// the backend itself would make a pair of its own at first start (a quarter of a second of it, mostly finding
/// primes). Nothing when the build made none or the folder has keys.
void seedOrderKeys(const QString& data) {
#ifdef CHENGYUTAI_TEST_ORDER_KEYS
    const QString made = QStringLiteral(CHENGYUTAI_TEST_ORDER_KEYS);
    const QString privateKey = backend::Wallet::orderKeyIn(data), publicKey = backend::Wallet::orderPublicKeyIn(data);
    if (QFile::exists(privateKey) || QFile::exists(publicKey) || !QDir().mkpath(data))
        return;
    constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;
    // The private half last: until both are there, the backend makes a pair of its own.
    for (const auto& [from, to] : {std::pair{backend::Wallet::orderPublicKeyIn(made), publicKey},
                                   std::pair{backend::Wallet::orderKeyIn(made), privateKey}}) {
        const QString part = to + ".part";
        QFile::remove(part);
        if (!QFile::copy(from, part) || !QFile::setPermissions(part, kOwnerOnly) || !QFile::rename(part, to)) {
            QFile::remove(part);
            QFile::remove(publicKey);
            return;
        }
    }
#else
    static_cast<void>(data);
#endif
}

} // namespace

bool BackendProcess::start(std::chrono::milliseconds limit) {
    seedOrderKeys(data_);
    process_.setProgram(QCoreApplication::applicationDirPath() + "/chengyutai-backend");
    // Started for a test: the test hooks (faults, room load) are served, unless it is to run as it does outside.
    QStringList arguments{"--data", data_};
    if (testHooks_)
        arguments << "--test-hooks";
    process_.setArguments(arguments + demoMediaArguments() + extra_);
    // A test that crashes takes its backend, and with it the relay, down too.
    process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process_.start();
    QByteArray out;
    const bool ready = waitUntil(
        [&] {
            out += process_.readAllStandardOutput();
            return out.endsWith("ready\n") || process_.state() == QProcess::NotRunning;
        },
        limit);
    api_.clear();
    for (const QByteArray& line : out.split('\n'))
        if (line.startsWith("api "))
            api_ = QString::fromUtf8(line.mid(4));
    const QSettings keys(data_ + "/keys.ini", QSettings::IniFormat);
    for (const char* name : {"secdata", "signin", "pay", "payseal", "redpacket"})
        keys_.insert(name, keys.value(QString("keys/") + name).toByteArray());
    return ready && !api_.isEmpty();
}

void BackendProcess::stop() {
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(10000))
        process_.kill();
}

void BackendProcess::kill() {
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.kill();
    process_.waitForFinished(10000);
}

bool BackendProcess::killRelay() {
    if (process_.state() == QProcess::NotRunning)
        return false;
    // The relay is a direct child of the backend, by process id; nothing else of that name is touched.
    const QString tasks = QString("/proc/%1/task").arg(process_.processId());
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks + "/" + task + "/children");
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& child : children.readAll().split(' ')) {
            QFile name("/proc/" + QString::fromLatin1(child.trimmed()) + "/comm");
            if (child.trimmed().isEmpty() || !name.open(QIODevice::ReadOnly) || name.readAll().trimmed() != "nginx")
                continue;
            return ::kill(child.trimmed().toInt(), SIGKILL) == 0;
        }
    }
    return false;
}

QByteArray BackendProcess::settingsFile() const {
    QByteArray text = "[servers]\n";
    for (const char* name : {"api", "pay", "upload", "playback", "cdn"})
        text += QByteArray(name) + "=" + api_.toUtf8() + "\n";
    text += "[keys]\n";
    for (auto it = keys_.begin(); it != keys_.end(); ++it)
        text += it.key().toUtf8() + "=" + it.value() + "\n";
    return text + "qrtauth=" + QByteArray(32, 'b') + "\n[analytics]\nappkey=" + QByteArray(24, 'c') +
           "\n[links]\nschemes=chengyutai\n"
           // The outside services' stand-ins check only the ids' and secrets' forms.
           "[outside]\nweibokey=123456789\nwechatid=wx" +
           QByteArray(16, 'd') + "\nwechatsecret=" + QByteArray(32, 'e') + "\nwechatpayid=wx" + QByteArray(16, 'f') +
           "\nwechatpaysecret=" + QByteArray(32, 'a') + "\nqqid=1234567890\n";
}

bool BackendProcess::setFaults(const QByteArray& rules) {
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(api_ + "/_faults"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply* reply = network.post(request, rules);
    const bool answered = waitUntil([reply] { return reply->isFinished(); });
    const bool ok = answered && reply->error() == QNetworkReply::NoError;
    reply->deleteLater();
    return ok;
}
