#pragma once

#include "platform/Service.h"

#include <QSettings>

/// The profile's small persistent values. Secrets belong in the SecretStore.
class ZRUserDefaultTool : public Service<ZRUserDefaultTool> {
public:
    explicit ZRUserDefaultTool(const QString& path) : store_(path, QSettings::IniFormat) {}

    /// An invalid variant when the key was never set.
    static QVariant getObjectFor(const QString& key);
    static void addObject(const QVariant& value, const QString& key);
    static void removeObjectFor(const QString& key);

    /// Switches are stored as the texts "on" and "off"; one that was never set is off.
    static bool isKeyOn(const QString& key);
    static void setKeyOn(const QString& key, bool on);

private:
    QSettings store_;
};
