#pragma once

#include "shell/ZRLiveAppEnvironment.h"
#include "tests/support/TinyServer.h"

/// Settings that send every base to a test's scripted server, with keys of its own.
inline SettingsByMode scriptedSettings(const TinyServer& server) {
    ServerSettings settings;
    settings.api = settings.pay = settings.upload = settings.playback = settings.cdn = server.url();
    settings.keys = {QByteArray(64, '1'), QByteArray(64, '2'), QByteArray(64, '3'), QByteArray(64, '4'),
                     QByteArray(64, '5')};
    return {{BuildMode::Release, settings}};
}
