#pragma once

#include "backend/http/Keys.h"

#include <QString>

namespace backend {

/// Writes the application's settings file for a running backend (the "release.ini" its settings folder holds): every
/// server base at the API's address, the five shared keys, and the application's own two secrets, which are kept
/// from the file when it has them and made fresh otherwise. The file is readable by its owner alone and appears
/// whole or not at all. `orderKey` names the PEM file of the key that signs payment orders, when there is one. False,
/// with the reason, when it cannot be written.
bool writeClientSettings(const QString& path, const QString& apiBase, const Keys& keys, QString* error,
                         const QString& orderKey = {});

} // namespace backend
