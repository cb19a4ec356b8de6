/*
 * Runs ZRLiveTimer on the fixture's clock, which advance() moves on by hand, so the times at which
 * timers ring can be compared exactly.
 */
#include "platform/ZRLiveTimer.h"
#include "tests/support/PlatformTest.h"

using testing::ElementsAre;
using Timers = PlatformTest;

TEST_F(Timers, RingInOrderEachAtItsOwnTime) {
    std::vector<long> times;
    const auto note = [&] { times.push_back(platform.clock.uptime().count()); };
    ZRLiveTimer repeating;
    ZRLiveTimer once;
    repeating.startRepeating(100ms, note);
    once.startOnce(250ms, note);

    advance(399ms);

    // Stopping at 399 ms leaves out the repeating timer's fourth ring, due at 400.
    EXPECT_THAT(times, ElementsAre(100, 200, 250, 300));
    EXPECT_FALSE(once.isValid());
}

TEST_F(Timers, EndWithTheirOwnerEvenFromInsideTheCall) {
    int calls = 0;
    auto timer = std::make_unique<ZRLiveTimer>();
    timer->startRepeating(10ms, [&] {
        timer.reset();
        ++calls;
    });
    auto context = std::make_unique<QObject>();
    ZRLiveTimer::after(5ms, context.get(), [&] { calls += 100; });
    context.reset();

    advance(1s);

    // A surviving repeat would add further calls, and the call tied to the deleted context would
    // add 100.
    EXPECT_EQ(calls, 1);
}
