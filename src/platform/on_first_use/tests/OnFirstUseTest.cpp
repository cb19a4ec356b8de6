/*
 * Checks that a group of libraries stays closed until the program first calls into it, then opens
 * as a whole and answers that very call. Each case asserts that its group's opened flag is still
 * false, makes an ordinary library call, and then reads the flag, the process's loaded libraries
 * or the call's result. Opening is final, since resolve() runs it through a once_flag, so a case
 * that shared its process with an earlier one would fail its first assertion.
 */
#include "platform/media/Signals.h"
#include "platform/on_first_use/Loader.h"
#include "tests/support/LoadedLibraries.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>
#include <dlfcn.h>
#include <hwy/targets.h>
#include <qt6keychain/keychain.h>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavutil/avutil.h>
#include <libavutil/log.h>
#include <libavutil/rational.h>
#include <libswscale/swscale.h>
}

namespace {
// RTLD_NOLOAD makes dlopen return a handle only for a library that is already loaded, so asking
// does not itself load it. A handle found this way still counts as a reference, which dlclose
// gives back.
bool mapped(const char* library) {
    void* handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

// Filled by keepLine and read by the variadic case. vsnprintf cuts a longer line to 255 characters
// and its closing zero.
char logged[256];
void keepLine(void*, int, const char* format, va_list arguments) {
    std::vsnprintf(logged, sizeof logged, format, arguments);
}
} // namespace

// Each case runs in a process of its own, so each sees the libraries closed until its first call.

TEST(OnFirstUseTest, OpensTheLibrariesOnTheFirstCallWithItsArgumentsIntact) {
    ASSERT_FALSE(on_first_use::ffmpeg.opened);
    EXPECT_FALSE(mapped("libavcodec.so.59"));
    // The first call carries a double and an integer: the floating-point and integer registers both survive the
    // detour through the loader.
    const AVRational ratio = av_d2q(0.75, 100);
    // 0.75 is 3/4 exactly, well within the limit of 100 on the denominator; a damaged double would
    // give another ratio.
    EXPECT_EQ(ratio.num, 3);
    EXPECT_EQ(ratio.den, 4);
    EXPECT_TRUE(on_first_use::ffmpeg.opened);
    EXPECT_TRUE(mapped("libavcodec.so.59"));
    // The number compiled in from the headers must be the one that the opened library reports, or
    // the program would call it with the wrong declarations.
    EXPECT_EQ(avcodec_version(), LIBAVCODEC_VERSION_INT);
    // 90000 ticks of 1/90000 s are one second, which is 1000 ticks of 1/1000 s.
    EXPECT_EQ(av_rescale_q(90000, {1, 90000}, {1, 1000}), 1000);
    // Decoding leaves the filters and the scaler, and the libraries that they alone bring, closed until they are
    // called.
    EXPECT_FALSE(on_first_use::ffmpeg_filters.opened);
    EXPECT_FALSE(mapped("libavfilter.so.8"));
    EXPECT_FALSE(mapped("libpostproc.so.56"));
    // A call to the scaler is enough to map libavfilter as well, because openAll opens every
    // library of the group, not just the one that holds the function.
    EXPECT_EQ(swscale_version(), LIBSWSCALE_VERSION_INT);
    EXPECT_TRUE(on_first_use::ffmpeg_filters.opened);
    EXPECT_TRUE(mapped("libavfilter.so.8"));
}

TEST(OnFirstUseTest, FiltersCalledFirstLeaveTheDecodersToOpenAfterThem) {
    ASSERT_FALSE(on_first_use::ffmpeg_filters.opened);
    EXPECT_EQ(avfilter_version(), LIBAVFILTER_VERSION_INT);
    EXPECT_NE(avfilter_get_by_name("atempo"), nullptr);
    // The flag is asked here, not the loaded libraries: it tells whether this group's own jumps
    // were filled, whatever the filters brought in as their dependencies.
    EXPECT_FALSE(on_first_use::ffmpeg.opened);
    EXPECT_EQ(avcodec_version(), LIBAVCODEC_VERSION_INT);
    EXPECT_NE(avcodec_find_decoder(AV_CODEC_ID_H264), nullptr);
    EXPECT_TRUE(on_first_use::ffmpeg.opened);
}

TEST(OnFirstUseTest, EachGroupOpensByItself) {
    ASSERT_FALSE(on_first_use::highway.opened);
    EXPECT_FALSE(mapped("libhwy.so.1"));
    // Both sides are bit masks, so a result other than zero means that the processor offers at
    // least one target that this program was compiled for.
    EXPECT_NE(hwy::SupportedTargets() & HWY_TARGETS, 0);
    EXPECT_TRUE(on_first_use::highway.opened);
    EXPECT_FALSE(on_first_use::ffmpeg.opened);
    EXPECT_FALSE(mapped("libavcodec.so.59"));
}

TEST(OnFirstUseTest, AVariadicFirstCallReceivesAllItsArguments) {
    ASSERT_FALSE(on_first_use::ffmpeg.opened);
    av_log_set_callback(keepLine);
    // The list is longer than the registers. Under the x86-64 System V convention the null
    // pointer, the level, the format, 7, "seven" and 8 fill the six integer registers, 9 and 10 go
    // on the stack, and the two doubles travel in vector registers.
    av_log(nullptr, AV_LOG_ERROR, "%d %s %.2f %d %d %d %.1f", 7, "seven", 7.25, 8, 9, 10, 0.5);
    EXPECT_STREQ(logged, "7 seven 7.25 8 9 10 0.5");
}

TEST(OnFirstUseTest, ThreadsThatCallFirstTogetherAllGetTheirAnswers) {
    ASSERT_FALSE(on_first_use::ffmpeg.opened);
    // Sized before the threads start, so that each writes an element of its own and the vector
    // never moves; no lock is needed.
    std::vector<int> answers(16);
    {
        // The jthreads join at the end of this block, so the answers are complete before they are
        // compared.
        std::vector<std::jthread> threads;
        threads.reserve(answers.size());
        // Each thread has its own expected answer: i = 3 gives 270 ticks of 1/90000 s, which is 3
        // ms. Threads that arrive while the group is opening wait in call_once until the table is
        // filled.
        for (int i = 0; i < 16; ++i)
            threads.emplace_back([&answers, i] { answers[i] = av_rescale_q(i * 90, {1, 90000}, {1, 1000}); });
    }
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(answers[i], i) << i;
}

TEST(OnFirstUseTest, QtMultimediaOpensWithItsFirstUseAndItsSignalsReachTheProgram) {
    ASSERT_FALSE(on_first_use::multimedia.opened);
    EXPECT_FALSE(libraryMapped("libQt6Multimedia.so"));
    EXPECT_FALSE(libraryMapped("libpulse.so"));
    QObject context;
    {
        // Constructing the sink is the first call into the group.
        QVideoSink sink;
        EXPECT_TRUE(on_first_use::multimedia.opened);
        EXPECT_TRUE(libraryMapped("libQt6Multimedia.so"));
        EXPECT_EQ(media_signals::videoSink(&sink), &sink);
        EXPECT_EQ(media_signals::videoSink(&context), nullptr);

        // A frame set on the sink arrives whole, from the thread that set it too.
        std::vector<QSize> shown;
        // A direct connection runs the lambda on the thread that sets the frame, so no event loop
        // is needed. The second frame's thread is joined before shown is read, so the vector needs
        // no lock.
        media_signals::connectFrames(
            &sink, &context, [&](const QVideoFrame& frame) { shown.push_back(frame.size()); }, Qt::DirectConnection);
        sink.setVideoFrame(QVideoFrame(QVideoFrameFormat(QSize(64, 48), QVideoFrameFormat::Format_BGRA8888)));
        std::jthread([&] {
            sink.setVideoFrame(QVideoFrame(QVideoFrameFormat(QSize(32, 16), QVideoFrameFormat::Format_BGRA8888)));
        }).join();
        EXPECT_EQ(shown, (std::vector<QSize>{{64, 48}, {32, 16}}));
        // The connection put one helper object under the context.
        EXPECT_EQ(context.children().size(), 1);
    }
    // What hands the calls on goes with its sender.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The call above carries out deletions that wait for an event loop, which this case never
    // runs.
    EXPECT_TRUE(context.children().isEmpty());
    EXPECT_FALSE(on_first_use::keychain.opened);
}

TEST(OnFirstUseTest, TheKeyringOpensWithItsFirstJobWhichFinishes) {
    ASSERT_FALSE(on_first_use::keychain.opened);
    EXPECT_FALSE(libraryMapped("libqt6keychain.so"));
    QKeychain::ReadPasswordJob job("chengyutai-tests");
    EXPECT_TRUE(libraryMapped("libqt6keychain.so"));
    // A job deletes itself after finishing unless told otherwise; this one lives on the stack and
    // is read after the loop.
    job.setAutoDelete(false);
    job.setKey("nothing-stored-here");
    QEventLoop loop;
    bool finished = false;
    media_signals::connect(&job, "finished(QKeychain::Job*)", &loop, [&] {
        finished = true;
        loop.quit();
    });
    // Bounds the wait at 20 seconds: a job that never finishes fails the check on finished instead
    // of hanging the case.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    EXPECT_TRUE(finished);
    // Without a keyring to ask, or with one that holds nothing under the key, the job says so.
    EXPECT_NE(job.error(), QKeychain::NoError);
    EXPECT_TRUE(job.textData().isEmpty());
    EXPECT_FALSE(on_first_use::multimedia.opened);
}
