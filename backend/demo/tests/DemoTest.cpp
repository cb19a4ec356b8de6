/*
 * Checks the demo media end to end: ffprobe reads the clips, replays and lives, Qt decodes the
 * pictures and minizip lists the packs. The fixture starts a stream service over a temporary
 * folder and prepares the media there before each test, by copying from a stock or, in the derived
 * fixture, by generating it. The tests then compare what lies on disk or is served with what the
 * catalogue promises. The helpers turn a failure into an empty result, so callers compare with
 * expected contents or check for emptiness.
 */
#include "backend/demo/DemoLives.h"
#include "backend/demo/DemoMedia.h"
#include "backend/streams/StreamService.h"

#include "platform/Clock.h"
#include "tests/support/BackendProcess.h"
#include "tests/support/Waiting.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>
#include <unzip.h>

using namespace backend;
using namespace backend::demo;
using namespace std::chrono_literals;

namespace {

/// What ffprobe finds at an address, "codec profile WxH" for each stream; the event loop runs meanwhile.
QStringList probe(const QString& address) {
    QProcess ffprobe;
    // The read timeout is in microseconds, so 10 seconds; a stalled address thus makes ffprobe
    // give up well within the 30 seconds waited below.
    ffprobe.start("ffprobe", {"-v", "error", "-rw_timeout", "10000000", "-show_entries",
                              "stream=codec_name,profile,width,height", "-of", "json", address});
    // Waiting must not block the event loop, because the stream service being probed lives in this
    // same process. A timeout or a non-zero exit gives an empty list, which lets a caller simply
    // probe again.
    if (!waitUntil([&] { return ffprobe.state() == QProcess::NotRunning; }, 30s) || ffprobe.exitCode() != 0)
        return {};
    QStringList streams;
    for (const auto entry : QJsonDocument::fromJson(ffprobe.readAllStandardOutput())["streams"].toArray()) {
        const QJsonObject stream = entry.toObject();
        QString text = stream["codec_name"].toString() + " " + stream["profile"].toString();
        if (stream.contains("width"))
            text += QStringLiteral(" %1x%2").arg(stream["width"].toInt()).arg(stream["height"].toInt());
        streams << text;
    }
    // Sorted so that the order of the streams in the container does not matter: "aac LC" comes
    // before "h264 Main 368x640".
    streams.sort();
    return streams;
}

QStringList zipEntries(const QString& path) {
    QStringList names;
    unzFile archive = unzOpen64(QFile::encodeName(path).constData());
    if (!archive)
        return names;
    // Follows the archive's own order, so the first and last names show the order in which the
    // frames were written.
    for (int at = unzGoToFirstFile(archive); at == UNZ_OK; at = unzGoToNextFile(archive)) {
        char name[256];
        unz_file_info64 info;
        unzGetCurrentFileInfo64(archive, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        names << QString::fromUtf8(name);
    }
    unzClose(archive);
    return names;
}

/// A backend's demo media over a fresh data folder, copied from the build's stock unless the test makes its own.
class DemoTest : public testing::Test {
protected:
    // The members are initialised in the order of their declaration, so streams, over the
    // temporary folder, exists by the time media takes its reference.
    explicit DemoTest(QString stock = demoMediaStock()) : media(streams, std::move(stock)) {}

    void SetUp() override {
        ASSERT_TRUE(streams.start()) << streams.error().toStdString();
        // The ids go to the first two viewers of the catalogue, in order;
        // makesReplaysWithTheirEvents looks for 101 in a comment.
        ASSERT_TRUE(media.prepare({101, 102})) << media.error().toStdString();
    }

    Clock clock{Clock::Mode::RealTime};
    QTemporaryDir data;
    StreamService streams{{.dataFolder = data.path()}};
    DemoMedia media;
    const DemoCatalogue catalogue = media.catalogue();
};

class FreshDemoTest : public DemoTest {
protected:
    // Gives no stock, so that SetUp() runs the encoding and drawing that a copy from the stock
    // would bypass.
    FreshDemoTest() : DemoTest(QString()) {}
};

// A file that cannot be opened reads as empty, just like an empty one, so callers check for
// emptiness separately.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The demo's media is all there after the first start, of the kinds the client plays and shows, and a second start
// makes nothing again.
TEST_F(FreshDemoTest, generatesItsMediaOnce) {
    std::set<QString> sizes;
    for (const DemoClip& clip : catalogue.lives) {
        const QString size = QStringLiteral("%1x%2").arg(clip.width).arg(clip.height);
        sizes.insert(size);
        EXPECT_EQ(probe(clip.file), (QStringList{"aac LC", "h264 Main " + size})) << clip.name.toStdString();
        EXPECT_EQ(QImage(streams.filesFolder() + "/" + clip.cover).size(), QSize(clip.width, clip.height));
    }
    // A set, so that many clips of one size count once: the catalogue must have both portrait and
    // landscape lives, and no other size.
    EXPECT_EQ(sizes, (std::set<QString>{"368x640", "640x368"}));
    for (const QStringList& pictures : {catalogue.avatars, catalogue.banners, catalogue.photos})
        for (const QString& picture : pictures)
            EXPECT_FALSE(QImage(streams.filesFolder() + "/" + picture).isNull()) << picture.toStdString();

    // Every animation the client plays has a gift, and every pack holds only its numbered frames.
    std::set<std::pair<int, int>> kinds;
    for (const DemoGift& gift : catalogue.gifts) {
        kinds.insert({gift.animationtype, gift.childtype});
        EXPECT_FALSE(QImage(streams.filesFolder() + "/" + gift.cover).isNull());
        if (gift.pack.isEmpty())
            continue;
        const QStringList frames = zipEntries(streams.filesFolder() + "/" + gift.pack);
        // Has to be an assertion that ends the test, since first() and last() below need a list
        // that is not empty.
        ASSERT_EQ(frames.size(), 20) << gift.pack.toStdString();
        EXPECT_EQ(frames.first(), "00.png");
        EXPECT_EQ(frames.last(), "19.png");
        // The base name is all that precedes the last dot: "a.zip" gives "a" and passes, while
        // "a.b.zip" gives "a.b" and fails.
        EXPECT_FALSE(QFileInfo(gift.pack).completeBaseName().contains('.'));
    }
    for (const auto& kind : {std::pair{1, 0}, {2, 1}, {2, 0}, {3, 0}, {4, 0}, {6, 0}})
        EXPECT_TRUE(kinds.contains(kind)) << kind.first << "/" << kind.second;

    const QFileInfo clip(catalogue.lives[0].file);
    // Taken before the second prepare(), which works on the same data folder; encoding the clip
    // again would change the time.
    const QDateTime made = clip.lastModified();
    DemoMedia again(streams);
    ASSERT_TRUE(again.prepare());
    EXPECT_EQ(QFileInfo(clip.filePath()).lastModified(), made);
}

// A backend given the build's stock has the very clips, pictures, packs and replays that the stock holds.
TEST_F(DemoTest, copiesWhatTheStockHolds) {
    const QString stock = demoMediaStock();
    ASSERT_FALSE(stock.isEmpty()) << "the build made no demo media";
    // Paths relative to the data folder, which serve for the stock as well because it is laid out
    // the same way.
    QStringList files;
    for (const DemoClip& clip : catalogue.lives)
        files << QDir(data.path()).relativeFilePath(clip.file);
    for (const DemoGift& gift : catalogue.gifts)
        files << "files/" + gift.cover << (gift.pack.isEmpty() ? QString() : "files/" + gift.pack);
    files << "files/" + catalogue.avatars[0] << "files/" + catalogue.topics[0].reward;
    for (const DemoReplay& replay : catalogue.replays)
        files << "streams/replays/" + replay.scid + ".m3u8"
              << "streams/replays/" + replay.scid + "/000.ts";
    // Gifts without a pack have put empty strings in the list; joined to a folder they would name
    // the folder itself, which has no contents to read.
    files.removeAll(QString());
    for (const QString& file : files) {
        const QByteArray copied = contents(data.path() + "/" + file);
        // Needed beside the comparison, because a file absent from both folders would read as
        // empty twice and so compare equal.
        EXPECT_FALSE(copied.isEmpty()) << file.toStdString();
        EXPECT_EQ(copied, contents(stock + "/" + file)) << file.toStdString();
    }
}

// The demo replays play as HLS, and their comments come in sorted windows with the viewers' member ids.
TEST_F(DemoTest, makesReplaysWithTheirEvents) {
    for (const DemoReplay& replay : catalogue.replays) {
        const QString m3u8url = streams.addressesFor(replay.scid).m3u8url;
        ASSERT_FALSE(m3u8url.isEmpty()) << replay.scid.toStdString();
        // One audio and one video stream.
        EXPECT_EQ(probe(m3u8url).size(), 2);
        // A replay plays its 8-second clip 5 times, about 40 seconds, so the limit leaves room for
        // rounding but not for two lost loops.
        EXPECT_GT(streams.replaySeconds(replay.scid), 30);
    }
    const QJsonArray window = streams.eventWindow(catalogue.replays[0].scid, 0);
    // Guards the fixed indexes below and leaves at least two pairs for the order check.
    ASSERT_GE(window.size(), 3);
    EXPECT_EQ(window[0].toObject()["type"].toInt(), 3);
    const QJsonObject comment = window[1].toObject();
    EXPECT_EQ(comment["memberid"].toString(), "101");
    // The catalogue holds a path below the files folder, whereas the event must carry a full
    // address that the client can fetch.
    EXPECT_TRUE(comment["avatar"].toString().startsWith("http://127.0.0.1:"));
    // Neighbours may share a timestamp; only a step backwards fails.
    for (int i = 1; i < window.size(); ++i)
        EXPECT_LE(window[i - 1].toObject()["ts"].toInteger(), window[i].toObject()["ts"].toInteger());
}

// A demo live loops its clip into the relay, readable over RTMP, HTTP-FLV and HLS, and goes when stopped.
TEST_F(DemoTest, streamsADemoLive) {
    DemoLives lives(streams);
    const DemoClip& clip = catalogue.lives[0];
    // The stream name is the caller's choice, and the addresses below are asked for under that
    // same name.
    lives.start("demo-7", clip.file);
    const auto addresses = streams.addressesFor("demo-7", StreamService::Kind::Demo);
    const QStringList expected{"aac LC", "h264 Main 368x640"};
    // Publishing takes a while to become readable, and until then probe() gives an empty list, so
    // it is repeated until both streams show.
    ASSERT_TRUE(waitUntil([&] { return probe(addresses.rtmpPlayUrl) == expected; }, 30s));
    EXPECT_EQ(probe(addresses.playurl), expected);
    // Asked for by name alone, without the demo kind, the address must lead to the same live.
    EXPECT_EQ(probe(streams.addressesFor("demo-7").playurl), expected);
    // HLS becomes readable later than the other two, once its playlist has been written, so the
    // file is awaited before the address is probed.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(data.path() + "/streams/hls/demo/demo-7.m3u8"); }, 30s));
    EXPECT_EQ(probe(addresses.hlsUrl), expected);
    EXPECT_TRUE(lives.isPublishing("demo-7"));
    lives.stop();
    // Checked without waiting: stop() must have taken effect by the time it returns.
    EXPECT_FALSE(lives.isPublishing("demo-7"));
}
