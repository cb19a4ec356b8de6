#pragma once

#include "api/wire/Wire.h"

#include <QString>

#include <optional>

namespace backend {

/// The deployment's five shared secrets (docs/protocol.md, "Servers and settings").
struct Keys {
    wire::Key secdata;
    wire::Key signin;
    wire::Key pay;
    wire::Key payseal;
    wire::Key redpacket;

    /// Reads the group [keys] of an INI file, each key as 64 hexadecimal digits, as the application's settings
    /// file holds them. When the file does not exist it is created, readable by its owner alone, with fresh random
    /// keys. Nothing (and the reason in `error`) when the file cannot be read or a key is missing or malformed.
    static std::optional<Keys> loadOrCreate(const QString& path, QString* error);
};

} // namespace backend
