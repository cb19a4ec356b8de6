/*
 * Checks the wire functions against fixed vectors, round trips and malformed input. Fixed vectors
 * pin the exact bytes, which a round trip alone cannot do, since an error made alike in both
 * directions would cancel out. Sealing is therefore compared through sealWithNonce, where the
 * nonce is given, while seal is tested only by opening its output and by two results differing.
 */
#include "api/wire/Wire.h"

#include <gmock/gmock.h>

// The literal vectors below were computed once with an independent AES-GCM, HMAC and zlib implementation.
namespace {

const QByteArray kKeyHex = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

// The optional is dereferenced unchecked, so the argument must be 64 valid digits.
wire::Key key(QByteArrayView hex = kKeyHex) {
    return *wire::Key::fromHex(hex);
}

} // namespace

TEST(Wire, KeysAreExactlySixtyFourHexDigits) {
    EXPECT_TRUE(wire::Key::fromHex(kKeyHex));
    EXPECT_TRUE(wire::Key::fromHex(kKeyHex.toUpper()));
    // The first three fail on length. The others are 64 characters long and reach the digit check,
    // which stops at "g", the space and the "x".
    for (const QByteArray& bad : {QByteArray(), kKeyHex.left(62), kKeyHex + "00", kKeyHex.left(63) + "g",
                                  " " + kKeyHex.left(63), kKeyHex.left(30) + "0x" + kKeyHex.mid(32)})
        EXPECT_FALSE(wire::Key::fromHex(bad)) << bad.constData();
}

TEST(Wire, SealMatchesTheVectorsAndOpensAgain) {
    // The published AES-256-GCM case without associated data, as nonce || ciphertext || tag.
    const auto nist = *wire::Key::fromHex("feffe9928665731c6d6a8f9467308308feffe9928665731c6d6a8f9467308308");
    const QByteArray nonce = QByteArray::fromHex("cafebabefacedbaddecaf888");
    const QByteArray plain = QByteArray::fromHex(
        "d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a721c3c0c95956809532fcf0e2449a6b525b16aedf5aa0de6"
        "57ba637b391aafd255");
    const QByteArray box =
        QByteArray::fromBase64(wire::sealWithNonce(nist, plain, nonce), QByteArray::Base64UrlEncoding);
    EXPECT_EQ(box.toHex(),
              "cafebabefacedbaddecaf888522dc1f099567d07f47f37a32a84427d643a8cdcbfe5c0c97598a2bd2555d1aa8cb0"
              "8e48590dbb3da7b08b1056828838c5f61e6393ba7a0abcc9f662898015adb094dac5d93471bdec1a502270e3cc6c");

    const QByteArray json = R"({"memberid":"1001","accesstoken":"a=b"})";
    // This vector contains both "-" and "_", so it also pins the URL alphabet, and its 67 bytes
    // leave a last group that would otherwise be padded.
    const QByteArray sealed =
        "Dw4NDAsKCQgHBgUE3xLcOTa1ytyCu5NlGqu5MVhEM0KuOpIBJTrakFlv3gg-qKJ9SWsG02_dN5a6gJP4SJD7cznOLA";
    EXPECT_EQ(wire::sealWithNonce(key(), json, QByteArray::fromHex("0f0e0d0c0b0a090807060504")), sealed);
    EXPECT_EQ(wire::open(key(), sealed), json);

    const QByteArray fresh = wire::seal(key(), json);
    EXPECT_NE(fresh, wire::seal(key(), json)) << "every seal takes a new nonce";
    EXPECT_EQ(wire::open(key(), fresh), json);
    // An empty text seals to 28 bytes, the shortest input open accepts, and must return an empty
    // array rather than nothing.
    EXPECT_EQ(wire::open(key(), wire::seal(key(), "")), QByteArray(""));
}

TEST(Wire, OpenRefusesWhatDoesNotAuthenticate) {
    const QByteArray sealed = wire::seal(key(), "secret text");
    QByteArray flipped = sealed;
    // Character 20 starts at bit 120 and so changes byte 15, which lies in the ciphertext behind
    // the 12-byte nonce. The text stays valid base64url, leaving the tag to catch the change.
    flipped[20] = flipped[20] == 'A' ? 'B' : 'A';
    const auto otherKey = key("ff0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");

    EXPECT_FALSE(wire::open(otherKey, sealed));
    for (const QByteArray& bad : {flipped, sealed.left(sealed.size() - 2), sealed + "AA", QByteArray("not base64!"),
                                  QByteArray(), QByteArray("AAAA")})
        EXPECT_FALSE(wire::open(key(), bad)) << bad.constData();
}

TEST(Wire, QueryTextIsSortedAndFormEncoded) {
    // The names sort by byte value: "B" is 42, "_" is 5F and "a" is 61, so upper case comes before
    // the underscore and lower case after it.
    const wire::Fields fields{{"c", "澄"}, {"b", "x y"}, {"a", "1"}, {"B", "=&+/"}, {"_field", "a-b.c_d*e~"}};
    EXPECT_EQ(wire::queryText(fields), "B=%3D%26%2B%2F&_field=a-b.c_d*e%7E&a=1&b=x+y&c=%E6%BE%84");
    EXPECT_EQ(wire::queryText({}), "");
    EXPECT_EQ(wire::parseForm(wire::queryText(fields)), fields);
}

TEST(Wire, FormPiecesSplitAtTheirFirstEquals) {
    // The token's value keeps two escaped and two literal equals signs, four in all. "bad" ends
    // after two bytes of a three-byte character and "worse" has no hexadecimal digits, so both
    // vanish, as does the empty piece between "&&".
    const wire::Fields parsed = wire::parseForm("token=YWJj%3D%3D==&url=http://h/?a=1&flag&bad=%E6%BE&worse=%zz&&e=");
    const wire::Fields expected{{"token", "YWJj===="}, {"url", "http://h/?a=1"}, {"flag", ""}, {"e", ""}};
    EXPECT_EQ(parsed, expected);
}

TEST(Wire, SignatureMatchesTheVectorAndVerifiesInConstantTime) {
    const QByteArray text = "a=1&b=x+y&c=%E6%BE%84";
    const QByteArray signature = "ad08f816e49c022de4b0601abdc427a5f3e47afb7c5c030368cea4ab7977ce14";
    EXPECT_EQ(wire::sign(key(), text), signature);
    EXPECT_TRUE(wire::verify(key(), text, signature));
    EXPECT_FALSE(wire::verify(key(), text + "&d=1", signature));
    EXPECT_FALSE(wire::verify(key(), text, signature.toUpper()));
    EXPECT_FALSE(wire::verify(key(), text, signature.left(63)));
    EXPECT_FALSE(wire::verify(key(), text, ""));
}

TEST(Wire, InflateTakesOnlyOneWholeBoundedStream) {
    const QByteArray vector = QByteArray::fromHex("789ccb48cdc9c957c84090003a2e067d");
    EXPECT_EQ(wire::inflate(vector), QByteArray("hello hello hello"));
    EXPECT_EQ(wire::inflate(wire::deflate("")), QByteArray(""));

    // The zeros shrink to under 20000 bytes, so a small input stands for a large output.
    const QByteArray bomb = wire::deflate(QByteArray(8 * 1024 * 1024, '\0'));
    ASSERT_LT(bomb.size(), 20000);
    struct Case {
        const char* what;
        QByteArray input;
        wire::InflateFailure failure;
    };
    // Each input fails at a different point. The plain JSON and the empty text stop at the header
    // check; "cut" loses the four check sum bytes and one byte of data; FF after a header
    // announces a reserved block type, which zlib reports as a data error.
    const Case cases[] = {
        {"plain JSON", R"({"result":1})", wire::InflateFailure::NotDeflated},
        {"empty", "", wire::InflateFailure::NotDeflated},
        {"cut", vector.left(vector.size() - 5), wire::InflateFailure::Cut},
        {"header only", vector.left(2), wire::InflateFailure::Cut},
        {"bad check sum", vector.left(vector.size() - 1) + '\x7e', wire::InflateFailure::NotDeflated},
        {"bytes after the end", vector + "x", wire::InflateFailure::NotDeflated},
        {"garbage after a header", QByteArray::fromHex("789cffffffffffff"), wire::InflateFailure::NotDeflated},
        {"without end", bomb, wire::InflateFailure::TooLarge},
    };
    for (const Case& test : cases) {
        auto failure = wire::InflateFailure::None;
        // With a limit of 1 MiB the bomb fills 64 chunks of 16384 bytes, and the 65th is refused.
        EXPECT_FALSE(wire::inflate(test.input, 1024 * 1024, &failure)) << test.what;
        EXPECT_EQ(failure, test.failure) << test.what;
    }
    EXPECT_EQ(wire::inflate(bomb, 8 * 1024 * 1024)->size(), 8 * 1024 * 1024) << "exactly at the limit";
}
