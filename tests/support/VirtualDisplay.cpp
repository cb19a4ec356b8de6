/*
 * Starts Xvfb as a child process, waits on a pipe for the display number it picked, and points Qt
 * at it through the environment; the destructor ends and reaps the child.
 */
#include "tests/support/VirtualDisplay.h"

#include <QByteArray>

#include <array>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

VirtualDisplay::VirtualDisplay() {
    std::array<int, 2> ready{};
    if (pipe(ready.data()) != 0)
        qFatal("Cannot make a pipe for Xvfb");

    const std::string descriptor = std::to_string(ready[1]);
    server_ = fork();
    if (server_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int nowhere = open("/dev/null", O_WRONLY);
        dup2(nowhere, STDOUT_FILENO);
        dup2(nowhere, STDERR_FILENO);
        execlp("Xvfb", "Xvfb", "-displayfd", descriptor.c_str(), "-screen", "0", "1600x1400x24", "-nolisten", "tcp",
               "-noreset", nullptr);
        _exit(127);
    }
    // The child must hold the only write end: if Xvfb exits early, the read below then meets the
    // end of the pipe instead of blocking forever.
    close(ready[1]);

    // The server writes its display number and a line end once it accepts clients.
    QByteArray number;
    for (char c = 0; read(ready[0], &c, 1) == 1 && c != '\n';)
        number += c;
    close(ready[0]);
    if (number.isEmpty())
        qFatal("Xvfb did not start");
    qputenv("DISPLAY", ':' + number);
    qputenv("QT_QPA_PLATFORM", "xcb");
}

VirtualDisplay::~VirtualDisplay() {
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
}
