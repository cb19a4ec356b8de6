/*
 * Loads the five keys from an INI file, first writing a file of random ones when the path does not
 * exist. A new file is read back through the same parsing as an old one, so both meet the same
 * checks.
 */
#include "backend/http/Keys.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>

#include <array>

namespace backend {

namespace {

// The order must match the fields of Keys, because loadOrCreate() fills that struct by position.
constexpr std::array kNames{"secdata", "signin", "pay", "payseal", "redpacket"};

bool writeFresh(const QString& path, QString* error) {
    QFile file(path);
    // NewOnly makes the open fail if the file has appeared since the caller looked, so existing
    // keys are not overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        *error = file.errorString();
        return false;
    }
    // Narrowed while the file is still empty, before any key is in it.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QByteArray text = "[keys]\n";
    for (const char* name : kNames) {
        QByteArray bytes(wire::Key::size, Qt::Uninitialized);
        QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
        text += QByteArray(name) + '=' + bytes.toHex() + '\n';
    }
    // Written text may still sit in the buffer; flush() brings out a failure such as a full disk.
    if (file.write(text) != text.size() || !file.flush()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

std::optional<Keys> Keys::loadOrCreate(const QString& path, QString* error) {
    if (!QFileInfo::exists(path) && !writeFresh(path, error))
        return std::nullopt;
    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) {
        *error = QStringLiteral("%1 does not read as an INI file").arg(path);
        return std::nullopt;
    }
    std::array<std::optional<wire::Key>, kNames.size()> keys;
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        keys[i] = wire::Key::fromHex(settings.value(QStringLiteral("keys/%1").arg(kNames[i])).toByteArray());
        if (!keys[i]) {
            *error = QStringLiteral("%1: keys/%2 is not 64 hexadecimal digits").arg(path, kNames[i]);
            return std::nullopt;
        }
    }
    return Keys{*keys[0], *keys[1], *keys[2], *keys[3], *keys[4]};
}

} // namespace backend
