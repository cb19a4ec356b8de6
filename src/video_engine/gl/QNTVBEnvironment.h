#pragma once

#include <atomic>

/// The engine's three frame rates, in frames a second: movie reading, the player's frame timer and export. A rate
/// that was never set, or set to 0, reads as its default and keeps it from then on.
class QNTVBEnvironment {
public:
    static constexpr int kNormalFrameRate = 30;
    static constexpr int kPlayFrameRate = 45;
    static constexpr int kExportFrameRate = 30;

    static QNTVBEnvironment& sharedInstance();

    int normalFrameRate() { return read(normal_, kNormalFrameRate); }
    int playFrameRate() { return read(play_, kPlayFrameRate); }
    int exportFrameRate() { return read(export_, kExportFrameRate); }
    void setNormalFrameRate(int rate) { normal_ = rate; }
    void setPlayFrameRate(int rate) { play_ = rate; }
    void setExportFrameRate(int rate) { export_ = rate; }

private:
    static int read(std::atomic<int>& rate, int fallback) {
        int expected = 0;
        rate.compare_exchange_strong(expected, fallback);
        return rate.load();
    }

    std::atomic<int> normal_{0};
    std::atomic<int> play_{0};
    std::atomic<int> export_{0};
};
