#include "backend/streams/HlsSweeper.h"

#include "platform/Clock.h"
#include "tests/support/Waiting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace backend;
using namespace std::chrono_literals;

namespace {

void write(const QString& path, const QByteArray& bytes = "fragment") {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

/// A playlist of the stream listing fragments first..last, as the relay writes it.
void writePlaylist(const QString& folder, const QString& stream, int first, int last) {
    QByteArray text = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-MEDIA-SEQUENCE:" + QByteArray::number(first) + "\n";
    for (int n = first; n <= last; ++n)
        text += "#EXTINF:1.000,\n" + stream.toUtf8() + "-" + QByteArray::number(n) + ".ts\n";
    write(folder + "/" + stream + ".m3u8", text);
}

QStringList files(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::Files);
    names.sort();
    return names;
}

} // namespace

// A stream that goes on and on keeps only what its playlist lists, plus what left it within the grace time; the
// fragment being written, other folders' files and what is not a fragment stay.
TEST(HlsSweeper, deletesFragmentsThatLeftThePlaylistOnceTheGraceIsOver) {
    Clock clock(Clock::Mode::Manual);
    QTemporaryDir data;
    const QString demo = data.filePath("hls/demo");
    const QString live = data.filePath("hls/live");
    const QString records = data.filePath("records");
    for (const QString& folder : {demo, live, records})
        QDir().mkpath(folder);
    write(records + "/old-0.ts");
    write(demo + "/notes.txt");
    for (int n = 0; n <= 5; ++n)
        write(demo + QStringLiteral("/rain-%1.ts").arg(n));
    writePlaylist(demo, "rain", 0, 4); // 5 is being written
    write(live + "/gone-7.ts");        // a live whose playlist went

    HlsSweeper sweeper({demo, live}, 20s);
    sweeper.start();
    clock.advance(HlsSweeper::kInterval);
    EXPECT_EQ(files(demo).size(), 8U) << "nothing goes before the grace";

    // The stream moves on: 0 to 2 leave the playlist, and 5, no longer being written, enters it.
    writePlaylist(demo, "rain", 3, 5);
    clock.advance(HlsSweeper::kInterval);
    EXPECT_EQ(files(demo).size(), 8U);
    clock.advance(20s);
    EXPECT_EQ(files(demo), (QStringList{"notes.txt", "rain-3.ts", "rain-4.ts", "rain-5.ts", "rain.m3u8"}));
    EXPECT_TRUE(files(live).isEmpty()) << "a fragment no playlist lists goes too";
    EXPECT_EQ(files(records), QStringList{"old-0.ts"});

    // A fragment that comes back into a playlist (a stream published again) starts its grace afresh.
    write(demo + "/rain-6.ts");
    writePlaylist(demo, "rain", 4, 6);
    clock.advance(HlsSweeper::kInterval);
    writePlaylist(demo, "rain", 3, 6);
    clock.advance(HlsSweeper::kInterval);
    writePlaylist(demo, "rain", 6, 6);
    clock.advance(HlsSweeper::kInterval);
    EXPECT_TRUE(QFile::exists(demo + "/rain-3.ts"));
    clock.advance(20s);
    EXPECT_EQ(files(demo), (QStringList{"notes.txt", "rain-6.ts", "rain.m3u8"}));

    sweeper.stop();
    writePlaylist(demo, "rain", 7, 7);
    clock.advance(60s);
    EXPECT_TRUE(QFile::exists(demo + "/rain-6.ts")) << "a stopped sweeper deletes nothing";
}
