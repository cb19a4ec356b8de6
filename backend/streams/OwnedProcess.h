#pragma once

#include <QProcess>

namespace backend {

/// A child program that goes down with its owner: it is killed when the owner stops it or is destroyed, and also
/// when the owner's process dies without either (the kernel sends it SIGKILL then).
///
/// The kernel ties that last guarantee to the thread that started the child, so start children from a thread that
/// lives as long as the process, the main thread.
class OwnedProcess {
public:
    OwnedProcess();
    ~OwnedProcess();
    OwnedProcess(const OwnedProcess&) = delete;
    OwnedProcess& operator=(const OwnedProcess&) = delete;

    /// Starts the program with its output discarded but for error lines, which go to the owner's error stream.
    /// False when it could not be started.
    bool start(const QString& program, const QStringList& arguments);
    /// Kills the child at once and reaps it.
    void stop();
    bool isRunning() const;
    qint64 processId() const;
    QProcess& process() { return process_; }

private:
    QProcess process_;
};

} // namespace backend
