/*
 * Composes the whole settings text in memory and then puts it in place of the old file in one
 * step. What belongs to the running backend, its address and the five shared keys, is taken from
 * the arguments on each call. The application's own secrets and the outside ids are looked up in
 * the file already at the path and renewed only when missing or out of form. All this reading has
 * to come before the final commit, which replaces the file it reads.
 */
#include "backend/process/ClientSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>

#include <algorithm>

namespace backend {

namespace {

QByteArray hexOf(const wire::Key& key) {
    return QByteArray(reinterpret_cast<const char*>(key.data()), wire::Key::size).toHex();
}

/// The value the file holds under the name when it is `digits` hexadecimal digits, else a fresh random one.
QByteArray keptOrFresh(const QString& path, const QString& name, int digits) {
    if (QFileInfo::exists(path)) {
        QByteArray kept = QSettings(path, QSettings::IniFormat).value(name).toByteArray();
        // Upper-case digits do not match, so a value edited that way is replaced. The pattern
        // alone would accept an empty value; the size check rules that out.
        static const QRegularExpression hex("^[0-9a-f]*$");
        if (kept.size() == digits && hex.match(QString::fromLatin1(kept)).hasMatch())
            return kept;
    }
    // Each byte becomes two digits, so `digits` has to be even: 32 digits come from 16 bytes, 24
    // from 12. An odd count would give a value one digit short, which the next call would not
    // keep.
    QByteArray bytes(digits / 2, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return bytes.toHex();
}

/// The value the file holds under the name when it has the form `prefix` followed by `length` characters of
/// `alphabet`, else a fresh random one of that form.
QByteArray keptOrFreshForm(const QString& path, const QString& name, const QByteArray& prefix, int length,
                           const QByteArray& alphabet) {
    if (QFileInfo::exists(path)) {
        QByteArray kept = QSettings(path, QSettings::IniFormat).value(name).toByteArray();
        const auto ofAlphabet = [&](char c) { return alphabet.contains(c); };
        // The size is compared first, so that stepping over the prefix stays inside the value. For
        // "wx" and 16 digits, 18 characters are wanted and the last 16 are checked.
        if (kept.size() == prefix.size() + length && kept.startsWith(prefix) &&
            std::all_of(kept.cbegin() + prefix.size(), kept.cend(), ofAlphabet))
            return kept;
    }
    QByteArray fresh = prefix;
    for (int i = 0; i < length; ++i)
        fresh += alphabet.at(static_cast<int>(QRandomGenerator::system()->bounded(alphabet.size())));
    return fresh;
}

} // namespace

bool writeClientSettings(const QString& path, const QString& apiBase, const Keys& keys, QString* error,
                         const QString& orderKey) {
    // The group and name asked for here must agree with the section and name written below, or the
    // value would be renewed on each call.
    const QByteArray qrtauth = keptOrFresh(path, "keys/qrtauth", 32);
    const QByteArray appkey = keptOrFresh(path, "analytics/appkey", 24);
    QByteArray text = "[servers]\n";
    for (const char* base : {"api", "pay", "upload", "playback", "cdn"})
        text += QByteArray(base) + '=' + apiBase.toUtf8() + '\n';
    text += "\n[keys]\n";
    text += "secdata=" + hexOf(keys.secdata) + '\n';
    text += "signin=" + hexOf(keys.signin) + '\n';
    text += "pay=" + hexOf(keys.pay) + '\n';
    text += "payseal=" + hexOf(keys.payseal) + '\n';
    text += "redpacket=" + hexOf(keys.redpacket) + '\n';
    text += "qrtauth=" + qrtauth + '\n';
    text += "\n[analytics]\nappkey=" + appkey + '\n';
    text += "\n[links]\nschemes=chengyutai\n";
    // The outside services' application ids and secrets, in their forms; the stand-ins take any of them.
    const QByteArray digits = "0123456789", hex = "0123456789abcdef";
    text += "\n[outside]\n";
    text += "weibokey=" + keptOrFreshForm(path, "outside/weibokey", "", 9, digits) + '\n';
    text += "wechatid=" + keptOrFreshForm(path, "outside/wechatid", "wx", 16, hex) + '\n';
    text += "wechatsecret=" + keptOrFreshForm(path, "outside/wechatsecret", "", 32, hex) + '\n';
    text += "wechatpayid=" + keptOrFreshForm(path, "outside/wechatpayid", "wx", 16, hex) + '\n';
    text += "wechatpaysecret=" + keptOrFreshForm(path, "outside/wechatpaysecret", "", 32, hex) + '\n';
    text += "qqid=" + keptOrFreshForm(path, "outside/qqid", "", 10, digits) + '\n';
    // The text is written anew as a whole, so without an order key a [payments] section from an
    // earlier call disappears.
    if (!orderKey.isEmpty())
        text += "\n[payments]\nalipaykey=" + orderKey.toUtf8() + '\n';

    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    // The permissions are narrowed before the first byte of a secret is written. Until commit()
    // renames it, the text sits in a temporary file, so a failure at any step leaves the earlier
    // settings as they were. A short write counts as a failure too.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(text) != text.size() || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace backend
