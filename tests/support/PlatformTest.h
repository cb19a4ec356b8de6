#pragma once

#include "platform/Platform.h"
#include "tests/support/Waiting.h"

#include <QTemporaryDir>
#include <gmock/gmock.h>

/// A fresh platform in a folder of its own, with stand-ins for everything and a clock that only the test moves.
class PlatformTest : public testing::Test {
protected:
    explicit PlatformTest(Clock::Mode clockMode = Clock::Mode::Manual)
        : platform(Platform::Options::standIns(folder.path(), clockMode)) {}

    /// Moves the clock, firing the timers on the way.
    void advance(std::chrono::milliseconds time) {
        platform.clock.advance(time);
        drainEvents();
    }

    QTemporaryDir folder;
    Platform platform;
};
