#pragma once

#include <QString>
#include <QUrl>

/// Handles the addresses other applications open us with that are for no outside service: the sibling
/// application's sign-in answer ("qrt20://authorized") and jump links (host "jump", with a "type").
class ZRWakeUpShare {
public:
    /// Always false: the system is told nothing was taken.
    static bool handleOpenURL(const QUrl& url, const QString& sourceApplication);
};
