/*
 * Drives a ZRVideoSuperPlayer through the ZRVideoPlayer it wraps and checks what its signals and
 * getters report. Control runs from the outer player to the inner one, while signal spies on the
 * outer player count plays, pauses and progress reports. The steps build on one another: an item
 * is set, a poster covers it and is hidden again, then come play, stop and the volumes.
 */
#include "creation/players/ZRVideoPlayer.h"
#include "creation/players/ZRVideoSuperPlayer.h"
#include "creation/tests/KitMedia.h"

#include "tests/support/PlatformTest.h"

#include <QSignalSpy>

using namespace media_edit;

namespace {

class PlayersTest : public PlatformTest {
protected:
    PlayerItem item() {
        const auto asset = FileAsset::open(kit_media::portraitAndLandscape(QDir(folder.path()))[1]);
        return {asset, VideoComposition::plain(*asset), std::nullopt};
    }
};

TEST_F(PlayersTest, TheSwitchingPlayerForwardsToItsOneInnerPlayerAndItsPosterHoldsTaps) {
    // No inner player for another type: nothing happens and nothing is reported.
    ZRVideoSuperPlayer none(2, std::make_unique<ZRVideoPlayer>(nullptr, nullptr));
    EXPECT_FALSE(none.inner());
    none.play();
    EXPECT_FALSE(none.isPlaying());
    EXPECT_EQ(none.currentPlayingTime(), 0);

    auto plain = std::make_unique<ZRVideoPlayer>(nullptr, nullptr);
    plain->addTapGesture();
    ZRVideoSuperPlayer player(ZRVideoSuperPlayer::Normal, std::move(plain));
    // The spies are attached before setPlayItem because the first progress report is emitted
    // inside that call and would be missed afterwards.
    QSignalSpy plays(&player, &ZRVideoSuperPlayer::didPlay);
    QSignalSpy pauses(&player, &ZRVideoSuperPlayer::didPause);
    QSignalSpy progress(&player, &ZRVideoSuperPlayer::progress);
    const QJsonArray effects{QJsonObject{{"require", "oneSource"}}};
    player.setPlayItem(item(), std::nullopt, effects);
    EXPECT_EQ(player.getPlayerEffectArray(), effects); // kept though the plain player applies none
    ASSERT_EQ(progress.size(), 1);                     // 0 at once
    EXPECT_EQ(progress.front().front().toDouble(), 0.0);
    ASSERT_TRUE(player.getCurrentPlayerItem());

    QImage poster(8, 8, QImage::Format_ARGB32_Premultiplied);
    poster.fill(Qt::red);
    player.setImage(poster);
    EXPECT_TRUE(player.posterVisible());
    EXPECT_TRUE(player.posterSource().startsWith("data:image/png;base64,"));
    player.playerTapped();
    EXPECT_TRUE(plays.isEmpty()); // the poster holds the tap
    // With the poster gone the same tap starts playback, which shows that it was the poster that
    // held the earlier one.
    player.hideImageForVideo();
    player.playerTapped();
    EXPECT_EQ(plays.size(), 1);
    EXPECT_TRUE(player.isPlaying());
    player.stop();
    EXPECT_EQ(pauses.size(), 1);
    EXPECT_FALSE(player.isPlaying());

    // The balance of clip sound and music, and mute.
    auto* inner = static_cast<ZRVideoPlayer*>(player.inner());
    // The intensity is the clip's share and the music gets the rest: 0.25 leaves 1 - 0.25 = 0.75
    // for bgmPlayer.
    inner->setSoundMixIntensity(0.25);
    EXPECT_DOUBLE_EQ(inner->player().volume(), 0.25);
    EXPECT_DOUBLE_EQ(inner->bgmPlayer().volume(), 0.75);
    inner->muteSound = true;
    inner->mute();
    EXPECT_DOUBLE_EQ(inner->player().volume(), 0);
    // Back in front nothing plays by itself.
    inner->didBecomeActive();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(inner->getImageAtSecond(0.5).isNull());
}

} // namespace
