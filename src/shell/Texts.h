#pragma once

#include <QColor>
#include <QHash>
#include <QString>

/// Small operations on texts that several modules share.
namespace texts {

/// The 32 lower-case hexadecimal digits of the MD5 digest of the UTF-8 bytes.
QString md5String(const QString& text);
/// "1" and ten more digits; with a leading "+86" or "86" as well.
bool isPhoneNumber(const QString& text);
/// Display length: the GB18030 byte count halved, rounded up.
int stringCount(const QString& text);
/// An amount with thousands separators: "12345.60" → "12,345.60"; "0" for an empty text or a zero value.
QString rmbStringWith(const QString& amount);

/// A URL query as a dictionary. Each piece splits at its first "=", so values may hold "=" (padded tokens,
/// addresses); a piece that does not percent-decode to UTF-8 is dropped; a piece without "=" maps to itself.
QHash<QString, QString> parseQuery(const QString& query);

/// A colour from "#rgb", "#rrggbb" or "#rrggbbaa", the "#" optional; invalid for anything else.
QColor colorWithHexCode(const QString& code);

/// The application's string table; the key itself when it has no entry.
QString localizedText(const char* key);

} // namespace texts
