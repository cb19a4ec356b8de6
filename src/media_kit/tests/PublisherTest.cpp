#include "media_kit/codec/H264Encoder.h"
#include "media_kit/publisher/LivePublisher.h"
#include "media_kit/publisher/PublisherEvents.h"
#include "media_kit/tests/StreamFeeds.h"
#include "platform/ThreadReaper.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/RtmpRelay.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;

namespace {

/// Keeps what the publisher reports, for the test thread.
class Recorder : public LivePublisherDelegate {
public:
    void onEventCallback(int code, const QString&) override {
        std::lock_guard lock(mutex_);
        events_.push_back(code);
    }
    // The pixels are not kept, only their measurements, so nothing here depends on how long the
    // buffer stays valid. Each picture overwrites the size of the one before.
    void onRawVideoData(std::uint8_t*, int size, int width, int height, bool front) override {
        std::lock_guard lock(mutex_);
        pictureSize_ = QSize(width, height);
        pictureBytes_ = size;
        front_ = front;
        ++pictures_;
    }
    void onRawAudioData(const std::int16_t*, int, int, int) override {}

    // Returns a copy, so a caller can walk the list while further events come in.
    std::vector<int> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }
    int count(PublisherEvent event) const {
        // Goes through events() without locking first: the mutex is not recursive, and taking it
        // here as well would deadlock.
        const auto all = events();
        return static_cast<int>(std::count(all.begin(), all.end(), static_cast<int>(event)));
    }
    bool saw(PublisherEvent event) const { return count(event) > 0; }
    QSize pictureSize() const {
        std::lock_guard lock(mutex_);
        return pictureSize_;
    }
    int pictureBytes() const {
        std::lock_guard lock(mutex_);
        return pictureBytes_;
    }
    int pictures() const {
        std::lock_guard lock(mutex_);
        return pictures_;
    }

private:
    // Guards every field below. It is mutable because the const readers have to lock it too.
    mutable std::mutex mutex_;
    std::vector<int> events_;
    QSize pictureSize_;
    int pictureBytes_ = 0;
    bool front_ = false;
    int pictures_ = 0;
};

// A program that could not be started or overran its limit leaves exitCode at -1 and both outputs
// empty.
struct ProcessResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

ProcessResult run(const QString& program, const QStringList& arguments, std::chrono::milliseconds limit = 30s) {
    QProcess process;
    process.start(program, arguments);
    ProcessResult result;
    if (!process.waitForFinished(static_cast<int>(limit.count()))) {
        process.kill();
        // Waits for the killed child to be gone before the QProcess leaves scope.
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

/// A picture whose left half is red and right half blue, upright in portrait, as a file for the camera.
QString makeSceneFile(const QString& folder) {
    QString file = folder + "/scene.mp4";
    // Two seconds at 25 pictures a second. The box starts at x = 240, the middle of 480, so the
    // order of the two colours shows whether a picture has been mirrored.
    run("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "color=c=red:s=480x640:r=25:d=2", "-vf",
                   "drawbox=x=240:y=0:w=240:h=640:color=blue:t=fill", "-c:v", "mpeg4", "-q:v", "2", "-y", file});
    return file;
}

QString makeWaterMark(const QString& folder) {
    // The comma, brackets, quotes, semicolon and space have a meaning in FFmpeg filter
    // descriptions or on command lines. The mark appears in the stream only if the path reaches
    // its reader intact.
    QString file = folder + "/mark, [with] 'odd';name.png";
    QImage mark(32, 32, QImage::Format_ARGB32);
    // Green occurs in neither half of the scene, so a green pixel can come only from the mark.
    mark.fill(QColor(0, 255, 0));
    mark.save(file);
    return file;
}

class PublisherTest : public PlatformTest {
public:
    // The sockets and the ffmpeg processes run by the wall clock, so the platform's clock has to
    // as well.
    PublisherTest() : PlatformTest(Clock::Mode::RealTime) {
        platform.captureDevices.cameraFile = makeSceneFile(folder.path());
        platform.captureDevices.standInLargest = QSize(640, 480);
    }

    ~PublisherTest() override {
        // The publisher goes first and its threads are joined next, all before the members are
        // destroyed. A late callback would otherwise reach a recorder that no longer exists.
        publisher.reset();
        ThreadReaper::shared().joinAll();
    }

    /// The settings the going-live screens use.
    void makePublisher() {
        publisher = std::make_unique<LivePublisher>();
        publisher->setLivePublisherDelegate(&recorder);
        publisher->setAudioParamBitrate(32000, 1);
        // The size is given lying down; the stream comes out upright, 368 wide and 640 high.
        publisher->setVideoParamWidth(640, 368, 25, 25, 800000, 1);
        publisher->setDenoiseEnable(true);
    }

    // Camera 1 is the front one, whose picture is mirrored, and 0 the back one. A failed assertion
    // leaves only this helper, not the calling test. Some tests call it again while the preview is
    // still on, so startPreview() has to answer 0 then too.
    void startPublishing(const QString& url, int camId = 1) {
        ASSERT_EQ(publisher->startPreview(nullptr, 1, camId), 0);
        ASSERT_EQ(publisher->startPublish(url), 0);
    }

    // Counts from the start of the test, as the recorder is never cleared. To see a second
    // StartPublish, ask for times = 2; with 1 the first would satisfy the wait at once.
    bool waitForEvent(PublisherEvent event, int times = 1, std::chrono::milliseconds limit = 20s) {
        return waitUntil([&] { return recorder.count(event) >= times; }, limit);
    }

    /// Ends the run and waits until its thread has wound down.
    void stopAndWait() {
        // Taken before the stop, so that the end of an earlier run is not mistaken for this one.
        // In a test's third run it is 2, and the wait is for the third PublishOver.
        const int over = recorder.count(PublisherEvent::PublishOver);
        publisher->stopPublish();
        EXPECT_TRUE(waitForEvent(PublisherEvent::PublishOver, over + 1));
        ThreadReaper::shared().joinAll();
    }

    QJsonObject probe(const QString& url) {
        // If the probe fails, the result is an empty object. Its fields then read as empty strings
        // and zeros, which the callers' comparisons do not accept.
        const ProcessResult probed = run("ffprobe", {"-v", "error", "-show_streams", "-of", "json", url});
        return QJsonDocument::fromJson(probed.out).object();
    }

    /// The steps between the stamps of the stream's first pictures, in milliseconds, smallest first.
    static std::vector<int> pictureSteps(const QString& url) {
        // Stops after 50 packets, which give at most 49 steps; a live stream has no end of its own
        // to stop at. RTMP counts in milliseconds, so the printed stamps need no conversion.
        const ProcessResult probed = run("ffprobe", {"-v", "error", "-select_streams", "v", "-read_intervals", "%+#50",
                                                     "-show_entries", "packet=pts", "-of", "csv=p=0", url});
        std::vector<int> stamps;
        for (const QByteArray& line : probed.out.split('\n'))
            if (!line.trimmed().isEmpty())
                stamps.push_back(line.trimmed().toInt());
        std::vector<int> steps;
        for (std::size_t i = 1; i < stamps.size(); ++i)
            steps.push_back(stamps[i] - stamps[i - 1]);
        // Sorting makes the element at size / 2 the median, but the steps no longer tell which
        // picture they belong to.
        std::sort(steps.begin(), steps.end());
        return steps;
    }

    // Gives the first stream of the type, or an empty object if there is none, which is how the
    // sound-only test recognises a missing picture.
    static QJsonObject stream(const QJsonObject& probed, const QString& type) {
        for (const QJsonValue value : probed["streams"].toArray())
            if (value["codec_type"].toString() == type)
                return value.toObject();
        return {};
    }

    /// Decodes a few seconds of the stream; the errors FFmpeg printed, and the last picture.
    std::pair<QByteArray, QImage> decode(const QString& url, int seconds = 3) {
        const QString picture = folder.filePath("last.png");
        // Without this, a decode that produced nothing would return the picture of an earlier
        // call.
        QFile::remove(picture);
        // There are two outputs. The first overwrites one PNG with each picture, so the last one
        // remains. The second decodes all streams and throws the result away, so that damage in
        // either sound or picture shows up among the errors.
        const ProcessResult decoded =
            run("ffmpeg", {"-v", "error", "-t", QString::number(seconds), "-i", url, "-map", "0:v", "-update", "1",
                           "-y", picture, "-map", "0",
                           // The stream's own millisecond times, not rounded to whole frames.
                           "-fps_mode", "passthrough", "-enc_time_base", "-1", "-f", "null", "-"});
        return {decoded.err, QImage(picture)};
    }

    RtmpRelay relay;
    Recorder recorder;
    std::unique_ptr<LivePublisher> publisher;
};

// The tests reach these by settings, not by name: Software is useHardCodec off, while the other
// two have it on, with system version 7 for MovieWriter.
enum class Encoder { Software, Session, MovieWriter };

class EachEncoder : public PublisherTest, public testing::WithParamInterface<Encoder> {};

TEST_P(EachEncoder, PublishesPortraitH264AndAacWithTheWaterMarkOnAMirroredPicture) {
    if (GetParam() == Encoder::MovieWriter)
        platform.device.systemVersion = 7;
    ASSERT_TRUE(relay.start()) << relay.error().toStdString();
    makePublisher();
    publisher->rtmpPublisher().settings.useHardCodec = GetParam() != Encoder::Software;
    publisher->setWaterMark(makeWaterMark(folder.path()), 64, 64, 20, 40);
    const QString url = relay.rtmpUrl("each");
    startPublishing(url);
    ASSERT_TRUE(waitForEvent(PublisherEvent::StartPublish)) << testing::PrintToString(recorder.events());

    const QJsonObject probed = probe(url);
    const QJsonObject video = stream(probed, "video");
    const QJsonObject audio = stream(probed, "audio");
    EXPECT_EQ(video["codec_name"].toString(), "h264");
    EXPECT_EQ(video["width"].toInt(), 368);
    EXPECT_EQ(video["height"].toInt(), 640);
    // The rate the stream declares, and the pace its stamps keep. Each picture is stamped when it reached the
    // encoder, so on a busy machine two late ones may lie a millisecond apart, and the reader's guess of the rate from
    // the smallest step then says 1000/1: the middle step is what shows the pace.
    EXPECT_EQ(video["avg_frame_rate"].toString(), "25/1");
    // At 25 pictures a second the step is 1000 / 25 = 40 ms. The median stays near that even when
    // some pictures come late and the next ones follow closely.
    const std::vector<int> steps = pictureSteps(url);
    ASSERT_GE(steps.size(), 20U);
    EXPECT_NEAR(steps[steps.size() / 2], 40, 4) << testing::PrintToString(steps);
    EXPECT_EQ(audio["codec_name"].toString(), "aac");
    EXPECT_EQ(audio["profile"].toString(), "LC") << "never HE-AAC";
    EXPECT_EQ(audio["sample_rate"].toString(), "44100");
    EXPECT_EQ(audio["channels"].toInt(), 1);

    const auto [errors, picture] = decode(url);
    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
    ASSERT_EQ(picture.size(), QSize(368, 640));
    // The mark is 64 x 64 with its corner at (20, 40), so it covers x 20 to 83 and y 40 to 103,
    // and this point lies inside. The other two points are below it, on either side of the middle
    // at x = 184.
    const QColor mark = picture.pixelColor(50, 70);
    const QColor left = picture.pixelColor(60, 400);
    const QColor right = picture.pixelColor(300, 400);
    // The limits are loose because scaling, colour conversion and lossy coding shift pure colours
    // a little.
    EXPECT_GT(mark.green(), 180) << "the watermark";
    EXPECT_LT(mark.red(), 80);
    EXPECT_GT(left.blue(), 180) << "the front camera's picture is mirrored";
    EXPECT_GT(right.red(), 180);
    stopAndWait();
    // Checked after the run has ended, so an error reported while it winds down counts too.
    EXPECT_FALSE(recorder.saw(PublisherEvent::SetUpError));
}

INSTANTIATE_TEST_SUITE_P(Publisher, EachEncoder,
                         testing::Values(Encoder::Software, Encoder::Session, Encoder::MovieWriter),
                         [](const testing::TestParamInfo<Encoder>& info) {
                             // Gives each case a readable name, where gtest would otherwise append
                             // the index.
                             switch (info.param) {
                             case Encoder::Software:
                                 return std::string("Software");
                             case Encoder::Session:
                                 return std::string("Session");
                             case Encoder::MovieWriter:
                                 return std::string("MovieWriter");
                             }
                             // Reached only by a value outside the enum; it gives every path a
                             // return.
                             return std::string();
                         });

TEST_P(EachEncoder, StampsEachPictureWithTheMomentItArrivedHoweverLongTheEncoderHoldsIt) {
    // This relay writes the stream to a file. A reader that joins a live stream may miss its
    // beginning, and here each stamp has to be matched with the picture it belongs to.
    RtmpRelay recording({.record = true});
    ASSERT_TRUE(recording.start()) << recording.error().toStdString();
    RtmpPublisher::globalInit();
    // Used directly, without LivePublisher and its camera, so that the test alone decides when
    // each picture arrives.
    RtmpPublisher publishing;
    PublishSettings& settings = publishing.settings;
    settings.captureWidth = settings.encodeWidth = 368;
    settings.captureHeight = settings.encodeHeight = 640;
    settings.videoFps = settings.videoGop = 25;
    settings.videoBitrate = 800000;
    settings.videoEnable = true;
    settings.useHardCodec = GetParam() != Encoder::Software;
    settings.systemVersion = GetParam() == Encoder::MovieWriter ? 7 : 10;
    // Shared, since a run that a failed check leaves behind winds down after the test.
    const auto started = std::make_shared<std::atomic<int>>(0);
    publishing.setSinks(nullptr, [started](int code, const char*) {
        if (code == static_cast<int>(PublisherEvent::StartPublish))
            ++*started;
    });
    ASSERT_EQ(publishing.startPublish(recording.rtmpUrl("paced").toStdString()), 0);
    ASSERT_TRUE(waitUntil([&] { return *started > 0; }));

    // Ten pictures at the stream's pace, a second with none, then ten more. The movie writer hands a picture's packet
    // over only once the next picture has begun, so a stamp taken as the packet leaves would put the tenth picture
    // after the pause. The pace is the wall clock's, which the publisher stamps by.
    // A busy machine may wake this thread late, so each stamp is held to the moment its picture was really handed
    // over rather than to the pace asked for.
    constexpr int kPictures = 20;
    // Four bytes a pixel: 368 x 640 x 4 = 942,080. The content stays the same throughout, since
    // only the timing is checked.
    const std::vector<std::uint8_t> picture(368 * 640 * 4, 0x80);
    std::vector<std::chrono::steady_clock::time_point> handed;
    auto due = std::chrono::steady_clock::now();
    for (int i = 0; i < kPictures; ++i) {
        // Added to the previous due time, not to the present, so one late wake does not push back
        // the rest. Pictures 1 to 10 are due 40 to 400 ms after the start, picture 11 at 1400 and
        // picture 20 at 1760.
        due += i == 10 ? 1000ms : 40ms;
        std::this_thread::sleep_until(due);
        // Read before the call, so time spent inside putVideoData() does not count towards the
        // picture's moment.
        handed.push_back(std::chrono::steady_clock::now());
        ASSERT_EQ(publishing.putVideoData(picture.data(), static_cast<int>(picture.size())), 0) << i;
    }
    publishing.stopPublish();
    publishing.waitUntilStopped();

    // The relay writes its recording out once the stream has ended.
    const QString file = recording.recordFolder() + "/paced.flv";
    std::vector<int> stamps;
    ASSERT_TRUE(waitUntil([&] {
        // FLV stamps are whole milliseconds, so the numbers can be compared with the clock's as
        // they are.
        const ProcessResult probed = run(
            "ffprobe", {"-v", "error", "-select_streams", "v", "-show_entries", "packet=dts", "-of", "csv=p=0", file});
        // The check repeats until the file is complete enough, and each attempt has to start from
        // an empty list.
        stamps.clear();
        for (const QByteArray& line : probed.out.split('\n'))
            if (!line.trimmed().isEmpty())
                stamps.push_back(line.trimmed().toInt());
        // The movie writer may end before its last held pictures leave; those after the pause show its place.
        return stamps.size() >= 12;
    })) << testing::PrintToString(stamps);
    // One packet for each picture at most; the loop below also relies on this when it uses a
    // stamp's index to look up handed.
    ASSERT_LE(stamps.size(), std::size_t{kPictures}) << testing::PrintToString(stamps);
    std::vector<int> gaps;
    std::vector<int> handedGaps;
    for (std::size_t i = 1; i < stamps.size(); ++i) {
        // Both lists get the step from picture i to picture i + 1, counted from 1, at index i - 1.
        // This pairing holds because only pictures at the end may be missing.
        gaps.push_back(stamps[i] - stamps[i - 1]);
        handedGaps.push_back(
            static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(handed[i] - handed[i - 1]).count()));
    }
    // 500 lies well between the two intended steps of 40 and 1000 ms.
    const auto pause = std::find_if(gaps.begin(), gaps.end(), [](int gap) { return gap > 500; });
    ASSERT_NE(pause, gaps.end()) << testing::PrintToString(stamps);
    // Index 9 is the step from picture 10 to picture 11. Had the tenth been stamped as its packet
    // left, the pause would stand at index 8.
    EXPECT_EQ(pause - gaps.begin(), 9) << "the pause follows the tenth picture: " << testing::PrintToString(stamps);
    // Whole milliseconds on both sides, and the stamp is read a moment after the clock here.
    for (std::size_t i = 0; i < gaps.size(); ++i)
        EXPECT_NEAR(gaps[i], handedGaps[i], 5) << "picture " << i + 1 << ": stamps " << testing::PrintToString(stamps)
                                               << ", handed over at gaps of " << testing::PrintToString(handedGaps);
}

TEST_F(PublisherTest, BackCameraIsNotMirroredAndAMissingWaterMarkPublishesWithout) {
    ASSERT_TRUE(relay.start());
    makePublisher();
    publisher->setWaterMark(folder.filePath("missing.png"), 64, 64, 20, 40);
    const QString url = relay.rtmpUrl("back");
    startPublishing(url, 0);
    ASSERT_TRUE(waitForEvent(PublisherEvent::StartPublish));
    const auto [errors, picture] = decode(url, 2);
    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
    // This is the point where the mark would be. It shows the red left half, so no mark was drawn
    // and the scene is not mirrored.
    EXPECT_GT(picture.pixelColor(50, 70).red(), 180);
    EXPECT_GT(picture.pixelColor(300, 400).blue(), 180);
    stopAndWait();
}

TEST_F(PublisherTest, ResumesWhenTheRelayComesBack) {
    ASSERT_TRUE(relay.start());
    makePublisher();
    const QString url = relay.rtmpUrl("resume");
    startPublishing(url);
    ASSERT_TRUE(waitForEvent(PublisherEvent::StartPublish));

    relay.stop();
    // Both events are awaited before the relay returns. If it came back sooner, the next attempt
    // might succeed and no refusal would be seen.
    ASSERT_TRUE(waitForEvent(PublisherEvent::NetworkDisconnect));
    ASSERT_TRUE(waitForEvent(PublisherEvent::NetStreamError)) << "a refused connection is reported";
    ASSERT_TRUE(relay.start());
    // No new startPublish() is called: the same run has to reconnect by itself. It is the second
    // StartPublish, as the first is already counted.
    ASSERT_TRUE(waitForEvent(PublisherEvent::StartPublish, 2));
    EXPECT_EQ(stream(probe(url), "video")["width"].toInt(), 368);
    stopAndWait();
}

TEST_F(PublisherTest, ANarrowUplinkDropsPicturesButKeepsDelayBoundedAndThePictureDecodable) {
    // Has to happen before the preview starts. The still, two-coloured scene would take too few
    // bits to fill even the narrow line.
    platform.captureDevices.cameraFile.clear();
    ASSERT_TRUE(relay.start());
    makePublisher();
    // A moving face, sent through half of what the encoder makes of it.
    publisher->rtmpPublisher().switches().throttleBytesPerSecond = 800000 / 8 / 2;
    const QString url = relay.rtmpUrl("narrow");
    startPublishing(url);
    ASSERT_TRUE(waitForEvent(PublisherEvent::StartPublish));
    // A reference to the live counters, not a copy, so each poll sees the present values. It stays
    // usable after the stop because the publisher lives until the fixture ends.
    const RtmpPublisher::Statistics& statistics = publisher->rtmpPublisher().statistics();
    ASSERT_TRUE(waitUntil([&] { return statistics.packetsDropped > 0; }, 40s));
    // Read only after the first drop, so a decode without errors shows that the remaining pictures
    // do not refer to dropped ones.
    const auto [errors, picture] = decode(url, 4);
    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
    EXPECT_EQ(picture.size(), QSize(368, 640));
    stopAndWait();
    // The drop window, and what arrives while the packet before the drop is sent; a queue that grew unchecked
    // would hold twenty seconds' worth by now.
    EXPECT_LE(statistics.mostVideoQueued, 25 * 3 * 2);
    EXPECT_GT(statistics.videoPacketsWritten, 0);
}

TEST_F(PublisherTest, WithoutACameraTheStreamCarriesSound) {
    // With no camera in the list the preview must still answer 0, as startPublishing() insists on
    // it.
    platform.captureDevices.standInCameras.clear();
    ASSERT_TRUE(relay.start());
    makePublisher();
    const QString url = relay.rtmpUrl("sound");
    startPublishing(url);
    ASSERT_TRUE(waitForEvent(PublisherEvent::StartPublish));
    // An AAC packet holds 1024 samples, about 23 ms at 44,100 a second, so more than 40 packets
    // mean nearly a second of sound.
    ASSERT_TRUE(waitUntil([&] { return publisher->rtmpPublisher().statistics().audioPacketsWritten > 40; }));
    const QJsonObject probed = probe(url);
    EXPECT_EQ(stream(probed, "audio")["codec_name"].toString(), "aac");
    EXPECT_TRUE(stream(probed, "video").isEmpty());
    stopAndWait();
}

TEST_F(PublisherTest, WithTheCameraOffTheStreamStaysOpenAndWithTheMicrophoneOffItCarriesSilence) {
    ASSERT_TRUE(relay.start());
    makePublisher();
    const QString url = relay.rtmpUrl("switches");
    startPublishing(url);
    ASSERT_TRUE(waitForEvent(PublisherEvent::StartPublish));
    const RtmpPublisher::Statistics& statistics = publisher->rtmpPublisher().statistics();
    // Shows that pictures were really flowing before the camera is switched off; otherwise the
    // unchanged count below would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return statistics.videoPacketsWritten > 10; }));

    publisher->setCamEnable(false);
    publisher->setMicEnable(false);
    // What the encoder held when the camera went off may still go out; then only sound does.
    ASSERT_TRUE(waitUntil([&] { return statistics.audioPacketsWritten > 40; }));
    const std::int64_t pictures = statistics.videoPacketsWritten;
    const std::int64_t sounds = statistics.audioPacketsWritten;
    // Another 40 sound packets take about 0.9 seconds, in which a running camera would have added
    // more than 20 pictures.
    ASSERT_TRUE(waitUntil([&] { return statistics.audioPacketsWritten > sounds + 40; }));
    EXPECT_EQ(statistics.videoPacketsWritten, pictures);
    // The filter logs its result at info level on the error output, hence the higher verbosity and
    // the look into err.
    const ProcessResult loudness =
        run("ffmpeg", {"-v", "info", "-t", "2", "-i", url, "-map", "0:a", "-af", "volumedetect", "-f", "null", "-"});
    // volumedetect prints -91 dB for 16-bit samples that are all zero, so this is digital silence
    // and not just a quiet room.
    EXPECT_TRUE(loudness.err.contains("max_volume: -91")) << "silence: " << loudness.err.right(300).toStdString();
    EXPECT_EQ(recorder.count(PublisherEvent::NetworkDisconnect), 0);
    stopAndWait();
}

TEST_F(PublisherTest, ServerSizesThatDoNotFitTheCameraAreCroppedOrScaled) {
    // Requests are lying down and results upright, so 600 x 400 becomes 400 x 600. Only 1280 x 720
    // exceeds the camera, and it ends at the same 368 x 640 as the 640 x 368 request.
    struct Case {
        int width, height;
        QSize expected;
    };
    // The stand-in camera offers at most 640 x 480.
    for (const Case& sizes : {Case{1280, 720, {368, 640}}, Case{600, 400, {400, 600}}, Case{500, 480, {480, 500}},
                              Case{640, 368, {368, 640}}}) {
        SCOPED_TRACE(sizes.width);
        // New for each size, so the picture count starts at zero. It is declared before the
        // publisher that reports to it and therefore outlives it.
        Recorder pictures;
        LivePublisher sizing;
        sizing.setLivePublisherDelegate(&pictures);
        sizing.setVideoParamWidth(sizes.width, sizes.height, 25, 25, 800000, 1);
        // The preview alone delivers the raw pictures; no relay or publishing is needed to measure
        // them.
        ASSERT_EQ(sizing.startPreview(nullptr, 1, 1), 0);
        ASSERT_TRUE(waitUntil([&] { return pictures.pictures() >= 2; }));
        sizing.stopPreview();
        EXPECT_EQ(pictures.pictureSize(), sizes.expected);
        EXPECT_EQ(pictures.pictureBytes(), sizes.expected.width() * sizes.expected.height() * 4);
    }
}

TEST_F(PublisherTest, OneRunAtATimeAndARestartHandsItTheAddress) {
    ASSERT_TRUE(relay.start());
    makePublisher();
    // Nothing listens on this port, so attempts are refused while the run itself stays alive.
    const QString nowhere = QStringLiteral("rtmp://127.0.0.1:%1/live/x").arg(freeTcpPort());
    startPublishing(nowhere);
    ASSERT_TRUE(waitForEvent(PublisherEvent::NetStreamError));
    // The -1 says that no new run was begun, yet the address is taken over. The StartPublish that
    // follows can come only from the relay, as the first address has no server.
    EXPECT_EQ(publisher->startPublish(relay.rtmpUrl("handed")), -1);
    ASSERT_TRUE(waitForEvent(PublisherEvent::StartPublish));
    // No run has ended so far, so the switch happened within the first one.
    EXPECT_EQ(recorder.count(PublisherEvent::PublishOver), 0);
    stopAndWait();
    EXPECT_EQ(recorder.count(PublisherEvent::PublishOver), 1);
}

TEST_F(PublisherTest, StopEndsTheRunInEveryStateAndTwiceDoesNoHarm) {
    makePublisher();
    // Without a run a stop does nothing. The count at the end shows that it does not report a
    // PublishOver either.
    publisher->stopPublish();
    publisher->stopPublish();

    // A server that takes the connection and never answers: the run waits inside the RTMP handshake.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    startPublishing(QStringLiteral("rtmp://127.0.0.1:%1/live/x").arg(silent.serverPort()));
    // Once the connection is pending, the client has connected and gets no reply, so the stop has
    // to break off a wait on the network.
    ASSERT_TRUE(waitUntil([&] { return silent.hasPendingConnections(); }));
    stopAndWait();

    // Waiting between attempts.
    startPublishing(QStringLiteral("rtmp://127.0.0.1:%1/live/x").arg(freeTcpPort()));
    ASSERT_TRUE(waitForEvent(PublisherEvent::NetStreamError));
    stopAndWait();

    // Publishing, with the camera stopped first so that the run waits on an empty queue.
    ASSERT_TRUE(relay.start());
    startPublishing(relay.rtmpUrl("stop"));
    ASSERT_TRUE(waitForEvent(PublisherEvent::StartPublish));
    publisher->stopPreview();
    stopAndWait();
    publisher->stopPublish();
    // One for each of the three runs; the three extra stops added none.
    EXPECT_EQ(recorder.count(PublisherEvent::PublishOver), 3);
}

TEST_F(PublisherTest, AConnectionThatFailsForAnyReasonIsReported) {
    // A server that hangs up at once: the failure matches no known text.
    QTcpServer rude;
    ASSERT_TRUE(rude.listen(QHostAddress::LocalHost, 0));
    // Every connection is cut, retries included. The loop empties the list of waiting sockets, and
    // abort() closes each without any reply.
    QObject::connect(&rude, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = rude.nextPendingConnection())
            socket->abort();
    });
    makePublisher();
    startPublishing(QStringLiteral("rtmp://127.0.0.1:%1/live/x").arg(rude.serverPort()));
    EXPECT_TRUE(waitForEvent(PublisherEvent::NetStreamError));
    stopAndWait();
}

TEST_F(PublisherTest, TunnelledRtmpReachesItsHttpServer) {
    ScriptedHttpServer tunnel(ScriptedHttpServer::Reply::NotFound);
    QString address = tunnel.url("live/x");
    // Only the scheme changes, so the request has to reach the server's own port and not a default
    // one.
    address.replace("http://", "rtmpt://");
    makePublisher();
    startPublishing(address);
    ASSERT_TRUE(waitUntil([&] { return !tunnel.requests().isEmpty(); }));
    // Opening a tunnel begins with this request. The server answers that nothing is there, so the
    // test ends here and never sees a stream.
    EXPECT_TRUE(tunnel.requests().first().startsWith("POST /open/1 ")) << tunnel.requests().first().toStdString();
    stopAndWait();
}

} // namespace

namespace {

TEST_F(PublisherTest, AnAddressThatIsNoStreamIsRefusedAndNothingIsWritten) {
    makePublisher();
    ASSERT_EQ(publisher->startPreview(nullptr, 1, 1), 0);
    const QString file = folder.filePath("stolen.flv");
    int tried = 0;
    // A file as URL, the same file as a bare path, and FFmpeg's name for standard output: all
    // three are places FFmpeg could write to.
    for (const QString& address : {QUrl::fromLocalFile(file).toString(), file, QStringLiteral("pipe:1")}) {
        ++tried;
        // The call itself accepts the address with 0; the refusal comes later from the run, as
        // SetUpError.
        ASSERT_EQ(publisher->startPublish(address), 0) << address.toStdString();
        EXPECT_TRUE(waitForEvent(PublisherEvent::SetUpError, tried)) << address.toStdString();
        EXPECT_TRUE(waitForEvent(PublisherEvent::PublishOver, tried)) << "the run ends: " << address.toStdString();
        // One StartOpen for each address. A refused connection is retried, but this error ends the
        // run.
        EXPECT_EQ(recorder.count(PublisherEvent::StartOpen), tried) << "and is not tried again";
    }
    publisher->stopPublish();
    // The threads are joined before looking for the file, so none of them can still create it
    // afterwards.
    ThreadReaper::shared().joinAll();
    EXPECT_FALSE(QFileInfo::exists(file));
}

} // namespace
