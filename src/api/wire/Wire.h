#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <map>
#include <optional>

/// The byte-level pieces of the HTTP protocol that client and server share (docs/protocol.md).
namespace wire {

/// A 32-byte secret. It has no text form, so that it cannot be logged by accident.
class Key {
public:
    /// Exactly 64 hexadecimal digits, of either case; nothing otherwise.
    static std::optional<Key> fromHex(QByteArrayView hex);

    const unsigned char* data() const { return bytes_.data(); }
    static constexpr int size = 32;

private:
    Key() = default;
    std::array<unsigned char, size> bytes_{};
};

/// AES-256-GCM under a fresh random nonce, as base64url without padding of nonce(12) || ciphertext || tag(16).
QByteArray seal(const Key& key, QByteArrayView plain);
/// The same with a given 12-byte nonce. Only for reproducible tests: a nonce must never be used twice with a key.
QByteArray sealWithNonce(const Key& key, QByteArrayView plain, QByteArrayView nonce);
/// Nothing when the text is not base64url, too short, or does not authenticate under the key.
std::optional<QByteArray> open(const Key& key, QByteArrayView sealed);

/// Form fields by name. A name occurs once.
using Fields = std::map<QString, QString>;

/// Form encoding: letters, digits and "-._*" stay, a space becomes "+", every other UTF-8 byte "%XX".
QByteArray formEncode(const QString& text);
/// The fields as `name=value` pairs in form encoding, sorted by the UTF-8 bytes of the names, joined by "&".
QByteArray queryText(const Fields& fields);
/// Reads a form-encoded text ("+" is a space). Each piece splits at its first "=": a value may hold "=" itself.
/// A piece that is not valid percent-encoded UTF-8 is dropped; a piece without "=" has an empty value.
Fields parseForm(QByteArrayView text);

/// Lower-case hexadecimal HMAC-SHA-256 of the text.
QByteArray sign(const Key& key, QByteArrayView text);
/// Whether the signature is that of the text, compared in constant time.
bool verify(const Key& key, QByteArrayView text, QByteArrayView signature);

/// A zlib stream of the bytes.
QByteArray deflate(QByteArrayView plain);

enum class InflateFailure { None, NotDeflated, Cut, TooLarge };

/// Default bound on an inflated reply.
constexpr qsizetype kMaxInflatedSize = 32 * 1024 * 1024;

/// The content of one whole zlib stream, or nothing when it is not one, is cut short, has bytes after its end, or
/// would inflate beyond the limit. The reason goes to `failure` when given.
std::optional<QByteArray> inflate(QByteArrayView deflated, qsizetype limit = kMaxInflatedSize,
                                  InflateFailure* failure = nullptr);
/// Whether the bytes start like a zlib stream (a deflate header with a valid check).
bool looksDeflated(QByteArrayView bytes);

} // namespace wire
