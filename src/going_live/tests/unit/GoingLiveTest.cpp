/*
 * Takes a live through its whole course against the real backend: made by the client, given a
 * cover, broadcast, watched, finished and turned into a replay. What viewers get is judged from
 * outside, by running ffprobe and ffmpeg on the play address and looking at one decoded picture. A
 * second test covers the order in which publish addresses are handed out.
 */
#include "api/ZRLiveIPManager.h"
#include "going_live/broadcast/Broadcast.h"
#include "going_live/tests/AnchorBackend.h"
#include "platform/ThreadReaper.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

using namespace std::chrono_literals;

namespace {

struct Probe {
    int width = 0;
    int height = 0;
    QImage picture;
};

/// The stream's picture size and one decoded picture, as another client sees it.
Probe probe(const QString& url, const QString& folder) {
    QProcess ffprobe;
    // ffmpeg's tools count rw_timeout in microseconds, so a silent stream is given up after ten
    // seconds, within the 30 allowed for the process. Polling through waitUntil keeps events
    // running, which QProcess needs to notice the exit.
    ffprobe.start("ffprobe", {"-v", "error", "-rw_timeout", "10000000", "-select_streams", "v", "-show_streams", "-of",
                              "json", url});
    if (!waitUntil([&] { return ffprobe.state() == QProcess::NotRunning; }, 30s))
        return {};
    const QJsonObject stream =
        QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object()["streams"].toArray().at(0).toObject();
    // A reply without a video stream gives a size of 0 by 0, since Qt's JSON lookups yield
    // undefined values where a key or an element is absent. A picture that was not written stays
    // null.
    Probe probed{stream["width"].toInt(), stream["height"].toInt(), {}};
    const QString picture = folder + "/seen.png";
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-rw_timeout", "10000000", "-i", url, "-frames:v", "1", "-y", picture});
    if (waitUntil([&] { return ffmpeg.state() == QProcess::NotRunning; }, 30s))
        probed.picture = QImage(picture);
    return probed;
}

class GoingLiveTest : public AnchorBackend {
public:
    // Runs before the base destructors, so the workers are joined while the client and the backend
    // still stand.
    ~GoingLiveTest() override { ThreadReaper::shared().joinAll(); }
};

TEST_F(GoingLiveTest, TheAnchorsCameraReachesViewersWithTheLogoAndTheDateAndEndsAsAReplay) {
    const std::optional<ZRLiveModel> live = answer<ZRLiveModel>([&](const auto& callbacks) {
        client->createLiveWithTitle("看海 #海边日落# ", "来看我啊", std::nullopt, QString("杭州"), callbacks);
    });
    ASSERT_TRUE(live);
    EXPECT_EQ(live->topic, "海边日落") << "the topic travels in the title";
    EXPECT_EQ(live->address, "杭州");
    ASSERT_FALSE(live->rtmpurl.isEmpty());
    const std::optional<ZRCovers> covers = answer<ZRCovers>([&](const auto& callbacks) {
        client->editLiveVideoStartInfoWithScid(live->scid, ZRLiveLoginUser::loginUser()->avatar, callbacks);
    });
    ASSERT_TRUE(covers);
    EXPECT_FALSE(covers->b.isEmpty());

    // makePublisher is left at its default: no recording port here, the stream has to reach the
    // server for the probe to see it.
    Broadcast broadcast(*live, false, {.resourceFolder = BEAUTY_RESOURCE_FOLDER});
    QSignalSpy started(&broadcast, &Broadcast::publishingStarted);
    QSignalSpy failed(&broadcast, &Broadcast::failed);
    broadcast.initSender();
    // Either signal ends the wait, so a failure is reported with its text at once and not after 30
    // seconds.
    ASSERT_TRUE(waitUntil([&] { return !started.isEmpty() || !failed.isEmpty(); }, 30s));
    ASSERT_TRUE(failed.isEmpty()) << failed[0][0].toString().toStdString();

    const Probe seen = probe(live->playurl, folder.path());
    EXPECT_EQ(seen.width, 368);
    EXPECT_EQ(seen.height, 640);
    ASSERT_FALSE(seen.picture.isNull());
    // The logo's orange disc at the right, clear of the room's controls at the top, and under it the date's white
    // strokes, 100 pixels down.
    const QColor disc = seen.picture.pixelColor(269, 78);
    EXPECT_GT(disc.red(), 200);
    EXPECT_LT(disc.blue(), 140);
    // Counts near-white pixels in a box of 73 by 14. The strokes are thin, so more than 10 of its
    // 1022 pixels will do.
    int white = 0;
    for (int y = 100; y < 114; ++y)
        for (int x = 280; x < 353; ++x)
            white += qGray(seen.picture.pixel(x, y)) > 225;
    EXPECT_GT(white, 10);

    broadcast.cleanPublish();
    EXPECT_TRUE(answer<Done>([&](const auto& callbacks) { client->finishLiveWithScid(live->scid, callbacks); }));
    // The replay's address turns up on the record some time after the finish, so the record is
    // asked again until it does. An empty answer is read as a blank record.
    ASSERT_TRUE(waitUntil([&] { return !liveRecord(live->scid).value_or(ZRLiveModel{}).m3u8url.isEmpty(); }, 30s));
    EXPECT_TRUE(liveRecord(live->scid)->isReplay());
}

TEST_F(GoingLiveTest, PublishAddressesComeInTurnTheLivesOwnLast) {
    const std::optional<ZRLiveModel> live = answer<ZRLiveModel>([&](const auto& callbacks) {
        client->createLiveWithTitle("轮换", "来看我啊", std::nullopt, std::nullopt, callbacks);
    });
    ASSERT_TRUE(live);
    ZRLiveIPManager addresses(*live);
    QStringList given;
    const auto next = [&] {
        const qsizetype before = given.size();
        addresses.getChinaNetCenterRtmpWithBlock([&](const QString& address) { given << address; });
        EXPECT_TRUE(waitUntil([&] { return given.size() > before; }));
    };
    next();
    const qsizetype count = addresses.addresses().size();
    ASSERT_GE(count, 2) << "the scheduled hosts first, and the record's own";
    // One address is already given, so count more make count + 1: with two addresses, three are
    // given and the third equals the first.
    for (qsizetype i = 1; i <= count; ++i)
        next();
    EXPECT_EQ(given.mid(0, count), addresses.addresses());
    EXPECT_EQ(given[count - 1], live->rtmpurl);
    EXPECT_EQ(given[count], given[0]) << "round again";
    for (const QString& address : given)
        EXPECT_TRUE(address.endsWith("/" + live->scid)) << address.toStdString();

    // The first address was the last one given, so the next in turn would be the second; getting
    // the first again shows that the round was restarted.
    addresses.reGetChinaNetCenterRtmpWithBlock([&](const QString& address) { given << address; });
    ASSERT_TRUE(waitUntil([&] { return given.size() == count + 2; }));
    EXPECT_EQ(given.last(), given[0]);
}

} // namespace
