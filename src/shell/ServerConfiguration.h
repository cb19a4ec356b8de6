#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

/// One launch advertisement of the server configuration.
struct LaunchEntry {
    QString cover;
    QString video;
    std::chrono::seconds displayTime{0};
    int type = 0;
    QString data;
    int number = 0;
    bool operator==(const LaunchEntry&) const = default;
};

/// The values of the server configuration that the application uses. Missing values keep their defaults.
struct ServerConfiguration {
    std::optional<bool> isOnline;
    std::chrono::seconds readMessageInterval{20};
    bool bulletOn = true;
    std::chrono::seconds bulletInterval{3};
    QString livePlayUrl;    ///< Page template of a live, with "{scid}".
    QString livePictureUrl; ///< Page template of a photo post, with "{scid}".
    QString downloadUrl;
    QStringList playBases;     ///< Play base addresses that the CDN scheduler may resolve.
    QStringList playbackBases; ///< Base addresses of replays.
    QString shareTitle;
    QString shareContent;
    QList<LaunchEntry> launch;
    bool operator==(const ServerConfiguration&) const = default;
};
