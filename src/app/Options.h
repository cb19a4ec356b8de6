#pragma once

#include "shell/ServerSettings.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

/// What the command line asks for. When `exitCode` is set the program prints `output` (one line for an error) and
/// stops there.
struct LaunchOptions {
    QString profile = "default";
    /// An address the program was opened with (`chengyutai ADDRESS`), as another program opens it; empty for none.
    QUrl link;
    SettingsByMode settings;
    std::optional<int> exitCode;
    QString output;

    /// Reads the arguments, the settings folder and the environment's display.
    static LaunchOptions parse(const QStringList& arguments, const QString& version);
};
