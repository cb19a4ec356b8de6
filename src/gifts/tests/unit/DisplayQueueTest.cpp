/*
 * Feeds gifts to a GiftScheduler and checks which presenter takes them, in what order and for how
 * long. A gift goes into the queue, and tick() hands it to a banner, the love display, the
 * floating gifts, the frame player or the entrance signal. Time is the platform's test clock:
 * tickFor() moves it and ticks along the way, while advance() alone moves it without a tick from
 * the test, which is enough for a banner's own timing. Tests that need a pack write its frames
 * straight into the store's folder and name the gift with setGifts(), so no backend takes part.
 */
#include "gifts/display/GiftScheduler.h"
#include "gifts/packs/PackStore.h"
#include "tests/support/PlatformTest.h"

#include <QImage>
#include <QSignalSpy>

namespace {

// The sender has a default because a gift counts as a repeat only when both id and sender match:
// two calls of gift("1", 1) are repeats, while gift("1", 1, "other") is not. Only animationtype 1
// sets isbursts.
ZRGiftModel gift(const QString& id, int animationtype, const QString& sender = "2001", qint64 amount = 1) {
    return {.giftid = id,
            .name = "礼物" + id,
            .isbursts = animationtype == 1 ? 1 : 0,
            .animationtype = animationtype,
            .nickname = "送礼人",
            .memberid = sender,
            .amount = amount};
}

class DisplayQueue : public PlatformTest {
protected:
    DisplayQueue() : packs(folder.filePath("packs")), scheduler(&packs) {}

    /// The counter texts a banner shows from now until the clock has moved `time`.
    QStringList counts(ComboBanner& banner, std::chrono::milliseconds time) {
        QStringList shown;
        int serial = banner.popSerial();
        QObject::connect(&banner, &ComboBanner::changed, &owner, [&] {
            if (banner.popSerial() != serial) {
                serial = banner.popSerial();
                shown << banner.counterText();
            }
        });
        advance(time);
        QObject::disconnect(&banner, nullptr, &owner, nullptr);
        return shown;
    }

    // Moves the clock in whole ticks and rounds up, so a time that is no multiple of kTick runs up
    // to one tick over. The clock moves before tick(), so that each tick sees what came due during
    // its step.
    void tickFor(std::chrono::milliseconds time) {
        for (auto left = time; left > std::chrono::milliseconds(0); left -= GiftScheduler::kTick) {
            advance(GiftScheduler::kTick);
            scheduler.tick();
        }
    }

    QObject owner;
    // Must stay above `scheduler`, which takes its address in the constructor: members are built
    // in this order and destroyed in reverse.
    PackStore packs;
    GiftScheduler scheduler;
};

// The cases show the rule: 25 climbs by ten to x20 and then by one to x25, seven steps in place of
// 25, while 5 goes by one from x1.
TEST_F(DisplayQueue, ACombosCountFollowsTheStrideRule) {
    const struct {
        qint64 amount;
        QStringList shown;
    } cases[] = {
        {25, {"x10", "x20", "x21", "x22", "x23", "x24", "x25"}},
        {5, {"x1", "x2", "x3", "x4", "x5"}},
        {1, {"x1"}},
    };
    for (const auto& c : cases) {
        ComboBanner banner;
        // The show itself counts for one, so an amount of 25 adds 24 more. For an amount of 1
        // nothing is left to add.
        if (c.amount > 1)
            banner.addMassMaxCount(static_cast<int>(c.amount - 1));
        QStringList shown;
        int serial = 0;
        QObject::connect(&banner, &ComboBanner::changed, &owner, [&] {
            // A text is noted only when the serial differs from the last one seen, so a `changed`
            // signal that carries no new counter step adds no duplicate.
            if (banner.popSerial() != serial) {
                serial = banner.popSerial();
                shown << banner.counterText();
            }
        });
        banner.showWithModel(gift("1", 1, "2001", c.amount));
        // No scheduler takes part: the banner counts up on the clock by itself.
        advance(std::chrono::seconds(10));
        EXPECT_EQ(shown, c.shown) << c.amount;
        EXPECT_EQ(banner.count(), c.amount);
    }
}

TEST_F(DisplayQueue, RepeatsOfOneSenderCountUpInOneBannerAndTheBannerTimesOut) {
    scheduler.addModelToQueue(gift("1", 1));
    scheduler.tick();
    ComboBanner& lower = *scheduler.giftView3();
    ASSERT_TRUE(lower.isShowing());
    tickFor(std::chrono::milliseconds(1200));
    scheduler.addModelToQueue(gift("1", 1));
    scheduler.addModelToQueue(gift("1", 1));
    tickFor(std::chrono::milliseconds(2000));
    // One from the first show and one for each of the two repeats.
    EXPECT_EQ(lower.count(), 3);
    EXPECT_FALSE(scheduler.giftView2()->isShowing()) << "the repeats joined the showing banner";
    EXPECT_TRUE(scheduler.queue().isEmpty());

    // This ends at about 7.2 s. The last step came by about 3.2 s, so the banner leaves at about
    // 8.7 s at the latest, and the 2 s after this one reach 9.2 s.
    tickFor(std::chrono::milliseconds(4000));
    EXPECT_TRUE(lower.isShowing()) << "5.5 s after the last step at the earliest";
    tickFor(std::chrono::milliseconds(2000));
    EXPECT_FALSE(lower.isShowing());
    EXPECT_EQ(lower.phase(), ComboBanner::Phase::Free);
}

TEST_F(DisplayQueue, ANewShowCancelsTheDismissalOfTheLastGift) {
    ComboBanner banner;
    banner.showWithModel(gift("1", 1));
    advance(std::chrono::seconds(2));
    banner.disMiss();
    EXPECT_EQ(banner.phase(), ComboBanner::Phase::Out);
    advance(std::chrono::milliseconds(100));
    // Comes 100 ms into the dismissal. What is left of that dismissal must not clear the new gift
    // or free the banner, which the checks a second later would show.
    banner.showWithModel(gift("2", 5, "2002"));
    advance(std::chrono::seconds(1));
    ASSERT_TRUE(banner.model());
    EXPECT_EQ(banner.model()->giftid, "2");
    EXPECT_TRUE(banner.isShowing());
    EXPECT_EQ(banner.phase(), ComboBanner::Phase::In);
}

TEST_F(DisplayQueue, EachKindGoesToItsPresenter) {
    // A frame gift whose pack is missing plays as the large banner.
    scheduler.addModelToQueue({.giftid = "5", .name = "游艇", .animationtype = 2, .childtype = 1, .memberid = "3"});
    // Type 4 is the love display; the type 7 gift after it is a plain one for the lower banner.
    scheduler.addModelToQueue(gift("4", 4));
    scheduler.addModelToQueue(gift("9", 7));
    // Love starts on this first tick although the frame gift was queued before it.
    scheduler.tick();
    EXPECT_TRUE(scheduler.isShowingLove());
    EXPECT_TRUE(scheduler.giftView3()->isHidden()) << "banners hide while love plays";
    EXPECT_FALSE(scheduler.giftStyle3()->isShowing()) << "no large banner while love plays";
    // The extra 100 ms lets love run out and the waiting gifts start.
    tickFor(GiftScheduler::kLove + std::chrono::milliseconds(100));
    EXPECT_FALSE(scheduler.isShowingLove());
    EXPECT_TRUE(scheduler.giftStyle3()->isShowing());
    EXPECT_EQ(scheduler.giftStyle3()->giftName(), "游艇");
    EXPECT_TRUE(scheduler.giftView3()->isShowing()) << "a plain gift takes the lower banner";
    EXPECT_FALSE(scheduler.giftView3()->isHidden());
    // Longer than the 3.65 s of the large banner, which started within the wait above.
    tickFor(std::chrono::seconds(4));
    EXPECT_FALSE(scheduler.giftStyle3()->isShowing()) << "it shrinks away after 3.65 s";
}

// The two 999 values mark an entrance event, but only the name kStarEntrance makes the scheduler
// ask for one. An event with another name must leave the queue without a signal, in the same tick
// that shows the gift behind it.
TEST_F(DisplayQueue, AnEntranceEventOfAnotherNameIsDroppedAndHoldsNoBannerBack) {
    scheduler.addModelToQueue({.giftid = "8", .name = "别的", .animationtype = 999, .childtype = 999, .memberid = "4"});
    scheduler.addModelToQueue(gift("9", 7));
    QSignalSpy entrances(&scheduler, &GiftScheduler::starEntranceRequested);
    scheduler.tick();
    EXPECT_TRUE(scheduler.giftView3()->isShowing()) << "the gift behind it reaches the lower banner";
    EXPECT_TRUE(scheduler.queue().isEmpty());
    EXPECT_TRUE(entrances.isEmpty());
}

TEST_F(DisplayQueue, AnEntranceHoldsTheNextEntranceAndFrameGiftsUntilItEnds) {
    // The folder is named after the gift id and the zip's base name, here 5_yacht. Frames saved
    // there under frameName() count as a fetched pack.
    const QString folder = packs.folderFor("5", "http://h/p/yacht.zip");
    QDir().mkpath(folder);
    QImage frame(8, 8, QImage::Format_ARGB32);
    frame.fill(Qt::red);
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(frame.save(folder + '/' + PackStore::frameName(i)));
    // The store needs the address as well as the id to find the folder, so without this the frames
    // above would not be matched to gift 5.
    packs.setGifts({ZRGiftTypeModel{.giftid = 5, .fileurl = "http://h/p/yacht.zip", .status = 1}});
    // The room's entrance events, as it makes them.
    scheduler.addModelToQueue(GiftScheduler::starEntranceFor({.memberId = "4", .nickname = "明星", .star = true}));
    // Level 60 earns an entrance without the star flag, so two entrances stand before the frame
    // gift.
    scheduler.addModelToQueue(GiftScheduler::starEntranceFor({.memberId = "6", .nickname = "土豪", .level = 60}));
    scheduler.addModelToQueue({.giftid = "5", .name = "游艇", .animationtype = 2, .childtype = 1, .memberid = "3"});
    QSignalSpy entrances(&scheduler, &GiftScheduler::starEntranceRequested);
    tickFor(std::chrono::seconds(1));
    EXPECT_EQ(entrances.size(), 1) << "one entrance at a time";
    EXPECT_FALSE(scheduler.isShowingFrameAnimation()) << "frames wait for the entrance";
    // The scheduler holds the next entrance and the frames until it is told that the current one
    // has ended. The first call lets the second entrance out, the second call lets the frames
    // start.
    scheduler.starEntranceEnded();
    scheduler.tick();
    EXPECT_EQ(entrances.size(), 2);
    scheduler.starEntranceEnded();
    scheduler.tick();
    EXPECT_TRUE(scheduler.isShowingFrameAnimation());
}

TEST_F(DisplayQueue, APackPlaysFrameByFrameOnTheClockAndHoldsOthersBack) {
    const QString folder = packs.folderFor("5", "http://h/p/yacht.zip");
    QDir().mkpath(folder);
    QImage frame(750, 1334, QImage::Format_ARGB32);
    for (int i = 0; i < 100; ++i) {
        // Hues run from 0 to 297, within the 359 that fromHsv() accepts, so each frame has a
        // colour of its own.
        frame.fill(QColor::fromHsv(i * 3, 200, 200));
        ASSERT_TRUE(frame.save(folder + '/' + PackStore::frameName(i)));
    }
    packs.setGifts({ZRGiftTypeModel{.giftid = 5, .fileurl = "http://h/p/yacht.zip", .status = 1}});
    scheduler.addModelToQueue({.giftid = "5", .name = "游艇", .animationtype = 2, .childtype = 1, .memberid = "3"});
    // Queueing does not raise the waiting counter, so the caller does it. Starting the frame gift
    // takes one off again: 1 here, 0 after the first tick.
    scheduler.addWaitingCount();
    scheduler.addModelToQueue(
        {.giftid = "8", .name = GiftScheduler::kStarEntrance, .animationtype = 999, .childtype = 999, .memberid = "4"});
    scheduler.addModelToQueue(gift("1", 1));
    scheduler.tick();
    ASSERT_TRUE(scheduler.isShowingFrameAnimation());
    EXPECT_EQ(scheduler.frameCount(), 100);
    EXPECT_EQ(scheduler.waitingCount(), 0);

    QSignalSpy entrances(&scheduler, &GiftScheduler::starEntranceRequested);
    int shown = 0;
    FrameDecoder& decoder = *scheduler.frameDecoder();
    for (int step = 0; step < 100; ++step) {
        // Waits for a decoded frame before the clock moves on, so that a slow decode is not taken
        // for a lost frame. The last step does not insist on one, which is why 99 shown frames are
        // enough below.
        ASSERT_TRUE(waitUntil([&] { return decoder.ready() > 0 || step == 99; }));
        if (!decoder.take(scheduler.frameIndex()).isNull())
            ++shown;
        EXPECT_LE(decoder.mostHeld(), FrameDecoder::kAhead) << "a few frames ahead at most";
        if (step == 50) {
            EXPECT_EQ(entrances.size(), 0) << "the entrance waits for the frames";
        }
        tickFor(GiftScheduler::kFrame);
        // The last two steps are left out, because the play may end within them and let the next
        // gift start.
        if (step < 98) {
            EXPECT_FALSE(scheduler.giftView3()->isShowing()) << "nothing else starts while the frames play";
        }
    }
    EXPECT_GE(shown, 99);
    // Held frames, the one on show and the one being decoded.
    constexpr qint64 kFrameBytes = 750 * 1334 * 4;
    // A frame takes 750 * 1334 * 4 = 4,002,000 bytes and the limit is 41,943,040, so ten frames
    // fit and eleven do not. With the two extra ones counted, the decoder may hold eight at most.
    EXPECT_LT((decoder.mostHeld() + 2) * kFrameBytes, qint64(40) << 20);
    // Time for the play to end and for a tick to let the waiting entrance out.
    tickFor(std::chrono::milliseconds(300));
    EXPECT_FALSE(scheduler.isShowingFrameAnimation());
    EXPECT_EQ(entrances.size(), 1);
}

TEST_F(DisplayQueue, ABrokenPackFallsBackToTheLargeBanner) {
    const QString folder = packs.folderFor("5", "http://h/p/yacht.zip");
    QDir().mkpath(folder);
    // Opening for writing creates an empty file. The pack then counts as present, since its first
    // frame exists, but there is no image in it to decode.
    QFile(folder + "/00.png").open(QIODevice::WriteOnly);
    packs.setGifts({ZRGiftTypeModel{.giftid = 5, .fileurl = "http://h/p/yacht.zip", .status = 1}});
    scheduler.addModelToQueue({.giftid = "5", .name = "游艇", .animationtype = 2, .childtype = 1, .memberid = "3"});
    scheduler.tick();
    // The play starts, because presence is judged without decoding. The fallback comes only once
    // the decoder has failed, hence the wait that follows.
    ASSERT_TRUE(scheduler.isShowingFrameAnimation());
    ASSERT_TRUE(waitUntil([&] { return scheduler.giftStyle3()->isShowing(); }));
    EXPECT_FALSE(scheduler.isShowingFrameAnimation());
}

TEST_F(DisplayQueue, AFloatingGiftWaitsForTheBuyersOwnBannerAndReplacesAnothers) {
    ZRGiftModel own = gift("1", 1, "1001");
    own.isLocal = true;
    // The banners are filled directly, not through the queue, to fix which one holds the buyer's
    // own gift.
    scheduler.giftView2()->showWithModel(own);
    scheduler.giftView3()->showWithModel(gift("2", 1, "2002"));
    scheduler.addModelToQueue(gift("3", 3, "2003"));
    scheduler.tick();
    EXPECT_FALSE(scheduler.isPiaoing());
    // The floating gift stays queued and is not lost while it waits.
    EXPECT_EQ(scheduler.queue().size(), 1);

    // Takes out the floating gift left from the first half, so that only the one added below is
    // waiting.
    scheduler.cleanQueue();
    scheduler.giftView2()->showWithModel(gift("1", 1, "2004"));
    scheduler.addModelToQueue(gift("3", 3, "2003"));
    QSignalSpy spawned(&scheduler, &GiftScheduler::floatSpawned);
    scheduler.tick();
    EXPECT_TRUE(scheduler.isPiaoing());
    EXPECT_EQ(scheduler.giftView2()->model()->giftid, "3");
    // 150 spawns at 0.03 s take 4.5 s, so 5 s is past the end.
    advance(std::chrono::seconds(5));
    EXPECT_FALSE(scheduler.isPiaoing()) << "150 spawns, 0.03 s apart";
}

// A room that pushes gifts faster than they show keeps a bounded queue: the oldest ordinary gifts go, the buyer's own
// at the head, star entrances and frame animations stay.
TEST_F(DisplayQueue, ABusyRoomDropsTheOldestOrdinaryGiftsBeyondTheBound) {
    const ZRGiftModel entrance{
        .giftid = "8", .name = GiftScheduler::kStarEntrance, .animationtype = 999, .childtype = 999, .memberid = "4"};
    const ZRGiftModel frames{.giftid = "5", .name = "游艇", .animationtype = 2, .childtype = 1, .memberid = "3"};
    scheduler.insertAtHead(gift("own", 1, "self"));
    scheduler.addModelToQueue(entrance);
    scheduler.addWaitingCount();
    scheduler.addModelToQueue(frames);
    // Each gift has its own id and sender, so no two of them are repeats and each needs a place of
    // its own.
    for (int i = 0; i < 3 * GiftScheduler::kMaxQueued; ++i)
        scheduler.addModelToQueue(gift(QString::number(i), 1, QString::number(3000 + i)));
    const QList<ZRGiftModel> queue = scheduler.queue();
    ASSERT_EQ(queue.size(), GiftScheduler::kMaxQueued);
    EXPECT_EQ(queue[0].giftid, "own");
    EXPECT_EQ(queue[1].giftid, "8");
    EXPECT_EQ(queue[2].giftid, "5");
    // Three places belong to the gifts that stay, so the bound less three is left for ordinary
    // ones. With a bound of 100, 300 are pushed and the last 97 remain, from 203 to 299.
    EXPECT_EQ(queue[3].giftid, QString::number(3 * GiftScheduler::kMaxQueued - (GiftScheduler::kMaxQueued - 3)))
        << "the newest ordinary gifts are the ones kept";
    EXPECT_EQ(queue.last().giftid, QString::number(3 * GiftScheduler::kMaxQueued - 1));
    // Neither the entrance nor the frame gift was dropped, so the one count added above still
    // stands.
    EXPECT_EQ(scheduler.waitingCount(), 1);

    // Entrances alone beyond the bound: the oldest after the head goes, and no longer counts as waiting.
    scheduler.cleanQueue();
    scheduler.setWaitingCount(0);
    // Runs once more than the bound allows. At the last add the counter equals the bound, the
    // dropped entrance takes one off, and addWaitingCount() brings it back to the bound.
    for (int i = 0; i <= GiftScheduler::kMaxQueued; ++i) {
        scheduler.addModelToQueue(entrance);
        scheduler.addWaitingCount();
    }
    EXPECT_EQ(scheduler.queue().size(), GiftScheduler::kMaxQueued);
    EXPECT_EQ(scheduler.waitingCount(), GiftScheduler::kMaxQueued);
}

TEST_F(DisplayQueue, TheWaitingCounterAndRepeatLookups) {
    // The counter stops at zero, so a surplus reduce does not make it negative.
    scheduler.reduceWaitingCount();
    EXPECT_EQ(scheduler.waitingCount(), 0);
    for (int i = 0; i < 3; ++i)
        scheduler.addWaitingCount();
    EXPECT_FALSE(scheduler.need_stopReceiveComment());
    // Three waiting gifts still let comments through; the fourth stops them.
    scheduler.addWaitingCount();
    EXPECT_TRUE(scheduler.need_stopReceiveComment());

    scheduler.addModelToQueue(gift("7", 2));
    scheduler.addModelToQueue(gift("1", 1));
    scheduler.addModelToQueue(gift("1", 1));
    EXPECT_TRUE(scheduler.needRepeatShow(gift("1", 1)));
    // Three gifts went in and two are left after the lookup, so the repeat keeps no entry of its
    // own.
    EXPECT_EQ(scheduler.queue().size(), 2);
    EXPECT_FALSE(scheduler.needRepeatShow(gift("1", 1, "other")));
    scheduler.insertAtHead(gift("9", 1));
    EXPECT_EQ(scheduler.queue().first().giftid, "9");
}

} // namespace

namespace {

// The answer comes between 200 and 300 ms after the tap, and it is the banner's state at that
// moment that decides, not its state when tapped.
TEST_F(DisplayQueue, AHeadTapIsAnsweredAMomentLaterByABannerStillOnShow) {
    ComboBanner& banner = *scheduler.giftView3();
    QSignalSpy taps(&scheduler, &GiftScheduler::headTapped);
    banner.showWithModel(gift("1", 1));
    banner.tappedHeadView();
    advance(std::chrono::milliseconds(200));
    EXPECT_EQ(taps.size(), 0);
    advance(std::chrono::milliseconds(100));
    ASSERT_EQ(taps.size(), 1);
    EXPECT_EQ(taps.first().first().value<ZRGiftModel>().memberid, "2001") << "the card opens for the sender";

    banner.tappedHeadView();
    // Hidden after the tap but before the delay is over; the wait below is as long as the one that
    // brought the first answer.
    banner.setHidden(true);
    advance(std::chrono::milliseconds(300));
    EXPECT_EQ(taps.size(), 1) << "a banner hidden meanwhile does not answer";
}

} // namespace
