#pragma once

#include "platform/Service.h"

#include <QSize>
#include <QString>

/// What kind of phone the application believes it runs on. Tests set the fields before they build anything on them.
struct DeviceFacts : Service<DeviceFacts> {
    QSize screenSize{375, 667}; ///< In points.
    int screenScale = 2;
    int systemVersion = 10;
    bool lowEnd = false;
    QString model = "Linux";
    QString identifier; ///< Stable for one profile.

    /// The device's network address, or "unknown".
    static QString ipAddress();
};
