/*
 * Seals and opens texts with AES-256-GCM, writes and reads form-encoded fields, signs text with
 * HMAC-SHA-256, and packs and unpacks zlib streams. The functions share no state. seal draws a
 * nonce and hands over to sealWithNonce, and open takes the result apart again by the same layout.
 * queryText gives equal fields one order and one spelling, so its output can be signed and later
 * checked by verify, which computes the signature anew. Malformed input yields an empty optional
 * or a dropped piece, whereas a library failure while sealing, signing or compressing ends the
 * program through qFatal.
 */
#include "api/wire/Wire.h"

#include <QByteArrayList>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <zlib.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace wire {
namespace {

// Equals OpenSSL's default nonce length for GCM, which is why neither direction sets a length on
// the cipher context. Together with the tag it adds 28 bytes to a text before base64.
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;

struct CipherDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using Cipher = std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter>;

const auto* bytes(QByteArrayView view) {
    return reinterpret_cast<const unsigned char*>(view.data());
}

auto* bytes(QByteArray& array) {
    return reinterpret_cast<unsigned char*>(array.data());
}

// Yields 0 to 15, or -1 for any other character. Callers test for the negative value before they
// combine two digits into a byte.
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isFormSafe(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '*';
}

/// Percent-decoding with "+" as a space; nothing when an escape is broken or the bytes are not UTF-8.
std::optional<QString> formDecode(QByteArrayView text) {
    QByteArray decoded;
    decoded.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            decoded += ' ';
        } else if (c == '%') {
            // Both digits must exist before they are read: in "a%4" the escape is at index 1, and
            // 1 + 2 reaches the size 3, so the text is refused.
            if (i + 2 >= text.size())
                return std::nullopt;
            const int high = hexDigit(text[i + 1]);
            const int low = hexDigit(text[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            decoded += c;
        }
    }
    const QString result = QString::fromUtf8(decoded);
    // fromUtf8 does not report errors but puts U+FFFD in place of invalid bytes. Encoding the
    // result again exposes that: E6 BE alone comes back as EF BF BD and is refused.
    if (result.toUtf8() != decoded)
        return std::nullopt;
    return result;
}

} // namespace

std::optional<Key> Key::fromHex(QByteArrayView hex) {
    if (hex.size() != 2 * size)
        return std::nullopt;
    Key key;
    // Digits 2i and 2i + 1 form byte i, high half first: "1f" gives 1 * 16 + 15 = 31. One bad
    // digit discards the partly filled key.
    for (int i = 0; i < size; ++i) {
        const int high = hexDigit(hex[2 * i]);
        const int low = hexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        key.bytes_[i] = static_cast<unsigned char>(high * 16 + low);
    }
    return key;
}

QByteArray seal(const Key& key, QByteArrayView plain) {
    QByteArray nonce(kNonceSize, Qt::Uninitialized);
    // The buffer starts uninitialised, so going on after a failure here would seal under a nonce
    // that is not random.
    if (RAND_bytes(bytes(nonce), kNonceSize) != 1)
        qFatal("the system has no source of random bytes");
    return sealWithNonce(key, plain, nonce);
}

QByteArray sealWithNonce(const Key& key, QByteArrayView plain, QByteArrayView nonce) {
    Q_ASSERT(nonce.size() == kNonceSize);
    // GCM ciphertext is as long as its plaintext, so the final size is known beforehand: 5 bytes
    // of text take 12 + 5 + 16 = 33.
    QByteArray out(kNonceSize + plain.size() + kTagSize, Qt::Uninitialized);
    std::copy(nonce.begin(), nonce.end(), out.begin());
    const Cipher cipher(EVP_CIPHER_CTX_new());
    int written = 0;
    int last = 0;
    // The && chain fixes the order and stops at the first failure, a null context included. The
    // tag can be fetched only after EVP_EncryptFinal_ex has completed it.
    const bool sealed =
        cipher && EVP_EncryptInit_ex(cipher.get(), EVP_aes_256_gcm(), nullptr, key.data(), bytes(nonce)) == 1 &&
        EVP_EncryptUpdate(cipher.get(), bytes(out) + kNonceSize, &written, bytes(plain),
                          static_cast<int>(plain.size())) == 1 &&
        EVP_EncryptFinal_ex(cipher.get(), bytes(out) + kNonceSize + written, &last) == 1 &&
        EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, bytes(out) + kNonceSize + plain.size()) == 1;
    if (!sealed)
        qFatal("AES-256-GCM is not available");
    return out.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

std::optional<QByteArray> open(const Key& key, QByteArrayView sealed) {
    auto decoded = QByteArray::fromBase64Encoding(sealed.toByteArray(), QByteArray::Base64UrlEncoding |
                                                                            QByteArray::AbortOnBase64DecodingErrors);
    // Exactly 28 bytes is still valid: that is a sealed empty text, for which textSize becomes 0.
    if (!decoded || decoded.decoded.size() < kNonceSize + kTagSize)
        return std::nullopt;
    const QByteArray& box = decoded.decoded;
    const auto textSize = box.size() - kNonceSize - kTagSize;
    QByteArray plain(textSize, Qt::Uninitialized);
    QByteArray tag = box.right(kTagSize);
    const Cipher cipher(EVP_CIPHER_CTX_new());
    int written = 0;
    int last = 0;
    // EVP_DecryptUpdate fills plain before anything is authenticated. The tag is compared in
    // EVP_DecryptFinal_ex, so it must be set before that call, and plain may leave this function
    // only after the call succeeds.
    const bool opened =
        cipher && EVP_DecryptInit_ex(cipher.get(), EVP_aes_256_gcm(), nullptr, key.data(), bytes(box)) == 1 &&
        EVP_DecryptUpdate(cipher.get(), bytes(plain), &written, bytes(box) + kNonceSize, static_cast<int>(textSize)) ==
            1 &&
        EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, bytes(tag)) == 1 &&
        EVP_DecryptFinal_ex(cipher.get(), bytes(plain) + written, &last) == 1;
    if (!opened)
        return std::nullopt;
    return plain;
}

QByteArray formEncode(const QString& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    QByteArray out;
    for (const char c : text.toUtf8()) {
        // Unsigned, because char may be signed and a shifted negative value would index outside
        // kHex. Byte E6 gives 14 and 6, hence "%E6".
        const auto byte = static_cast<unsigned char>(c);
        if (isFormSafe(byte)) {
            out += c;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

QByteArray queryText(const Fields& fields) {
    std::vector<std::pair<QByteArray, const QString*>> names;
    names.reserve(fields.size());
    for (const auto& [name, value] : fields)
        names.emplace_back(name.toUtf8(), &value);
    // The map's own order compares UTF-16 units, which differs from byte order beyond U+FFFF:
    // U+1F600 starts with D83D and sorts before U+FF5E there, but its UTF-8 starts with F0, after
    // EF.
    std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QByteArray text;
    for (const auto& [name, value] : names) {
        if (!text.isEmpty())
            text += '&';
        text += formEncode(QString::fromUtf8(name)) + '=' + formEncode(*value);
    }
    return text;
}

Fields parseForm(QByteArrayView text) {
    Fields fields;
    for (const QByteArray& piece : text.toByteArray().split('&')) {
        if (piece.isEmpty())
            continue;
        const auto equals = piece.indexOf('=');
        const auto name = formDecode(equals < 0 ? piece : piece.left(equals));
        const auto value = equals < 0 ? std::optional<QString>(QString()) : formDecode(piece.mid(equals + 1));
        // A repeated name keeps its last valid value: "a=1&a=2" leaves a as 2.
        if (name && value)
            fields[*name] = *value;
    }
    return fields;
}

QByteArray sign(const Key& key, QByteArrayView text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), Key::size, bytes(text), static_cast<size_t>(text.size()), digest, &length))
        qFatal("HMAC-SHA-256 is not available");
    return QByteArray(reinterpret_cast<const char*>(digest), length).toHex();
}

bool verify(const Key& key, QByteArrayView text, QByteArrayView signature) {
    const QByteArray expected = sign(key, text);
    // The sizes are compared first because CRYPTO_memcmp reads expected.size() bytes from both
    // sides. The comparison is of hexadecimal text, so an upper-case signature does not match.
    return signature.size() == expected.size() &&
           CRYPTO_memcmp(expected.constData(), signature.data(), static_cast<size_t>(expected.size())) == 0;
}

QByteArray deflate(QByteArrayView plain) {
    // compressBound gives the largest size the output can need. compress2 takes size as the
    // capacity and overwrites it with the length used, to which the buffer is then cut.
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
    if (compress2(bytes(out), &size, bytes(plain), static_cast<uLong>(plain.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        qFatal("zlib could not compress");
    out.truncate(static_cast<qsizetype>(size));
    return out;
}

bool looksDeflated(QByteArrayView bytes) {
    if (bytes.size() < 2)
        return false;
    const auto first = static_cast<unsigned char>(bytes[0]);
    const auto second = static_cast<unsigned char>(bytes[1]);
    // The low four bits name the method and the high four the window size, at most 7. The two
    // bytes read as one big-endian number must divide by 31: 78 9c is 30876 = 31 * 996.
    return (first & 0x0f) == Z_DEFLATED && (first >> 4) <= 7 && (first * 256 + second) % 31 == 0;
}

std::optional<QByteArray> inflate(QByteArrayView deflated, qsizetype limit, InflateFailure* failure) {
    const auto fail = [failure](InflateFailure reason) {
        if (failure)
            *failure = reason;
        return std::nullopt;
    };
    if (failure)
        *failure = InflateFailure::None;
    if (!looksDeflated(deflated))
        return fail(InflateFailure::NotDeflated);

    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return fail(InflateFailure::NotDeflated);
    // Created only once inflateInit has succeeded, this calls inflateEnd on every later return, so
    // the failure paths need no clean-up of their own.
    const std::unique_ptr<z_stream, int (*)(z_stream*)> end(&stream, inflateEnd);
    stream.next_in = const_cast<Bytef*>(bytes(deflated));
    stream.avail_in = static_cast<uInt>(deflated.size());

    QByteArray out;
    char chunk[16384];
    for (;;) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        const int status = ::inflate(&stream, Z_NO_FLUSH);
        const auto produced = static_cast<qsizetype>(sizeof chunk - stream.avail_out);
        // Checked before appending, so out never grows past the limit; reaching it exactly is
        // allowed. The excess held at any time is at most one chunk.
        if (out.size() + produced > limit)
            return fail(InflateFailure::TooLarge);
        out.append(chunk, produced);
        if (status == Z_STREAM_END)
            break;
        if (status == Z_DATA_ERROR || status == Z_NEED_DICT || status == Z_MEM_ERROR)
            return fail(InflateFailure::NotDeflated);
        // Input used up with room left in the chunk means the stream stopped before its end. A
        // full chunk proves nothing, as zlib may still hold output, so the loop runs again.
        if (status == Z_BUF_ERROR || (stream.avail_in == 0 && stream.avail_out != 0))
            return fail(InflateFailure::Cut);
    }
    if (stream.avail_in != 0)
        return fail(InflateFailure::NotDeflated);
    return out;
}

} // namespace wire
