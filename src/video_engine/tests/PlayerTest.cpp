/*
 * Checks how the shared player runs work on its queue and how it looks after the sources and
 * cached textures of its own graph. The player outlives each test, so tests that put pictures into
 * its graph empty it again. Removing and reloading are followed by an empty synchronous block,
 * which returns once the work queued before it is done.
 */
#include "video_engine/player/QNTVBPlayer.h"
#include "video_engine/tests/EngineFixture.h"

#include <gtest/gtest.h>

TEST(PlayerQueue, runsNestedWorkAtOnce) {
    QNTVBPlayer& player = QNTVBPlayer::sharedPlayer();
    std::vector<int> order;
    player.runSyncOnQNTVBPlayerQueue([&] {
        order.push_back(1);
        player.runSyncOnQNTVBPlayerQueue([&] { order.push_back(2); });
        // Already on the queue, even asynchronous work runs in place, so 3 comes before 4. A
        // nested synchronous call that queued itself would wait for its own caller.
        player.runAsyncOnQNTVBPlayerQueue([&] { order.push_back(3); });
        order.push_back(4);
    });
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(player.inputSize(), QSizeF(0, 0));
}

TEST(PlayerQueue, tearingDownThePlayersGraphLeavesOtherGraphsAlone) {
    QNTVBPlayer& player = QNTVBPlayer::sharedPlayer();
    auto played = QNTVBPicture::create(patternImage(4, 4), player.graph());
    player.graph().textureCache().setOutput(played, QStringLiteral("/effects/lut1.png"));
    QNTVBSourceRegistry exporting; // an export or the live camera, running meanwhile
    auto exported = QNTVBPicture::create(patternImage(4, 4), exporting);
    auto playedTarget = makeNode<Probe>(), exportedTarget = makeNode<Probe>();
    played->addTarget(playedTarget);
    exported->addTarget(exportedTarget);
    player.removeAllSource();
    player.runSyncOnQNTVBPlayerQueue([] {});
    EXPECT_TRUE(player.sources().empty());
    // The test still holds the picture, so its links must be cut by the removal and not by its
    // destruction.
    EXPECT_TRUE(played->targets().empty());
    EXPECT_FALSE(player.graph().textureCache().outputForKey(QStringLiteral("/effects/lut1.png")));
    EXPECT_EQ(exported->targets().size(), 1U);
    EXPECT_EQ(exporting.sources().size(), 1U);
}

TEST(PlayerQueue, reloadsEverySourceOfItsGraph) {
    QNTVBPlayer& player = QNTVBPlayer::sharedPlayer();
    auto picture = QNTVBPicture::create(patternImage(4, 4), player.graph());
    auto probe = makeNode<Probe>();
    picture->addTarget(probe);
    player.reloadAllSource();
    player.runSyncOnQNTVBPlayerQueue([] {});
    // One frame came from linking the probe and the second from the reload.
    EXPECT_EQ(probe->frames(), 2);
    player.removeAllSource();
    player.runSyncOnQNTVBPlayerQueue([] {});
}

TEST(SourceCache, keepsOutputsByPath) {
    QNTVBTextureCache cache;
    QNTVBSourceRegistry graph;
    auto picture = QNTVBPicture::create(patternImage(4, 4), graph);
    // An empty path or a null output is ignored, so neither call leaves an entry.
    cache.setOutput(picture, {});
    cache.setOutput(nullptr, QStringLiteral("/a.png"));
    EXPECT_EQ(cache.count(), 0);
    cache.setOutput(picture, QStringLiteral("/a.png"));
    EXPECT_EQ(cache.outputForKey(QStringLiteral("/a.png")), picture);
    EXPECT_FALSE(cache.outputForKey(QStringLiteral("/b.png")));
    cache.clearCache();
    EXPECT_FALSE(cache.outputForKey(QStringLiteral("/a.png")));
}
