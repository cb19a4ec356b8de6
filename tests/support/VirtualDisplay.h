#pragma once

#include <sys/types.h>

/// An X server of this process's own, so that windows of parallel tests never take each other's focus.
/// Create it before the Qt application; it sets DISPLAY, which child processes inherit.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

private:
    pid_t server_ = -1;
};
