/*
 * Checks how an output keeps its list of targets and hands frames to them: linking, refused slots,
 * the order of a push, unlinking, and two outputs that share one target. Each test links outputs
 * to probes, pushes where it needs a frame, then reads the links or the events a probe recorded.
 * No picture is drawn, so only links, slots, times and order count here.
 */
#include "video_engine/tests/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

/// A plain output that pushes its (empty) texture when told.
class Pusher : public QNTVBGPUOutput {
public:
    void pushFrame(FrameTime time) {
        // Tests read what the probes recorded as soon as this returns, so the whole push has to be
        // over by then. Entry i of targets_ belongs to entry i of targetTextureIndices_.
        runSynchronouslyOnContextQueue([&] {
            for (std::size_t i = 0; i < targets_.size(); ++i) {
                targets_[i]->setInputTexture(textureForOutput(), targetTextureIndices_[i]);
                targets_[i]->setInputSize({4, 4}, targetTextureIndices_[i]);
                targets_[i]->newFrameReadyAtTime(time, targetTextureIndices_[i]);
            }
        });
    }
};

} // namespace

TEST(FrameGraph, linksATargetOnceAtItsFirstSlot) {
    auto output = makeNode<Pusher>();
    auto probe = makeNode<Probe>();
    output->addTarget(probe);
    // The second link changes nothing, though it names another slot: the list stays {0} and no
    // texture is sent for slot 1.
    output->addTarget(probe, 1);
    EXPECT_EQ(output->targetTextureIndices(), std::vector<int>{0});
    ASSERT_EQ(probe->events.size(), 1U); // only the texture of the first link
    EXPECT_EQ(probe->events[0].kind, ProbeEvent::Texture);
}

TEST(FrameGraph, refusesSlotsThatDoNotExist) {
    auto output = makeNode<Pusher>();
    auto probe = makeNode<Probe>();
    // One below the first slot, one past the last and one far beyond; 7 is then accepted as the
    // highest.
    for (int slot : {-1, 8, 127})
        output->addTarget(probe, slot);
    EXPECT_TRUE(output->targets().empty());
    output->addTarget(probe, 7);
    EXPECT_EQ(output->targetTextureIndices(), std::vector<int>{7});
}

TEST(FrameGraph, pushesDepthFirstInLinkingOrder) {
    auto source = makeNode<Pusher>();
    std::vector<std::string> seen;
    auto a = makeNode<QNTVBGPUFilter>();
    auto b = makeNode<Probe>();
    auto afterA = makeNode<Probe>();
    afterA->onFrame = [&](int) { seen.emplace_back("after a"); };
    b->onFrame = [&](int) { seen.emplace_back("b"); };
    // afterA hangs behind a, so it hears the frame before source turns to b. A push level by level
    // would record "b" first.
    a->addTarget(afterA);
    source->addTarget(a);
    source->addTarget(b);
    const FrameTime time = FrameTime::make(7, 30);
    source->pushFrame(time);
    EXPECT_EQ(seen, (std::vector<std::string>{"after a", "b"}));
    // The time reaches the end unchanged; texture and size come before the announcement.
    ASSERT_GE(afterA->events.size(), 3U);
    const auto& last = afterA->events.back();
    EXPECT_EQ(last.kind, ProbeEvent::Frame);
    EXPECT_EQ(last.time, time);
}

TEST(FrameGraph, unlinkingTellsTheTargetItsSlotIsEmpty) {
    auto output = makeNode<Pusher>();
    auto first = makeNode<Probe>();
    auto second = makeNode<Probe>();
    output->addTarget(first, 2);
    output->addTarget(second, 3);
    const auto copy = output->targets();
    output->removeTarget(first);
    // Event 0 came from linking, so unlinking shows as events 1 and 2: texture 0, then an empty
    // size.
    ASSERT_GE(first->events.size(), 3U);
    EXPECT_EQ(first->events[1].texture, 0U);
    EXPECT_EQ(first->events[1].slot, 2);
    EXPECT_EQ(first->events[2].size, QSizeF(0, 0));
    output->pushFrame(FrameTime::zero());
    EXPECT_EQ(first->frames(), 0);
    EXPECT_EQ(second->frames(), 1);
    output->removeAllTargets();
    EXPECT_EQ(second->events.back().size, QSizeF(0, 0));
    EXPECT_EQ(second->events.back().slot, 3);
    EXPECT_TRUE(output->targets().empty());
    EXPECT_EQ(copy.size(), 2U); // a list handed out earlier does not change
}

TEST(FrameGraph, aTargetOfTwoOutputsHearsEachAtItsSlot) {
    auto left = makeNode<Pusher>();
    auto right = makeNode<Pusher>();
    auto probe = makeNode<Probe>();
    left->addTarget(probe, 0);
    right->addTarget(probe, 1);
    // The right output pushes first, so slot 1 leads in the result: order follows the pushes, not
    // the links or slot numbers.
    right->pushFrame(FrameTime::make(1, 30));
    left->pushFrame(FrameTime::make(2, 30));
    std::vector<int> frameSlots;
    for (const auto& event : probe->events) {
        if (event.kind == ProbeEvent::Frame)
            frameSlots.push_back(event.slot);
    }
    EXPECT_EQ(frameSlots, (std::vector<int>{1, 0}));
}
