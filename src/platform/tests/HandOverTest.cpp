#include "platform/HandOver.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

/// Counts how often a copy of it ends on a thread other than the main one.
struct Probe {
    explicit Probe(std::atomic<int>* counter) : elsewhere(counter) {}
    Probe(const Probe&) = delete;
    Probe(Probe&& other) noexcept : elsewhere(std::exchange(other.elsewhere, nullptr)) {}
    ~Probe() {
        if (elsewhere && QThread::currentThread() != QCoreApplication::instance()->thread())
            elsewhere->fetch_add(1);
    }

    std::atomic<int>* elsewhere;
};

} // namespace

// Qt lets go of a queued call on whichever thread drops its slot object last, the sender's among them; what the call
// captured must still end on the receiver's thread, where the call read it.
TEST(HandOver, RunsOnTheReceiversThreadAndLetsGoOfItsCapturesThere) {
    constexpr int kCalls = 20000;
    QObject receiver;
    std::atomic<int> elsewhere = 0;
    std::atomic<int> ranElsewhere = 0;
    int ran = 0;
    std::thread sender([&] {
        for (int i = 0; i < kCalls; ++i)
            ASSERT_TRUE(handOver(&receiver, [&, probe = Probe(&elsewhere)] {
                if (QThread::currentThread() != receiver.thread())
                    ranElsewhere.fetch_add(1);
                ++ran;
            }));
    });
    while (ran < kCalls)
        QCoreApplication::processEvents();
    sender.join();

    EXPECT_EQ(ranElsewhere.load(), 0);
    EXPECT_EQ(elsewhere.load(), 0);
}
