/*
 * Checks how effect files are read: plain text passes through, scrambled text is restored, and
 * unreadable input gives no value. Some tests call the decoder on bytes in memory, others go
 * through a file in a temporary folder, and the last runs the command-line tool.
 */
#include "video_engine/effects/QNTVBDecoder.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The file closes when the function returns, so its bytes are written out before the caller reads
// the path.
QString write(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes) {
    QFile file(folder.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
}

} // namespace

TEST(EffectFiles, readsPlainAndScrambledTexts) {
    QTemporaryDir folder;
    // The comment holds characters of several bytes, so the text also tests UTF-8.
    const QByteArray shader = "varying highp vec2 texCoord; // 澄屿\nvoid main() {}\n";
    EXPECT_EQ(QNTVBDecoder::decodeShaderStringAtPath(write(folder, "plain.fsh", shader)), QString::fromUtf8(shader));
    // Every length around the four-byte groups, with and without padding.
    for (int length = 0; length <= 9; ++length) {
        for (int padding : {0, 1, 3, 7}) {
            const QByteArray text = shader.left(length);
            const QByteArray scrambled = QNTVBDecoder::scramble(text, padding, 17U + length);
            EXPECT_EQ(QNTVBDecoder::decode(scrambled), text) << length << " " << padding;
        }
    }
    EXPECT_EQ(QNTVBDecoder::decodeShaderStringAtPath(write(folder, "s.fsh", QNTVBDecoder::scramble(shader, 5, 3))),
              QString::fromUtf8(shader));
}

TEST(EffectFiles, refusesWhatItCannotRead) {
    QTemporaryDir folder;
    EXPECT_FALSE(QNTVBDecoder::decodeShaderStringAtPath(folder.filePath("missing.fsh")));
    EXPECT_FALSE(QNTVBDecoder::decodeShaderStringAtPath(write(folder, "empty.fsh", {})));
    // A lone 0xe9 at the end is not valid UTF-8, so the file is refused.
    EXPECT_FALSE(QNTVBDecoder::decodeShaderStringAtPath(write(folder, "latin1.fsh", "caf\xe9")));
    // A header that claims more padding than the file holds gives nothing rather than a read past the end.
    QByteArray padded = QNTVBDecoder::scramble("abc", 2, 9);
    padded[11] = static_cast<char>(padded[11] ^ 0x40);
    EXPECT_FALSE(QNTVBDecoder::decode(padded));
}

TEST(EffectFiles, shortFilesAreTextAndTextsEndAtAZero) {
    EXPECT_EQ(QNTVBDecoder::decode("short"), QByteArray("short"));
    // Eleven bytes whose first eight would pass the test are still too short to be scrambled.
    const QByteArray header = QNTVBDecoder::scramble("", 0, 5).left(11);
    // Taken as plain text, the bytes still end at their first zero, if there is one.
    EXPECT_EQ(QNTVBDecoder::decode(header)->size(), header.indexOf('\0') < 0 ? 11 : header.indexOf('\0'));
    // The length 5 is given because a bare literal would stop at the zero. The cut comes after
    // unscrambling.
    EXPECT_EQ(QNTVBDecoder::decode(QNTVBDecoder::scramble(QByteArray("ab\0cd", 5), 0, 1)), QByteArray("ab"));
    EXPECT_EQ(QNTVBDecoder::decode(QByteArray("ab\0cd", 5)), QByteArray("ab"));
}

TEST(EffectFiles, theScramblingToolWritesWhatTheEngineReads) {
    QTemporaryDir folder;
    const QByteArray theme = R"({"effects": [{"require": "gaussianBlur", "blurRadius": "3.0"}]})";
    const QString in = write(folder, "theme.json", theme);
    const QString out = folder.filePath("theme.json.scrambled");
    const QString tool = QCoreApplication::applicationDirPath() + QStringLiteral("/effect-scramble");
    // The tool must have been built beside the test program.
    ASSERT_EQ(QProcess::execute(tool, {in, out, QStringLiteral("--padding"), QStringLiteral("6")}), 0);
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // A tool that merely copied the file would pass the next check, since plain text is readable
    // too.
    EXPECT_NE(written.readAll(), theme);
    EXPECT_EQ(QNTVBDecoder::decodeShaderStringAtPath(out), QString::fromUtf8(theme));
}
