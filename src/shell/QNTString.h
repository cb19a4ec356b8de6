#pragma once

#include <QHash>
#include <QString>

/// Small operations on texts that several modules share.
struct QNTString {
    /// The 32 lower-case hexadecimal digits of the MD5 digest of the UTF-8 bytes.
    static QString MD5String(const QString& text);
    /// "1" and ten more digits; with a leading "+86" or "86" as well.
    static bool isPhoneNumber(const QString& text);
    /// Display length: the GB18030 byte count halved, rounded up.
    static int ZRStringCount(const QString& text);
    /// An amount with thousands separators: "12345.60" gives "12,345.60"; "0" for an empty text or a zero value.
    static QString rmbStringWith(const QString& amount);
    /// A URL query as a dictionary. Each piece splits at its first "=", so values may hold "=" (padded tokens,
    /// addresses); a piece that does not percent-decode to UTF-8 is dropped; a piece without "=" maps to itself.
    static QHash<QString, QString> parseQuery(const QString& query);
};

/// The application's string table; the key itself when it has no entry.
QString localizedText(const char* key);
