#pragma once

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>

/// The demo media that the build made once, for the backends of tests to copy instead of making it anew; empty when
/// the build has not made it.
QString demoMediaStock();
/// The backend's arguments that make it copy that stock; none without one.
QStringList demoMediaArguments();

/// The real backend program (beside the test program) on free ports over a data folder, for tests that drive the
/// client against it. It is stopped when this object goes.
class BackendProcess {
public:
    explicit BackendProcess(QString dataFolder) : data_(std::move(dataFolder)) {}
    ~BackendProcess() { stop(); }

    /// Starts it and waits for "ready"; false when it does not come in time. A first start copies the demo's media
    /// from the build's stock, or makes it where the build has none.
    [[nodiscard]] bool start(std::chrono::milliseconds limit = std::chrono::seconds(20));
    void stop();
    /// Kills it at once, as a crash would; its relay goes with it.
    void kill();
    /// Kills only its RTMP relay, the nginx that it started; false when it has none running.
    [[nodiscard]] bool killRelay();
    bool isRunning() const { return process_.state() == QProcess::Running; }

    /// The address of the API, "http://127.0.0.1:PORT".
    QString api() const { return api_; }
    /// The client's keys from the backend's keys file: "secdata", "signin", "pay", "payseal", "redpacket".
    QByteArray key(const QString& name) const { return keys_.value(name); }
    /// The client's settings file as the run script writes it.
    QByteArray settingsFile() const;

    /// Starts it as it runs outside tests: without the test hooks.
    void withoutTestHooks() { testHooks_ = false; }
    /// Its process id; 0 when it is not running.
    qint64 processId() const { return process_.processId(); }
    /// Further arguments for the next start, such as "--no-demo".
    void addArguments(const QStringList& arguments) { extra_ << arguments; }
    /// What the program has written to its log since the last call; the stand-in SMS gateway writes there.
    QByteArray readLog() { return process_.readAllStandardError(); }

    /// Replaces the faults in force with a JSON array of rules (see the protocol page); false when refused.
    [[nodiscard]] bool setFaults(const QByteArray& rules);

private:
    const QString data_;
    QProcess process_;
    QString api_;
    QMap<QString, QByteArray> keys_;
    QStringList extra_;
    bool testHooks_ = true;
};
