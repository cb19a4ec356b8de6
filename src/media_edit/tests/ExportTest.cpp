#include "media_edit/AssetWriter.h"
#include "media_edit/ExportJob.h"
#include "media_edit/tests/TestMedia.h"

#include "platform/ThreadReaper.h"
#include "tests/support/PlatformTest.h"
#include "tests/support/Waiting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <cmath>
#include <mutex>
#include <thread>

#include <sys/mman.h>
#include <unistd.h>

using namespace media_edit;
using namespace media_edit::testing;

namespace {

MediaTime at(double seconds) {
    return MediaTime::fromSeconds(seconds, 600);
}

int threadCount() {
    return static_cast<int>(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

/// A hook that keeps one picture in hand: it works on each picture as it is handed over and gives it back with the
/// next call (the last one when asked for it), as a hook with two pictures in flight does. It counts its last calls.
ExportSettings::HookInHand inHand(const std::function<QImage(QImage, MediaTime)>& work,
                                  const std::shared_ptr<std::atomic<int>>& lastCalls = {}) {
    auto held = std::make_shared<std::optional<QImage>>();
    return {
        .next = [work, held](QImage picture,
                             MediaTime time) { return std::exchange(*held, work(std::move(picture), time)); },
        .last =
            [held, lastCalls] {
                if (lastCalls)
                    ++*lastCalls;
                return std::exchange(*held, std::nullopt);
            },
    };
}

class ExportTest : public PlatformTest {
protected:
    ExportTest() : PlatformTest(Clock::Mode::RealTime) {}

    QString path(const QString& name) const { return folder.filePath(name); }

    /// Starts the job and waits for its end, which must be a completed export.
    static ::testing::AssertionResult completes(ExportJob& job) {
        QSignalSpy ended(&job, &ExportJob::ended);
        job.start();
        if (!waitUntil([&] { return !ended.empty(); }))
            return ::testing::AssertionFailure() << "the export never ended";
        if (job.status() != ExportJob::Status::Completed)
            return ::testing::AssertionFailure() << "the export did not complete: " << job.error().toStdString();
        return ::testing::AssertionSuccess();
    }

    static ExportSettings settings() {
        ExportSettings settings;
        settings.writer.video = VideoSettings{.size = QSize(320, 240), .bitRate = 1'000'000, .preset = "ultrafast"};
        settings.writer.audio = AudioSettings{};
        return settings;
    }

    /// A small clip of 320 x 240 in the folder as "clip.mp4", with or without its sound.
    std::shared_ptr<const FileAsset> smallClip(int seconds, bool sound = true) {
        ClipSpec spec;
        spec.size = QSize(320, 240);
        spec.seconds = seconds;
        if (!sound)
            spec.sound.clear();
        return FileAsset::open(makeClip(path("clip.mp4"), spec));
    }

    /// Files left in the folder, the output's aside file included.
    QStringList leftovers() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).filter("out"); }
};

TEST_F(ExportTest, ACancelAtAnyPointEndsOnceAndLeavesNothing) {
    const auto clip = smallClip(2);
    ASSERT_TRUE(clip);
    ThreadReaper::shared(); // its own thread is there from the first use on
    const int threadsBefore = threadCount();

    enum class When { BeforeStart, AtStart, MidWay };
    enum class Hook { None, Plain, InHand };
    // The pictures are read (and with a hook filtered) on threads of their own, which go with the worker.
    for (const auto& [hook, when] : {std::pair{Hook::None, When::BeforeStart}, std::pair{Hook::None, When::AtStart},
                                     std::pair{Hook::None, When::MidWay}, std::pair{Hook::Plain, When::AtStart},
                                     std::pair{Hook::Plain, When::MidWay}, std::pair{Hook::InHand, When::AtStart},
                                     std::pair{Hook::InHand, When::MidWay}}) {
        SCOPED_TRACE(static_cast<int>(when) + static_cast<int>(hook) * 10);
        ExportSettings exporting = settings();
        if (hook == Hook::Plain)
            exporting.frameHook = [](QImage picture, MediaTime) { return picture; };
        if (hook == Hook::InHand)
            exporting.frameHookInHand = inHand([](QImage picture, MediaTime) { return picture; });
        auto job = std::make_unique<ExportJob>(clip, path("out.mp4"), exporting);
        QSignalSpy ended(job.get(), &ExportJob::ended);
        QSignalSpy progress(job.get(), &ExportJob::progressChanged);
        if (when == When::BeforeStart) {
            job->cancel();
            job->start(); // too late: nothing starts
        } else {
            job->start();
            if (when == When::MidWay) {
                ASSERT_TRUE(waitUntil([&] { return progress.size() > 5; }));
            }
            job->cancel();
            job->cancel();
        }
        ASSERT_TRUE(waitUntil([&] { return !ended.empty(); }));
        drainEvents();
        ASSERT_EQ(ended.size(), 1);
        EXPECT_EQ(ended.front().front().value<ExportJob::Status>(), ExportJob::Status::Cancelled);
        EXPECT_EQ(job->status(), ExportJob::Status::Cancelled);
        job.reset();
        ThreadReaper::shared().joinAll();
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(", ").toStdString();
        EXPECT_EQ(threadCount(), threadsBefore);
    }
}

TEST_F(ExportTest, UnreadableOrCutInputsFailAndKeepWhatWasThere) {
    // A file cut in the middle of its pictures still opens (its index comes first) but cannot be read through.
    ClipSpec spec;
    spec.size = QSize(320, 240);
    spec.seconds = 3;
    spec.picture = "testsrc2";
    const QString whole = makeClip(path("whole.mp4"), spec);
    const auto wholeClip = FileAsset::open(whole);
    ASSERT_TRUE(wholeClip);
    {
        // Fast start first, so that the cut leaves the index whole.
        ExportJob faststart(wholeClip, path("indexed.mp4"), settings());
        QSignalSpy ended(&faststart, &ExportJob::ended);
        faststart.start();
        ASSERT_TRUE(waitUntil([&] { return !ended.empty(); }));
        ASSERT_EQ(faststart.status(), ExportJob::Status::Completed) << faststart.error().toStdString();
    }
    QFile indexed(path("indexed.mp4"));
    ASSERT_TRUE(indexed.open(QIODevice::ReadOnly));
    QFile cut(path("cut.mp4"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(indexed.read(indexed.size() / 2));
    cut.close();
    QFile garbage(path("garbage.mp4"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();

    QFile existing(path("out.mp4"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("the earlier export");
    existing.close();

    // Each fails once, with an error, and leaves the earlier export where it was.
    const auto failsKeepingTheEarlierExport = [&](const std::shared_ptr<const FileAsset>& input,
                                                  const ExportSettings& exporting) {
        ExportJob job(input, path("out.mp4"), exporting);
        QSignalSpy ended(&job, &ExportJob::ended);
        job.start();
        ASSERT_TRUE(waitUntil([&] { return !ended.empty(); }));
        drainEvents();
        EXPECT_EQ(ended.size(), 1);
        EXPECT_EQ(job.status(), ExportJob::Status::Failed);
        EXPECT_FALSE(job.error().isEmpty());
        QFile kept(path("out.mp4"));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "the earlier export");
    };
    for (const char* name : {"garbage.mp4", "cut.mp4", "missing.mp4"}) {
        SCOPED_TRACE(name);
        const std::shared_ptr<const FileAsset> input = FileAsset::open(path(name));
        failsKeepingTheEarlierExport(input, settings());
    }
    // A file cut after it was opened fails as it is read: with its sound, and through a hook without sound, where only
    // the thread that reads the pictures ahead finds it.
    for (const bool hooked : {false, true}) {
        SCOPED_TRACE(hooked);
        QFile::remove(path("shrinking.mp4"));
        ASSERT_TRUE(QFile::copy(path("indexed.mp4"), path("shrinking.mp4")));
        const std::shared_ptr<const FileAsset> input = FileAsset::open(path("shrinking.mp4"));
        ASSERT_TRUE(input);
        ASSERT_TRUE(QFile::resize(path("shrinking.mp4"), QFileInfo(path("shrinking.mp4")).size() / 2));
        ExportSettings exporting = settings();
        if (hooked) {
            exporting.frameHook = [](QImage picture, MediaTime) { return picture; };
            exporting.writer.audio.reset();
        }
        failsKeepingTheEarlierExport(input, exporting);
    }
    EXPECT_EQ(leftovers(), QStringList{"out.mp4"});
}

TEST_F(ExportTest, TheFrameHookAndTheOverlayDrawOverThePictures) {
    const auto clip = smallClip(2, false);
    ASSERT_TRUE(clip);

    ExportSettings exporting = settings();
    exporting.writer.video->bitRate = 4'000'000;
    std::atomic<int> hooked = 0;
    // The hook sees the composed picture first: it paints the top left corner white.
    exporting.frameHook = [&hooked](QImage picture, MediaTime) {
        ++hooked;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                picture.setPixel(x, y, qRgb(255, 255, 255));
        return picture;
    };
    // Then the overlay: a black square at the centre from 1 s on, fading in over that second.
    OverlayLayer root;
    root.frame = QRectF(0, 0, 320, 240);
    OverlayLayer square;
    square.frame = QRectF(140, 100, 40, 40);
    square.contents = QImage(4, 4, QImage::Format_ARGB32_Premultiplied);
    square.contents.fill(Qt::black);
    square.visibleRange = TimeRange{at(1), at(1)};
    square.opacity.setRamp(0, 1, {at(1), at(0.5)});
    root.sublayers.push_back(square);
    exporting.overlay = root;

    ExportJob job(clip, path("out.mp4"), exporting);
    ASSERT_TRUE(completes(job));
    EXPECT_EQ(hooked, 60);
    const std::vector<QImage> pictures = decodePictures(path("out.mp4"));
    ASSERT_EQ(pictures.size(), 60U);
    const auto colour = [&](int frame, int x, int y) { return QColor(pictures[frame].pixel(x, y)); };
    EXPECT_TRUE(near(colour(10, 20, 20), Qt::white));
    EXPECT_TRUE(near(colour(10, 170, 130), quarterColour(true, true))); // no square yet
    EXPECT_TRUE(near(colour(52, 170, 130), Qt::black));                 // fully in by 1.5 s
    const QColor half = colour(37, 170, 130);                           // a quarter of the way in at 1.23 s
    EXPECT_GT(half.blue(), 100);
    EXPECT_LT(half.blue(), 230);

    // A hook that loses a picture fails the export, whether it gives pictures back at once or keeps one in hand
    // (and then also when it loses the last).
    const auto loses = [](int which) {
        return [which, seen = std::make_shared<int>(0)](QImage picture, MediaTime) {
            return (*seen)++ == which ? QImage() : std::move(picture);
        };
    };
    for (const int which : {0, 30, 59}) {
        for (const bool keepsOne : {false, true}) {
            SCOPED_TRACE(which + (keepsOne ? 100 : 0));
            ExportSettings losing = exporting;
            losing.frameHook = nullptr;
            if (keepsOne)
                losing.frameHookInHand = inHand(loses(which));
            else
                losing.frameHook = loses(which);
            ExportJob lost(clip, path("lost.mp4"), losing);
            QSignalSpy lostEnded(&lost, &ExportJob::ended);
            lost.start();
            ASSERT_TRUE(waitUntil([&] { return !lostEnded.empty(); }));
            EXPECT_EQ(lost.status(), ExportJob::Status::Failed);
            EXPECT_FALSE(QFile::exists(path("lost.mp4")));
        }
    }
}

TEST_F(ExportTest, TheHookSeesEveryPictureOnceAndInOrderAndTheSoundGoesWithThem) {
    const auto clip = smallClip(2);
    ASSERT_TRUE(clip);
    // A hook that gives each picture back at once, and one that keeps a picture in hand until it is handed the
    // next, and the last until the reader has ended.
    for (const bool keepsOne : {false, true}) {
        SCOPED_TRACE(keepsOne);
        ExportSettings exporting = settings();
        exporting.writer.video->bitRate = 4'000'000;
        std::mutex mutex;
        std::vector<MediaTime> seen;
        // Each picture carries its number in six black or white squares along the top, bit by bit; the hook takes a
        // moment, so that the reader runs ahead of it.
        const auto stamp = [&](QImage picture, MediaTime time) {
            {
                const std::lock_guard lock(mutex);
                seen.push_back(time);
            }
            const int number = static_cast<int>(std::lround(time.seconds() * 30));
            for (int bit = 0; bit < 6; ++bit)
                for (int y = 0; y < 16; ++y)
                    for (int x = 0; x < 16; ++x)
                        picture.setPixel(bit * 16 + x, y, (number >> bit) & 1 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return picture;
        };
        const auto lastCalls = std::make_shared<std::atomic<int>>(0);
        if (keepsOne)
            exporting.frameHookInHand = inHand(stamp, lastCalls);
        else
            exporting.frameHook = stamp;
        ExportJob job(clip, path("out.mp4"), exporting);
        ASSERT_TRUE(completes(job));
        {
            const std::lock_guard lock(mutex);
            ASSERT_EQ(seen.size(), 60U);
            for (std::size_t i = 0; i < seen.size(); ++i)
                EXPECT_EQ(seen[i], MediaTime(static_cast<std::int64_t>(i), 30)) << i;
        }
        const std::vector<QImage> pictures = decodePictures(path("out.mp4"));
        ASSERT_EQ(pictures.size(), 60U);
        for (int frame = 0; frame < 60; ++frame) {
            int number = 0;
            for (int bit = 0; bit < 6; ++bit)
                number |= (qGray(pictures[frame].pixel(bit * 16 + 8, 8)) > 128 ? 1 : 0) << bit;
            EXPECT_EQ(number, frame);
        }
        // The sound, read beside the pictures, is whole.
        const std::string sound = probe(path("out.mp4"), "a:0", "codec_name,duration");
        EXPECT_NE(sound.find("codec_name=aac"), std::string::npos) << sound;
        const auto duration = sound.find("duration=");
        ASSERT_NE(duration, std::string::npos) << sound;
        EXPECT_NEAR(std::stod(sound.substr(duration + 9)), 2.0, 0.05) << sound;
        EXPECT_EQ(*lastCalls, keepsOne ? 1 : 0);
    }
}

TEST_F(ExportTest, PicturesReadAheadAndSoundWrittenAheadOfASlowHookGiveTheFileWrittenInOrder) {
    const auto clip = smallClip(2);
    ASSERT_TRUE(clip);
    // The job reads its pictures ahead on a thread of their own and encodes the sound on another; a slow hook keeps
    // its first pictures long enough for the sound to run ahead of them. Each file must be the one that a reader and
    // a writer give taking pictures and sound in time order on one thread.
    std::vector<QByteArray> files;
    {
        const ExportSettings exporting = settings();
        ReaderSettings reading;
        reading.audioFormat = {exporting.writer.audio->sampleRate, exporting.writer.audio->channels};
        AssetReader reader(clip, reading);
        WriterSettings writing = exporting.writer;
        writing.video->framesPerSecond = 1 / reader.videoComposition().frameDuration.seconds();
        AssetWriter writer(path("inOrder.mp4"), writing);
        ASSERT_TRUE(writer.start());
        std::optional<VideoFrame> picture = reader.nextVideoFrame();
        std::optional<AudioBuffer> sound = reader.nextAudio(1024);
        while (picture || sound) {
            if (picture && (!sound || picture->time <= sound->time)) {
                ASSERT_TRUE(writer.appendVideo(picture->image, picture->time));
                picture = reader.nextVideoFrame();
            } else {
                ASSERT_TRUE(writer.appendAudio(*sound));
                sound = reader.nextAudio(1024);
            }
        }
        ASSERT_TRUE(writer.finish(reader.timeRange().duration));
        QFile file(path("inOrder.mp4"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        files.push_back(file.readAll());
    }
    // No hook, a hook (fast or slow at first), and a hook that keeps a picture in hand (fast or slow at first).
    for (const auto& [slow, keepsOne] :
         {std::pair{-1, false}, std::pair{0, false}, std::pair{20, false}, std::pair{0, true}, std::pair{20, true}}) {
        const int slowPictures = slow;
        SCOPED_TRACE(slowPictures + (keepsOne ? 100 : 0));
        ExportSettings exporting = settings();
        std::atomic<int> seen = 0;
        std::atomic<double> reported = 0, reportedWhileSlow = 0;
        const auto hook = [&, slowPictures](QImage picture, MediaTime) {
            if (seen++ < slowPictures) {
                std::this_thread::sleep_for(std::chrono::milliseconds(15));
                reportedWhileSlow = reported.load();
            }
            return picture;
        };
        if (keepsOne)
            exporting.frameHookInHand = inHand(hook);
        else if (slowPictures >= 0)
            exporting.frameHook = hook;
        const QString out = path(QStringLiteral("hooked%1%2.mp4").arg(slowPictures).arg(keepsOne));
        ExportJob job(clip, out, exporting);
        QSignalSpy ended(&job, &ExportJob::ended);
        QSignalSpy progress(&job, &ExportJob::progressChanged);
        QObject::connect(&job, &ExportJob::progressChanged, [&](double value) { reported = value; });
        job.start();
        ASSERT_TRUE(waitUntil([&] { return !ended.empty(); }));
        ASSERT_EQ(job.status(), ExportJob::Status::Completed) << job.error().toStdString();
        // Progress follows the pictures, not the sound ahead of them: 20 of 60 pictures are a third.
        double last = -1;
        for (const QList<QVariant>& report : progress) {
            EXPECT_GE(report.front().toDouble(), last);
            last = report.front().toDouble();
        }
        EXPECT_LT(reportedWhileSlow, 0.4);
        QFile file(out);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        files.push_back(file.readAll());
    }
    for (std::size_t i = 1; i < files.size(); ++i) {
        EXPECT_EQ(files[i].size(), files[0].size()) << i;
        EXPECT_TRUE(files[i] == files[0]) << i;
    }
}

TEST_F(ExportTest, AFrameDurationOfNoneOrLessExportsAtThirtyPicturesASecond) {
    const auto clip = smallClip(1, false);
    ASSERT_TRUE(clip);
    for (const MediaTime duration : {MediaTime(0, 600), MediaTime(-1, 30), MediaTime::invalid()}) {
        SCOPED_TRACE(duration.toString().toStdString());
        ExportSettings exporting = settings();
        exporting.videoComposition = VideoComposition::plain(*clip);
        exporting.videoComposition->frameDuration = duration;
        ExportJob job(clip, path("out.mp4"), exporting);
        ASSERT_TRUE(completes(job));
        EXPECT_EQ(probe(path("out.mp4"), "v:0", "nb_read_frames,r_frame_rate"),
                  "r_frame_rate=30/1\nnb_read_frames=30\n");
    }
}

TEST_F(ExportTest, TheWriterKeepsTheCallersTimesAndSettings) {
    // An odd size is made even; a QuickTime file with its index first.
    WriterSettings settings;
    settings.fileType = FileType::QuickTime;
    settings.video = VideoSettings{.size = QSize(201, 101), .bitRate = 500'000, .profile = "main"};
    AssetWriter writer(path("still.mov"), settings);
    ASSERT_TRUE(writer.start()) << writer.error().toStdString();
    QImage picture(201, 101, QImage::Format_ARGB32_Premultiplied);
    for (const double seconds : {0.0, 0.5, 1.0}) {
        picture.fill(QColor::fromHsv(static_cast<int>(seconds * 200), 255, 255));
        ASSERT_TRUE(writer.appendVideo(picture, at(seconds)));
    }
    EXPECT_FALSE(QFile::exists(path("still.mov"))); // written aside until finished
    ASSERT_TRUE(writer.finish(at(3)));
    EXPECT_EQ(probe(path("still.mov"), "v:0", "codec_name,profile,width,height,nb_read_frames"),
              "codec_name=h264\nprofile=Main\nwidth=200\nheight=100\nnb_read_frames=3\n");
    QString error;
    const auto written = FileAsset::open(path("still.mov"), &error);
    ASSERT_TRUE(written) << error.toStdString();
    EXPECT_EQ(written->duration(), at(3));
    QFile file(path("still.mov"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_LT(bytes.indexOf("moov"), bytes.indexOf("mdat"));
    EXPECT_EQ(bytes.mid(4, 8), "ftypqt  ");

    // A picture with its red first writes the same file as with its blue first.
    std::vector<QByteArray> orders;
    for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGBA8888_Premultiplied}) {
        const QString out = path(QStringLiteral("order%1.mp4").arg(format));
        AssetWriter ordered(out, settings);
        ASSERT_TRUE(ordered.start());
        for (const double seconds : {0.0, 0.5}) {
            picture.fill(QColor::fromHsv(static_cast<int>(seconds * 200), 200, 180));
            ASSERT_TRUE(ordered.appendVideo(picture.convertToFormat(format), at(seconds)));
        }
        ASSERT_TRUE(ordered.finish(at(1)));
        QFile written(out);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        orders.push_back(written.readAll());
    }
    EXPECT_TRUE(orders[0] == orders[1]);

    // A picture of odd width whose memory ends with its last pixel, right before memory that may not be read, is
    // written: the converter is never handed a row that it reads past.
    {
        const long page = sysconf(_SC_PAGESIZE);
        const std::size_t bytes = 201 * 4 * 101;
        const std::size_t pages = (bytes + page - 1) / page;
        void* mapped = mmap(nullptr, (pages + 1) * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(mapped, MAP_FAILED);
        auto* base = static_cast<std::uint8_t*>(mapped);
        ASSERT_EQ(mprotect(base + pages * page, page, PROT_NONE), 0);
        {
            QImage atTheEdge(base + pages * page - bytes, 201, 101, 201 * 4, QImage::Format_ARGB32_Premultiplied);
            atTheEdge.fill(QColor::fromHsv(40, 200, 180));
            AssetWriter edge(path("edge.mp4"), settings);
            ASSERT_TRUE(edge.start());
            EXPECT_TRUE(edge.appendVideo(atTheEdge, at(0)));
            EXPECT_TRUE(edge.finish(at(1)));
        }
        munmap(mapped, (pages + 1) * page);
    }

    // Times that go back fail the file, which then never appears.
    AssetWriter backwards(path("backwards.mp4"), settings);
    ASSERT_TRUE(backwards.start());
    ASSERT_TRUE(backwards.appendVideo(picture, at(1)));
    EXPECT_FALSE(backwards.appendVideo(picture, at(0.5)));
    EXPECT_EQ(backwards.status(), AssetWriter::Status::Failed);
    EXPECT_FALSE(backwards.finish());
    EXPECT_EQ(leftovers(), QStringList{});
    EXPECT_FALSE(QFile::exists(path("backwards.mp4")));
}

} // namespace
