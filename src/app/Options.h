#pragma once

#include "shell/ServerSettings.h"

#include <QString>
#include <QStringList>

#include <optional>

/// What the command line asks for. When `exitCode` is set the program prints `output` (one line for an error) and
/// stops there.
struct LaunchOptions {
    QString profile = "default";
    SettingsByMode settings;
    std::optional<int> exitCode;
    QString output;

    /// Reads the arguments, the settings folder and the environment's display.
    static LaunchOptions parse(const QStringList& arguments, const QString& version);
};
