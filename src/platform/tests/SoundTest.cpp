/*
 * Checks that sound is set up only when something needs it: the desktop's outputs are followed
 * once a listener asks for route changes, and the kind of speaker is chosen when one is first
 * prepared.
 */
#include "platform/media/Speaker.h"
#include "tests/support/PlatformTest.h"

#include <vector>

using namespace std::chrono_literals;
using Sound = PlatformTest;

// Asking Qt Multimedia about the desktop's sound starts its audio service, which no screen before the first sound
// needs.

TEST_F(Sound, TheDesktopsOutputsAreWatchedOnceSomethingListensForTheirChanges) {
    SystemEvents& events = platform.events;
    events.followDesktop();
    QObject listener;
    // A listener for another signal of the same object must not start the watching.
    QObject::connect(&events, &SystemEvents::keyboardHeightChanged, &listener, [] {});
    drainEvents();
    EXPECT_FALSE(events.followsAudioOutputs());

    QObject::connect(&events, &SystemEvents::audioRouteChanged, &listener, [] {});
    drainEvents();
    EXPECT_TRUE(events.followsAudioOutputs());
}

TEST_F(Sound, TheChoiceIsAskedOnceWhenItsFirstSpeakerIsPreparedAndItsSpeakersPlayFromThen) {
    int asked = 0;
    SpeakerChoice choice([&] {
        ++asked;
        return SpeakerChoice::Kind::StandIn;
    });
    const std::unique_ptr<Speaker> speaker = choice.create();
    const std::unique_ptr<Speaker> other = choice.create();
    const std::vector<std::uint8_t> block(3200, 1);
    speaker->start(8000, 1, 320);
    speaker->write(block.data(), block.size());
    EXPECT_EQ(speaker->latency(), 0ms) << "nothing plays before the choice";
    EXPECT_EQ(asked, 0);

    // Both speakers come from one choice and share its answer, so neither the second speaker nor a
    // repeated prepare() asks again.
    speaker->prepare();
    other->prepare();
    speaker->prepare();
    EXPECT_EQ(asked, 1);
    // The speaker that was started too early and the one never started both play after preparing.
    for (Speaker* prepared : {speaker.get(), other.get()}) {
        prepared->start(8000, 1, 320);
        prepared->write(block.data(), block.size());
        EXPECT_GT(prepared->latency(), 0ms);
        prepared->stop();
    }
}
