/*
 * Offers stateless text helpers for digests, phone numbers, display length, amounts, URL queries
 * and translated texts.
 */
#include "shell/QNTString.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QRegularExpression>
#include <QStringConverter>
#include <QUrl>

QString QNTString::MD5String(const QString& text) {
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex();
}

bool QNTString::isPhoneNumber(const QString& text) {
    static const QRegularExpression pattern("^(\\+?86)?1[0-9]{10}$");
    return pattern.match(text).hasMatch();
}

int QNTString::ZRStringCount(const QString& text) {
    auto encode = QStringEncoder("GB18030");
    const QByteArray bytes = encode(text);
    // A Chinese character such as "中" takes two bytes and an ASCII letter one, so "中a" has three
    // bytes and counts as 2.
    return static_cast<int>((bytes.size() + 1) / 2);
}

QString QNTString::rmbStringWith(const QString& amount) {
    const QString text = amount.trimmed();
    if (text.isEmpty() || text.toDouble() == 0)
        return "0";
    const qsizetype point = text.indexOf('.');
    QString whole = point < 0 ? text : text.left(point);
    const QString rest = point < 0 ? QString() : text.mid(point);
    QString sign;
    // The sign is set aside so that no comma follows it; otherwise "-123" would become "-,123".
    if (whole.startsWith('-') || whole.startsWith('+')) {
        sign = whole.left(1);
        whole.remove(0, 1);
    }
    // Working from the right keeps the remaining positions valid: "1234567" becomes "1234,567",
    // then "1,234,567".
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, ',');
    return sign + (whole.isEmpty() ? "0" : whole) + rest;
}

QHash<QString, QString> QNTString::parseQuery(const QString& query) {
    const auto decode = [](QStringView part, bool* ok) {
        const QByteArray bytes = QByteArray::fromPercentEncoding(part.toUtf8());
        // Stateless makes a character cut off at the end an error instead of leaving it pending.
        auto toUtf16 = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // The conversion runs on this assignment, so the error flag is meaningful only after it.
        QString text = toUtf16(bytes);
        *ok = !toUtf16.hasError();
        return text;
    };
    QHash<QString, QString> result;
    // Splitting comes before decoding, so "a=1%26b" stays one piece with the value "1&b". When a
    // key repeats, the last value wins.
    for (const QStringView piece : QStringView(query).split('&', Qt::SkipEmptyParts)) {
        const qsizetype equals = piece.indexOf('=');
        if (equals < 0) {
            // Stored as written, without percent-decoding.
            result.insert(piece.toString(), piece.toString());
            continue;
        }
        bool keyOk = false;
        bool valueOk = false;
        const QString key = decode(piece.left(equals), &keyOk);
        const QString value = decode(piece.mid(equals + 1), &valueOk);
        if (keyOk && valueOk)
            result.insert(key, value);
    }
    return result;
}

QString localizedText(const char* key) {
    return QCoreApplication::translate("Localizable", key);
}
