/*
 * Runs one child program through QProcess, tying its life to this object and, through the kernel,
 * to the owner's process.
 */
#include "backend/streams/OwnedProcess.h"

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace backend {

OwnedProcess::OwnedProcess() {
    const pid_t owner = getpid();
    // Runs in the child between fork and exec, so it may use only async-signal-safe calls.
    process_.setChildProcessModifier([owner] {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The owner may have died between the fork and the line above.
        if (getppid() != owner)
            _exit(1);
    });
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

OwnedProcess::~OwnedProcess() {
    stop();
}

bool OwnedProcess::start(const QString& program, const QStringList& arguments) {
    stop();
    process_.start(program, arguments);
    return process_.waitForStarted(5000);
}

void OwnedProcess::stop() {
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.kill();
    // Waits up to 5 s so that the killed child is reaped.
    process_.waitForFinished(5000);
}

bool OwnedProcess::isRunning() const {
    // A child still starting does not count as running.
    return process_.state() == QProcess::Running;
}

qint64 OwnedProcess::processId() const {
    return process_.processId();
}

} // namespace backend
