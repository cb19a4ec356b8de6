#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

/// Reads effect texts (shaders, theme descriptions) from files that are plain UTF-8 or in the program's scrambled
/// form: a 12-byte header, then the text with every byte combined with the byte eight before it, then padding.
/// The first two header words (little-endian) combined give the check value; the second and third (big-endian)
/// give the padding's length.
class QNTVBDecoder {
public:
    static constexpr quint32 kCheckValue = 0x31545943; ///< "CYT1" as little-endian bytes
    static constexpr int kHeaderSize = 12;

    /// The file's text; none when it cannot be read, is empty, is not UTF-8, or claims more padding than it holds.
    /// A file shorter than the header is plain text. The text ends at its first zero byte.
    static std::optional<QString> decodeShaderStringAtPath(const QString& path);
    /// The bytes of the text, either form.
    static std::optional<QByteArray> loadEffectFileText(const QString& path);
    static std::optional<QByteArray> decode(const QByteArray& file);
    /// The scrambled form of a text, with `padding` bytes of padding and header words drawn from `seed`.
    static QByteArray scramble(const QByteArray& text, int padding, quint32 seed);
};
