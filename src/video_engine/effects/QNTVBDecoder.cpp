/*
 * Turns effect files into text and can write the scrambled form back. Reading a path goes through
 * decode(), which picks the plain or the scrambled form from the first two words, and the shader
 * call then insists on valid UTF-8. scramble() mirrors decode(), so the two must change together.
 */
#include "video_engine/effects/QNTVBDecoder.h"

#include <QFile>
#include <QStringDecoder>
#include <QtEndian>

#include <random>

namespace {

quint32 littleEndian(const QByteArray& bytes, int offset) {
    const auto* b = reinterpret_cast<const quint8*>(bytes.constData() + offset);
    return quint32{b[0]} | quint32{b[1]} << 8 | quint32{b[2]} << 16 | quint32{b[3]} << 24;
}

// Reverses the four bytes on any host, so 5 becomes 0x05000000 and back; decode() and scramble()
// can both use it.
quint32 bigEndian(quint32 littleEndianValue) {
    return qFromBigEndian(qToLittleEndian(littleEndianValue));
}

void putLittleEndian(QByteArray& bytes, int offset, quint32 value) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

} // namespace

std::optional<QByteArray> QNTVBDecoder::decode(const QByteArray& file) {
    if (file.isEmpty())
        return std::nullopt;
    QByteArray text;
    // The size test comes first, because littleEndian() does not check its bounds.
    if (file.size() < kHeaderSize || (littleEndian(file, 0) ^ littleEndian(file, 4)) != kCheckValue) {
        text = file;
    } else {
        // The two words as they lie in the file, combined, read as one big-endian number.
        const quint32 padding = bigEndian(littleEndian(file, 4) ^ littleEndian(file, 8));
        // Checked before the subtraction, which could otherwise go negative: a 20-byte file has
        // room for 8 bytes of padding, not 9.
        if (padding > static_cast<quint32>(file.size() - kHeaderSize))
            return std::nullopt;
        const qsizetype length = file.size() - kHeaderSize - static_cast<qsizetype>(padding);
        text.resize(length);
        for (qsizetype j = 0; j < length; ++j)
            text[j] = static_cast<char>(file[kHeaderSize + j] ^ file[8 + j]);
    }
    if (const qsizetype zero = text.indexOf('\0'); zero >= 0)
        text.truncate(zero);
    return text;
}

std::optional<QByteArray> QNTVBDecoder::loadEffectFileText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // readAll() returns what it got before a failure, so a partial read is caught here.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return decode(bytes);
}

std::optional<QString> QNTVBDecoder::decodeShaderStringAtPath(const QString& path) {
    const auto bytes = loadEffectFileText(path);
    if (!bytes)
        return std::nullopt;
    // Stateless makes a sequence cut off at the end count as an error.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(*bytes);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

QByteArray QNTVBDecoder::scramble(const QByteArray& text, int padding, quint32 seed) {
    std::mt19937 random(seed);
    QByteArray file(kHeaderSize + text.size() + padding, '\0');
    const quint32 first = random();
    const quint32 second = first ^ kCheckValue;
    const quint32 third = second ^ bigEndian(static_cast<quint32>(padding));
    putLittleEndian(file, 0, first);
    putLittleEndian(file, 4, second);
    putLittleEndian(file, 8, third);
    // Must run upwards: from the fifth byte on, the key is a byte this loop has already written.
    for (qsizetype j = 0; j < text.size(); ++j)
        file[kHeaderSize + j] = static_cast<char>(text[j] ^ file[8 + j]);
    for (int j = 0; j < padding; ++j)
        file[kHeaderSize + text.size() + j] = static_cast<char>(random() & 0xff);
    return file;
}
