#pragma once

#include "tests/support/ScriptedSettings.h"
#include "tests/support/TinyServer.h"

#include <QJsonDocument>
#include <QJsonObject>

/// A successful reply with that data, as the servers send it.
inline TinyServer::Answer successWith(const QJsonObject& data) {
    return TinyServer::deflated(QJsonDocument(QJsonObject{{"result", 1}, {"data", data}}).toJson());
}
