/*
 * Runs the kit end to end on real movies in the test's folder: clips are joined, edited, played in
 * a window and exported, and the results are judged by window pixels, by probing the written files
 * and by decoded frames. The plain preview follows a clock the tests move by hand, while decoding
 * and exporting go on in real time, so a test has to advance the one and wait for the other.
 * Completions land in a small recorder that must live until its one expected call has come. Each
 * window is declared before its kit, so the kit is destroyed while the host item still exists. The
 * effect preview test uses process-wide engines instead and has to drain their queues and restore
 * the speaker factory.
 */
#include "creation/kit/ZRVideoKitEngine.h"
#include "creation/players/ZRVideoBlendPlayer.h"
#include "creation/players/ZRVideoPlayer.h"
#include "creation/tests/KitMedia.h"
#include "media_edit/AssetReader.h"
#include "media_edit/tests/TestMedia.h"

#include "tests/support/PlatformTest.h"
#include "tests/support/Screenshots.h"
#include "tests/support/WindowItems.h"
#include "video_engine/gl/QNTVBGPUContext.h"
#include "video_engine/player/QNTVBPlayer.h"
#include "video_engine/sources/QNTVBAudioEngine.h"

#include <QFile>
#include <QQmlEngine>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <QVideoFrame>
#include <QVideoSink>

#include <numbers>

using namespace media_edit;
using namespace media_edit::testing;
using namespace std::chrono_literals;

namespace {

/// The plain preview on the platform clock, without a sound card.
std::unique_ptr<PreviewPlayer> quietPlayers(int type) {
    // Other player types get no player at all, so a kit built with this factory can only run the
    // plain preview.
    if (type != ZRVideoSuperPlayer::Normal)
        return nullptr;
    // Both constructor arguments are null, and the tap handling and observers are added here by
    // hand: the tests click the preview and count the kit's play, pause and progress signals.
    auto player = std::make_unique<ZRVideoPlayer>(nullptr, nullptr);
    player->addTapGesture();
    player->addPlayerObserver();
    return player;
}

// Records what an export or import reports. The callbacks it hands out capture this object by
// address, so it must neither move nor die before the operation has ended.
struct Saved {
    // Counts completions instead of noting just one, so that a second completion of the same
    // operation shows up as 2.
    int calls = 0;
    bool ok = false;
    // Tells two kinds of failure apart: a cancelled save ends with ok false and no error, a failed
    // one with ok false and an error.
    std::optional<KitError> error;
    std::vector<double> progress;

    KitProgress onProgress() {
        return [this](double p) { progress.push_back(p); };
    }
    KitCompletion onEnd() {
        return [this](bool success, const std::optional<KitError>& e) {
            ++calls;
            ok = success;
            error = e;
        };
    }
};

class KitEngineTest : public PlatformTest {
protected:
    QString path(const QString& name) const { return folder.filePath(name); }

    // The order matters to the tests: index 0 is the portrait clip, stored on its side, and index
    // 1 is the landscape clip, stored upright. Each lasts 2 seconds.
    QStringList clips() { return kit_media::portraitAndLandscape(QDir(folder.path())); }

    /// A window with an empty host item, as a host screen would give the kit.
    QQuickItem* showHost(QQuickView& view) {
        QFile host(path("Host.qml"));
        EXPECT_TRUE(host.open(QIODevice::WriteOnly));
        host.write("import QtQuick\nRectangle { objectName: \"host\"; color: \"white\" }\n");
        host.close();
        // Lets the engine find QML modules built into the program's resources, which a scene
        // loaded from a file on disk would otherwise have to name itself.
        view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        // The root item follows the window's 375 x 375, and the pixel positions checked in the
        // grabbed pictures rest on that size.
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.setSource(QUrl::fromLocalFile(path("Host.qml")));
        view.resize(375, 375);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        return view.rootObject();
    }

    /// Moves the clock in small steps, each once the decoder has the picture due by then, as in real time.
    bool playUntil(ZRVideoKitEngine& kit, QVideoSink& sink, double seconds) {
        // The cast is unchecked and holds only for kits built with quietPlayers; a kit in effect
        // mode has a ZRVideoBlendPlayer inside.
        auto& player = static_cast<ZRVideoPlayer*>(kit.zrPlayer().inner())->player();
        while (player.currentTime().seconds() < seconds) {
            const MediaTime next = player.currentTime() + MediaTime(10, 1000);
            // Start time, in microseconds, of the 30 fps picture that covers the next step: for
            // 0.04 s, 0.04 * 30 = 1.2, rounded down to picture 1, which starts at 33333. The 1e-9
            // keeps a time exactly on a picture's start from slipping to the picture before
            // through floating-point error.
            const auto due = std::llround(std::floor(next.seconds() * 30 + 1e-9) / 30 * 1e6);
            // A step may go ahead when the player holds a new picture for it, when the sink
            // already shows the due one, or when the step reaches the end, after which no further
            // picture would come. Without the second case, steps that fall within one picture
            // would wait for a new one in vain.
            if (!waitUntil([&] {
                    return player.hasNewFrame(next) || sink.videoFrame().startTime() >= due ||
                           next >= player.duration();
                }))
                return false;
            // Must match the 10/1000 s used for the next time above, or the wait would be for a
            // different moment than the one the clock moves to.
            advance(10ms);
        }
        return true;
    }

    // Starts a save and blocks until it has ended, for at most 60 seconds of real time.
    Saved save(ZRVideoKitEngine& kit, const QString& out) {
        Saved saved;
        kit.saveVideoToPath(out, saved.onProgress(), saved.onEnd());
        EXPECT_TRUE(waitUntil([&] { return saved.calls > 0; }, 60s));
        // Runs whatever is still queued after the first completion, so that a repeated one would
        // be counted before the check below.
        drainEvents();
        EXPECT_EQ(saved.calls, 1);
        return saved;
    }
};

TEST_F(KitEngineTest, JoinsClipsWithTransitionsAndMusicAndSavesWhatThePreviewShows) {
    QQuickView view;
    QQuickItem* host = showHost(view);
    ZRVideoKitEngine kit(clips(), host, false, quietPlayers);
    ASSERT_EQ(kit.clips().size(), 2U);
    ASSERT_EQ(kit.originalAssets().size(), 2U);
    // The transition makes the two clips overlap: 2 + 2 seconds of footage come to 3.7 seconds, so
    // 0.3 seconds are shared, from 1.7 to 2.0.
    kit.updateTransitionEffect({11});
    EXPECT_TRUE(kit.hasTransition());
    // The spies are attached before the music is applied, because applying it starts playback and
    // that first play signal is counted.
    QSignalSpy plays(&kit, &ZRVideoKitEngine::playerDoPlay);
    QSignalSpy pauses(&kit, &ZRVideoKitEngine::playerDoPause);
    QSignalSpy progress(&kit, &ZRVideoKitEngine::playerProgress);

    Saved music;
    kit.applyMusic(makeSound(path("music.m4a"), 330, 1.5, 0.5), music.onEnd());
    // Checked without any waiting: the completion has to run before applyMusic returns.
    EXPECT_EQ(music.calls, 1);
    EXPECT_TRUE(music.ok);
    EXPECT_EQ(plays.size(), 1);
    EXPECT_TRUE(kit.isPlaying());
    EXPECT_NEAR(kit.editor().duration().seconds(), 3.7, 0.01);

    QQuickItem* picture = window_items::find(&view, "videoPreviewPicture");
    ASSERT_TRUE(picture);
    auto* sink = picture->property("videoSink").value<QVideoSink*>();
    ASSERT_TRUE(sink);
    ASSERT_TRUE(playUntil(kit, *sink, 1.0));
    // Sink times are in microseconds. At 1.0 s the picture may lag by one frame of 33333, which
    // gives 966667 and still passes; two frames behind would fail.
    EXPECT_GE(sink->videoFrame().startTime(), 960'000);
    EXPECT_FALSE(progress.isEmpty());
    EXPECT_GT(progress.last().front().toDouble(), 0.2);
    const QImage shot = view.grabWindow();
    EXPECT_TRUE(saveScreenshot(shot, "creation-kit-preview.png"));
    EXPECT_TRUE(near(QColor(shot.pixel(330, 40)), quarterColour(false, false))); // the portrait clip, upright

    // A tap on the preview pauses it.
    ASSERT_TRUE(window_items::click(&view, "videoPreviewTap"));
    EXPECT_EQ(pauses.size(), 1);
    EXPECT_FALSE(kit.isPlaying());

    const Saved saved = save(kit, path("out.mp4"));
    EXPECT_TRUE(saved.ok);
    EXPECT_FALSE(saved.error);
    EXPECT_EQ(saved.progress.back(), 1.0);
    EXPECT_EQ(probe(path("out.mp4"), "v:0", "codec_name,width,height"), "codec_name=h264\nwidth=480\nheight=480\n");
    EXPECT_EQ(probe(path("out.mp4"), "a:0", "codec_name"), "codec_name=aac\n");
    const auto written = FileAsset::open(path("out.mp4"));
    ASSERT_TRUE(written);
    EXPECT_NEAR(written->duration().seconds(), 3.7, 0.05);
    ReaderSettings settings;
    // The reader gets the same composition and video composition the editor plays, so its pictures
    // stand for the preview without depending on playback timing.
    settings.videoComposition = kit.editor().videoComposition();
    AssetReader preview(kit.editor().playingComposition(), settings);
    const auto pictures = decodePictures(path("out.mp4"));
    // One moment in each clip alone and one in the middle of the transition: 1.85 lies halfway
    // between 1.7 and 2.0.
    for (const double seconds : {0.5, 1.85, 3.2}) {
        SCOPED_TRACE(seconds);
        const auto frame = preview.videoFrameAt(MediaTime::fromSeconds(seconds, 30));
        ASSERT_TRUE(frame);
        // The saved movie is indexed by picture at 30 per second: 0.5 s is picture 15 and 3.2 s is
        // picture 96.
        const auto index = static_cast<std::size_t>(std::lround(seconds * 30));
        ASSERT_LT(index, pictures.size());
        // Encoding is lossy, so the pictures are compared by signal-to-noise ratio and not for
        // equality. The conversion gives the preview's picture a fixed pixel format first.
        EXPECT_GT(psnr(frame->image.convertToFormat(QImage::Format_ARGB32_Premultiplied), pictures[index]), 28);
    }
    // The music fades by its ramps over the last two seconds.
    const AudioMix& mix = kit.editor().audioMix();
    ASSERT_FALSE(mix.inputParameters.empty());
    // The fade runs from 3.7 - 2 = 1.7 s to 3.7 s, so 2.7 s is its middle and the volume there is
    // half.
    EXPECT_NEAR(mix.inputParameters.back().volumeAt(MediaTime::fromSeconds(2.7, 600)), 0.5, 0.01);
}

TEST_F(KitEngineTest, EditsReachThePreviewWithoutOpeningTheFilesAgain) {
    QQuickView view;
    ZRVideoKitEngine kit(clips(), showHost(view), false, quietPlayers);
    ASSERT_TRUE(kit.loadEditorAndPlay(false));
    // The host's queue beside the preview runs its blocks in order, off the main thread.
    std::vector<int> order;
    std::thread::id ranOn;
    kit.playerAsyncQueue().runAsync([&] { order.push_back(1); });
    // Waiting for this second block also makes it sound to read order and ranOn on the main
    // thread: both were written on the queue before runSync returned.
    kit.playerAsyncQueue().runSync([&] {
        order.push_back(2);
        ranOn = std::this_thread::get_id();
    });
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_NE(ranOn, std::this_thread::get_id());
    // Kept from before the edits, so that the pieces played later can be compared with them by
    // identity and not merely by path.
    const auto first = kit.editor().clips[0].asset;
    const auto second = kit.editor().clips[1].asset;

    // Traced from [portrait, landscape]: duplicating gives [portrait, landscape, landscape], the
    // exchange puts portrait last, the first clip is cut to 1 second, and removing index 2 drops
    // portrait. Two landscape clips of 1 and 2 seconds remain, hence the 3 seconds below.
    kit.duplicateClipAt(1);
    kit.exchangeClipAtIndex(0, 2);
    kit.updateTimeRangeAt(0, {MediaTime::zero(), MediaTime(1, 1)});
    kit.updateTimeRangeAt(7, {MediaTime::zero(), MediaTime(1, 1)}); // no such clip
    kit.editor().clips[1].muteAudio = true;
    kit.editor().setEditorPlayRate(1.0);
    kit.removeClipAt(2);
    kit.insertClipAt(5, path("portrait.mp4")); // beyond the end: nothing
    EXPECT_EQ(kit.clips().size(), 2U);
    EXPECT_EQ(kit.getCurrentDuration(), MediaTime::fromSeconds(3, 600));
    kit.applyPlay(false);
    EXPECT_NEAR(kit.editor().duration().seconds(), 3.0, 0.01);
    ASSERT_TRUE(kit.usedAsset());
    EXPECT_NEAR(kit.usedAsset()->duration().seconds(), 3.0, 0.01);
    // Every piece of what plays is one of the files opened at the start.
    const auto* composition = dynamic_cast<const Composition*>(kit.usedAsset().get());
    ASSERT_TRUE(composition);
    for (const CompositionTrack& track : composition->compositionTracks()) {
        for (const CompositionSegment& segment : track.segments) {
            // Gaps are ruled out first, before the source is read, and the suffix test leaves
            // aside pieces that do not come from a movie file.
            if (!segment.isGap() && segment.source->path().endsWith(".mp4")) {
                EXPECT_TRUE(segment.source == first || segment.source == second);
            }
        }
    }

    // An overlay swapped into the plain preview is drawn over its pictures, in step, without a reload.
    kit.updateWithAnimatedLayer(kit_media::badgeOverlay(480, QRectF(0, 400, 80, 80)), false);
    kit.resume();
    auto* sink = window_items::find(&view, "videoPreviewPicture")->property("videoSink").value<QVideoSink*>();
    ASSERT_TRUE(sink);
    ASSERT_TRUE(playUntil(kit, *sink, 0.5));
    const QImage shot = view.grabWindow();
    // The overlay's side of 480 is drawn into 375 window pixels, a scale of 0.78125. The badge at
    // (0, 400), 80 x 80, then covers x from 0 to 62.5 and y from 312.5 to 375, and this point lies
    // inside it.
    EXPECT_TRUE(near(QColor(shot.pixel(20, 360)), Qt::magenta));
    EXPECT_TRUE(saveScreenshot(shot, "creation-kit-overlay.png"));

    // With no clip left there is nothing to show.
    kit.removeAllClips();
    EXPECT_FALSE(kit.loadEditorAndPlay());
    Saved music;
    // The music file does not exist either, yet the missing clips are what has to be reported.
    kit.applyMusic(path("none.m4a"), music.onEnd());
    EXPECT_FALSE(music.ok);
    EXPECT_EQ(music.error, KitError::noClip());
    EXPECT_EQ(music.error->text, "视频片段不存在");
}

TEST_F(KitEngineTest, LeavingTheForegroundCancelsTheSaveOnceAndKeepsTheOldFile) {
    QQuickView view;
    ZRVideoKitEngine kit(clips(), showHost(view), false, quietPlayers);
    ASSERT_TRUE(kit.loadEditorAndPlay(true));
    QFile old(path("out.mp4"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old content serves as a marker: a cancelled save must leave these bytes at the target
    // path, not a partial movie or no file.
    old.write("old");
    old.close();
    Saved saved;
    kit.saveVideoToPath(path("out.mp4"), saved.onProgress(), saved.onEnd());
    platform.events.setInForeground(false);
    ASSERT_TRUE(waitUntil([&] { return saved.calls > 0; }, 60s));
    drainEvents();
    EXPECT_EQ(saved.calls, 1);
    EXPECT_FALSE(saved.ok);
    // No error goes with a cancellation, which is how a caller tells it from a failed export.
    EXPECT_FALSE(saved.error);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
    old.close();
    EXPECT_FALSE(kit.isPlaying());

    // Back in the foreground, a resume builds the preview again 0.3 s later and plays it.
    platform.events.setInForeground(true);
    QSignalSpy plays(&kit, &ZRVideoKitEngine::playerDoPlay);
    kit.resume();
    // The two steps stand on either side of the 0.3 s delay: nothing has played at 0.2 s, and by
    // 0.35 s exactly one play has been signalled.
    advance(200ms);
    EXPECT_TRUE(plays.isEmpty());
    advance(150ms);
    EXPECT_EQ(plays.size(), 1);
    // Pulled headphones pause; new ones do nothing.
    platform.events.reportAudioRouteChange(SystemEvents::AudioRouteChange::NewDeviceAvailable);
    EXPECT_TRUE(kit.isPlaying());
    platform.events.reportAudioRouteChange(SystemEvents::AudioRouteChange::OldDeviceUnavailable);
    EXPECT_FALSE(kit.isPlaying());

    // A save with an overlay is cancelled alike, and so is one with effects and an overlay in its second pass.
    const OverlayLayer overlay = kit_media::badgeOverlay(480, QRectF(0, 400, 80, 80));
    kit.setAnimatedLayer(overlay);
    QFile invert(path("invert.fsh"));
    ASSERT_TRUE(invert.open(QIODevice::WriteOnly));
    // Inverts each colour channel and keeps the picture opaque, so that white becomes black.
    invert.write("varying highp vec2 texCoord; uniform sampler2D tex1; void main() { "
                 "gl_FragColor = vec4(1.0 - texture2D(tex1, texCoord).rgb, 1.0); }");
    invert.close();
    for (const bool effects : {false, true}) {
        // The first round uses only the overlay set above; the second adds the shader, which
        // splits the save into an effect pass and an overlay pass.
        if (effects)
            kit.zrPlayer().setPlayItem(
                kit.editor().getPlayerItem(), overlay,
                QJsonArray{QJsonObject{{"require", "oneSource"}, {"fshPath", path("invert.fsh")}}});
        Saved overlaid;
        bool left = false;
        // Halfway is where the second pass begins.
        kit.saveVideoToPath(
            path("out.mp4"),
            [&](double p) {
                overlaid.progress.push_back(p);
                // With effects, progress above 0.5 means the second pass is running; without them,
                // the first progress above 0 will do. The flag makes the app leave once only, and
                // its check after the wait proves that this point was reached before the save
                // ended.
                if (!left && p > (effects ? 0.5 : 0.0)) {
                    left = true;
                    platform.events.setInForeground(false);
                }
            },
            overlaid.onEnd());
        ASSERT_TRUE(waitUntil([&] { return overlaid.calls > 0; }, 60s));
        drainEvents();
        // Restored before the next round, which would otherwise start its save in the background.
        platform.events.setInForeground(true);
        EXPECT_TRUE(left) << effects;
        EXPECT_EQ(overlaid.calls, 1) << effects;
        EXPECT_FALSE(overlaid.ok) << effects;
        EXPECT_FALSE(overlaid.error) << effects;
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), "old") << effects;
        old.close();
    }
}

TEST_F(KitEngineTest, OverlaySavesAndTheirSecondPassKeepTheEditorsSize) {
    QQuickView view;
    ZRVideoKitEngine kit(clips(), showHost(view), false, quietPlayers);
    kit.editor().videoSize = QSizeF(320, 320);
    // The overlay's side equals the video size, so badge coordinates are output pixels: it covers
    // (0, 280) to (40, 320), and the point (20, 300) checked below is its centre.
    const OverlayLayer overlay = kit_media::badgeOverlay(320, QRectF(0, 280, 40, 40));
    kit.setAnimatedLayer(overlay);
    ASSERT_TRUE(kit.loadEditorAndPlay(false));

    // An overlay without effects: the editor's export, with the badge burnt in.
    Saved plain = save(kit, path("badge.mp4"));
    EXPECT_TRUE(plain.ok);
    const QImage badged = decodePictures(path("badge.mp4")).at(5);
    EXPECT_TRUE(near(QColor(badged.pixel(20, 300)), Qt::magenta));

    // The engine's own effect export inverts the pictures; the badge goes on afterwards, as it is.
    QFile invert(path("invert.fsh"));
    ASSERT_TRUE(invert.open(QIODevice::WriteOnly));
    invert.write("varying highp vec2 texCoord; uniform sampler2D tex1; void main() { "
                 "gl_FragColor = vec4(1.0 - texture2D(tex1, texCoord).rgb, 1.0); }");
    invert.close();
    kit.zrPlayer().setPlayItem(kit.editor().getPlayerItem(), overlay,
                               QJsonArray{QJsonObject{{"require", "oneSource"}, {"fshPath", path("invert.fsh")}}});
    const Saved inverted = save(kit, path("inverted.mp4"));
    ASSERT_TRUE(inverted.ok) << (inverted.error ? inverted.error->text.toStdString() : std::string());
    EXPECT_EQ(probe(path("inverted.mp4"), "v:0", "width,height"), "width=320\nheight=320\n");
    const QImage after = decodePictures(path("inverted.mp4")).at(5);
    // Still magenta and not its inverse, green: the overlay is drawn after the effect and the
    // shader never sees it.
    EXPECT_TRUE(near(QColor(after.pixel(20, 300)), Qt::magenta));
    // A point outside the badge, taken from the plain export at the same picture index. Both
    // movies have gone through the same scaling, so only the inversion should set them apart.
    const QColor was = badged.pixelColor(160, 100);
    EXPECT_TRUE(near(after.pixelColor(160, 100), QColor(255 - was.red(), 255 - was.green(), 255 - was.blue())));

    // The same through a stand-in for the effect pass: it runs aside, then the overlay at the editor's size.
    kit.saver().effectExport = [](ZRVideoEditor& editor, const QJsonArray&, int bitRate, const QString& out,
                                  KitProgress progress, KitCompletion completion) -> QPointer<QObject> {
        return QPointer<QObject>(editor.exportWithBitRate(
            bitRate, std::nullopt, out, std::move(progress),
            [completion = std::move(completion)](const QString&, bool ok) { completion(ok, std::nullopt); }));
    };
    kit.zrPlayer().setPlayItem(kit.editor().getPlayerItem(), overlay,
                               QJsonArray{QJsonObject{{"require", "oneSource"}}});
    // The folder "dir" does not exist beforehand, so saving has to create it. The first pass is
    // written next to the target as clip_tmp.mp4, and that file is still there after the save.
    Saved twice = save(kit, path("dir/clip.mp4"));
    EXPECT_TRUE(twice.ok);
    EXPECT_TRUE(QFile::exists(path("dir/clip_tmp.mp4")));
    EXPECT_EQ(probe(path("dir/clip.mp4"), "v:0", "width,height"), "width=320\nheight=320\n");
    ASSERT_FALSE(twice.progress.empty());
    // Progress must not fall back when the second pass takes over from the first.
    EXPECT_TRUE(std::is_sorted(twice.progress.begin(), twice.progress.end()));
    // A value in this range shows that the first pass reports into the lower half of the scale,
    // and does so while it runs, not just at its end.
    EXPECT_TRUE(
        std::any_of(twice.progress.begin(), twice.progress.end(), [](double p) { return p > 0.2 && p <= 0.5; }));

    // A first pass that fails is a failure with its error; no effect export at all is one too, never a success.
    kit.saver().effectExport = [](ZRVideoEditor&, const QJsonArray&, int, const QString&, const KitProgress&,
                                  const KitCompletion& completion) -> QPointer<QObject> {
        // Completes before the function has returned, so the saver must cope with an end that
        // arrives before it holds any export object.
        completion(false, KitError::buildError("engine", 7));
        return nullptr;
    };
    EXPECT_EQ(save(kit, path("failed.mp4")).error, KitError::buildError("engine", 7));
    // An empty function stands for having no effect export; the save then ends with badExport
    // instead of quietly leaving the effects out.
    kit.saver().effectExport = {};
    EXPECT_EQ(save(kit, path("failed.mp4")).error, KitError::badExport());
    EXPECT_FALSE(QFile::exists(path("failed.mp4")));
}

TEST_F(KitEngineTest, PickedAndImportedVideosBecomeEditable) {
    const QStringList files = clips();
    QFile old(path("picked.mp4"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // Does for the saver's static functions what save() does for a kit: starts one, waits for its
    // end and checks that it ended once.
    const auto run = [&](const std::function<void(KitProgress, KitCompletion)>& start) {
        Saved saved;
        start(saved.onProgress(), saved.onEnd());
        EXPECT_TRUE(waitUntil([&] { return saved.calls > 0; }, 60s));
        drainEvents();
        EXPECT_EQ(saved.calls, 1);
        return saved;
    };
    // Upright: copied as it is over the old file.
    const Saved copied = run([&](KitProgress p, KitCompletion c) {
        KitSaver::dealWithPickerMediaInfo(PickerMediaInfo{files[1]}, path("picked.mp4"), std::move(p), std::move(c));
    });
    EXPECT_TRUE(copied.ok);
    // Exactly a start and an end are reported, as there is no encoding to follow. The equal file
    // sizes below are the sign of a plain copy.
    EXPECT_EQ(copied.progress, (std::vector<double>{0, 1}));
    EXPECT_EQ(QFileInfo(path("picked.mp4")).size(), QFileInfo(files[1]).size());
    // Turned: made upright at its own size.
    const Saved turned = run([&](KitProgress p, KitCompletion c) {
        KitSaver::dealWithPickerMediaInfo(PickerMediaInfo{files[0]}, path("upright.mp4"), std::move(p), std::move(c));
    });
    EXPECT_TRUE(turned.ok);
    // Stored as 320 x 176 with a quarter turn, the clip comes out with its sides swapped and no
    // turn left to apply.
    EXPECT_EQ(probe(path("upright.mp4"), "v:0", "width,height"), "width=176\nheight=320\n");
    // Nothing to pick, and an import that cannot be written.
    const Saved none = run([&](KitProgress p, KitCompletion c) {
        KitSaver::dealWithPickerMediaInfo(std::nullopt, path("x.mp4"), std::move(p), std::move(c));
    });
    // Picking nothing ends like a cancellation: not ok, but without an error.
    EXPECT_FALSE(none.ok);
    EXPECT_FALSE(none.error);
    const Saved unwritable = run([&](KitProgress p, KitCompletion c) {
        // Folders cannot be created under /proc, even with full rights, so this write fails on any
        // Linux machine.
        KitSaver::dealWithImportURL(files[1], "/proc/no/such/folder/x.mp4", std::move(p), std::move(c));
    });
    EXPECT_FALSE(unwritable.ok);
    EXPECT_EQ(unwritable.error, KitError::badExport());
}

TEST_F(KitEngineTest, TheEffectPreviewPlaysThroughTheEngineWithClipSoundAndMusicApart) {
    // A factory that yields no speaker lets the audio engine run without a sound card. The setting
    // is shared by the whole process, so the test puts the real factory back at its end.
    QNTVBAudioEngine::setSpeakerFactory([] { return std::unique_ptr<Speaker>(); });
    {
        // The inner block destroys the kit and then its window before the shared engines are shut
        // down below.
        QQuickView view;
        QQuickItem* host = showHost(view);
        // The portrait clip alone, so that whenever the picture is taken it shows upright.
        ZRVideoKitEngine kit(QStringList{clips()[0]}, host, true);
        ASSERT_TRUE(qobject_cast<ZRVideoBlendPlayer*>(kit.zrPlayer().inner()));
        QSignalSpy progress(&kit, &ZRVideoKitEngine::playerProgress);
        Saved music;
        kit.applyMusic(makeSound(path("music.m4a"), 330, 1.5, 0.5), music.onEnd());
        ASSERT_TRUE(music.ok);
        auto* display = window_items::find(&view, "videoPreviewEffectPicture");
        ASSERT_TRUE(display);
        // Several shown frames are awaited, as this preview is not stepped by the test's clock and
        // its first picture may take a while.
        ASSERT_TRUE(waitUntil([&] { return display->property("shownFrames").toInt() > 5 && !progress.isEmpty(); }));
        EXPECT_TRUE(kit.isPlaying());
        const QImage shot = view.grabWindow();
        EXPECT_TRUE(saveScreenshot(shot, "creation-kit-effect-preview.png"));
        EXPECT_TRUE(near(QColor(shot.pixel(330, 40)), quarterColour(false, false)));

        // The source's slot holds the clips' sound alone; the music is in its own slot, once.
        QNTVBPlayer::sharedPlayer().runSyncOnQNTVBPlayerQueue([] {});
        const auto clipSound = QNTVBAudioEngine::sharedEngine().track(0)->asset();
        const auto musicSound = QNTVBAudioEngine::sharedEngine().track(1)->asset();
        ASSERT_TRUE(clipSound && musicSound);
        // One audio track means the music was not mixed into the clips' sound, where it would be
        // heard a second time.
        EXPECT_EQ(clipSound->tracks(TrackKind::Audio).size(), 1U);
        EXPECT_FALSE(clipSound->tracks(TrackKind::Video).empty());
        EXPECT_EQ(musicSound->tracks(TrackKind::Video).size(), 0U);

        ASSERT_TRUE(window_items::click(&view, "videoPreviewTap"));
        EXPECT_FALSE(kit.isPlaying());
        kit.clean();
    }
    // The engine lets its movies go on its own threads: they are gone before the process ends.
    QNTVBPlayer::sharedPlayer().cleanUp();
    QNTVBPlayer::sharedPlayer().runSyncOnQNTVBPlayerQueue([] {});
    runSynchronouslyOnContextQueue([] {});
    QNTVBAudioEngine::setSpeakerFactory([] { return Speaker::create(); });
}

TEST_F(KitEngineTest, AThemeCutsTheFootageRendersItsSpecialPiecesAndPlaysThem) {
    QQuickView view;
    ZRVideoKitEngine kit(clips(), showHost(view), false, quietPlayers);
    ZRVideoEffectModel theme;
    // Cuts the 4 seconds of joined footage into five pieces. "0-1" and "3-end" play as they are, 1
    // second each; "1-2-2" takes 0.5 seconds for its 1 second of footage, "2-2-0.5" makes 0.5
    // seconds from a span of no length, and "2.2-3-r1" lasts 0.8. Together that is 3.8 seconds.
    theme.applyConfigData(R"({"themeDisplayName": "跳", "videoEffect": [
        {"require": "ClipJump", "clips": ["0-1", "1-2-2", "2-2-0.5", "2.2-3-r1", "3-end"]},
        {"require": "oneSource"}]})");
    int begun = 0;
    Saved applied;
    kit.applyEffect(
        theme, [&] { ++begun; }, applied.onEnd());
    // The begin callback has run by the time applyEffect returns, while the completion has to be
    // waited for because pieces are rendered in between.
    EXPECT_EQ(begun, 1);
    ASSERT_TRUE(waitUntil([&] { return applied.calls > 0; }, 60s));
    EXPECT_TRUE(applied.ok);
    // The ClipJump entry is used up by the cutting, so only the other effect is left for the
    // player to apply.
    ASSERT_EQ(kit.effectArray().size(), 1);
    EXPECT_EQ(kit.effectArray()[0].toObject()["require"].toString(), "oneSource");
    // Three pieces were rendered and stand in the cut-up; the plain ones stay pieces of the clips.
    int rendered = 0;
    for (const TimeJumpEntry& entry : kit.editor().timeJumpArray())
        rendered += std::holds_alternative<QString>(entry) ? 1 : 0;
    EXPECT_EQ(rendered, 3);
    EXPECT_NEAR(kit.editor().duration().seconds(), 1 + 0.5 + 0.5 + 0.8 + 1, 0.2);
    ASSERT_TRUE(kit.usedAsset());

    // Without a theme: no music, the logo on.
    Saved none;
    // An empty begin callback is allowed. Applying no theme also has to undo the earlier one, so
    // the cut-up list is expected to be empty again.
    kit.applyEffect(std::nullopt, {}, none.onEnd());
    ASSERT_TRUE(waitUntil([&] { return none.calls > 0; }));
    EXPECT_TRUE(none.ok);
    EXPECT_TRUE(kit.currentMusicPath().isEmpty());
    EXPECT_TRUE(kit.videoEffect().needVideoLogo);
    EXPECT_TRUE(kit.editor().timeJumpArray().empty());
}

} // namespace
