/*
 * Feeds the pacer made-up buffer states and fixed clock readings, and checks the action and wake
 * time that next() answers with. No thread or real clock takes part. Within a test the calls build
 * on each other: startClock() ties a stream stamp to a moment, and a later call may shift that
 * tie, so the order of the checks matters.
 */
#include "media_kit/player/PlaybackPacer.h"

#include <gtest/gtest.h>

using Phase = PlaybackPacer::Phase;
using Action = PlaybackPacer::Action;

namespace {

/// 600 ms to buffer, 3000 at most; the clock started at 10 000 ms with the stream at 0.
PlaybackPacer::Side side(std::uint32_t timestamp, int spanMs, bool leads = true) {
    return {.timestamp = timestamp, .spanMs = spanMs, .leads = leads, .bufferMs = 600, .maxBufferMs = 3000};
}

constexpr std::int64_t kStart = 10'000;

} // namespace

TEST(PlaybackPacer, MovesThroughTheBufferingStatesOnlyWhenLeading) {
    struct Case {
        const char* name;
        Phase phase;
        PlaybackPacer::Side side;
        Action expected;
    };
    const Case cases[] = {
        {"empty, leading", Phase::Empty, side(0, 0), Action::StartBuffering},
        {"empty, following", Phase::Empty, side(0, 0, false), Action::Wait},
        {"buffering, short of the buffer time", Phase::Buffering, side(0, 599), Action::Wait},
        {"buffering, at the buffer time", Phase::Buffering, side(0, 600), Action::StartPlaying},
        {"buffering, full but following", Phase::Buffering, side(0, 2000, false), Action::Wait},
        {"connecting", Phase::Other, side(0, 2000), Action::Wait},
    };
    for (const Case& c : cases) {
        PlaybackPacer pacer;
        const PlaybackPacer::Step step = pacer.next(c.phase, c.side, kStart);
        EXPECT_EQ(step.action, c.expected) << c.name;
        // None of these answers names a moment to wake at, and untilMs is then 0.
        EXPECT_EQ(step.untilMs, 0) << c.name;
    }
}

TEST(PlaybackPacer, RendersEachBufferWhenItFallsDue) {
    PlaybackPacer pacer;
    pacer.startClock(0, kStart);
    PlaybackPacer::Step step = pacer.next(Phase::Playing, side(400, 1000), kStart + 100);
    // Stamp 400 falls due at 10,000 + 400 = 10,400; at 10,100 it is still early.
    EXPECT_EQ(step.action, Action::Wait);
    EXPECT_EQ(step.untilMs, kStart + 400);
    EXPECT_EQ(pacer.next(Phase::Playing, side(400, 1000), kStart + 400).action, Action::Render);

    PlaybackPacer::Side delayed = side(400, 1000);
    delayed.delayMs = 150;
    // The delay adds to the due time: 10,400 + 150 = 10,550.
    EXPECT_EQ(pacer.next(Phase::Playing, delayed, kStart + 400).untilMs, kStart + 550) << "waits for the sound";
    // This overrides both stamp and delay, so the buffer plays 450 ms before its time.
    delayed.renderAtOnce = true;
    EXPECT_EQ(pacer.next(Phase::Playing, delayed, kStart + 100).action, Action::Render);
}

TEST(PlaybackPacer, CatchesUpWithABacklogAndFollowsALeapAhead) {
    PlaybackPacer pacer;
    pacer.startClock(0, kStart);
    // 4000 ms buffered, more than a tenth over the 3000 tolerated: the clock moves on by the excess.
    EXPECT_EQ(pacer.next(Phase::Playing, side(1000, 4000, false), kStart).untilMs, kStart + 1000)
        << "only the leading side moves the clock";
    // 3300 is exactly 3000 and a tenth, so the limit itself is still tolerated.
    EXPECT_EQ(pacer.next(Phase::Playing, side(1000, 3300), kStart).untilMs, kStart + 1000) << "within the tenth";
    // The excess is 4000 - 3000 = 1000 ms, which brings stamp 1000 forward from 11,000 to 10,000,
    // the present moment. Stamp 2000 moves likewise, from 12,000 to 11,000.
    EXPECT_EQ(pacer.next(Phase::Playing, side(1000, 4000), kStart).action, Action::Render);
    EXPECT_EQ(pacer.dueAt(2000), kStart + 1000);

    // The publisher started again far ahead: the clock starts afresh at that buffer, which plays at once.
    EXPECT_EQ(pacer.next(Phase::Playing, side(60'000, 500), kStart + 10).action, Action::Render);
    // Stamp 60,000 is now tied to 10,010, so a buffer 40 ms later is due at 10,050.
    EXPECT_EQ(pacer.dueAt(60'040), kStart + 50);
}
