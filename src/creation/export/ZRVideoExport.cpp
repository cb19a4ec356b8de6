/*
 * Runs one effect export at a time, from the editor's layout through a movie and an export session
 * to a finished file. The engine is first taken from the preview player, the layout is rebuilt if
 * asked, and the session then writes to a file aside. Its completion handler commits that file,
 * reports one end through the blocks and drops the session. speedES_ marks the running session;
 * cancelExport and the handler both clear it.
 */
#include "creation/export/ZRVideoExport.h"

#include "platform/Files.h"
#include "video_engine/export/QNTVBExportSession.h"
#include "video_engine/player/QNTVBPlayer.h"
#include "video_engine/sources/QNTVBMovie.h"

using namespace media_edit;

/// The session's progress reports, on the main thread.
class ZRVideoExport::Progress : public QNTVideoBlendExportSessionDelegate {
public:
    void exportSessionExportingProgress(QNTVBExportSession&, double progress) override {
        if (exporting)
            exporting(progress);
    }
    std::function<void(double)> exporting;
};

ZRVideoExport::ZRVideoExport(QObject* parent) : QObject(parent), progress_(std::make_shared<Progress>()) {}

// The handler captures this object, so the running export has to end while the members still
// exist; the base destructor would delete the child session too late for that.
ZRVideoExport::~ZRVideoExport() {
    cancelExport();
}

void ZRVideoExport::superExportNeedRebuild(bool rebuild, ZRVideoEditor& editor, const QJsonArray& effects,
                                           const std::optional<OverlayLayer>& overlay, int bitRate, const QString& path,
                                           ZRVideoExportBlocks blocks) {
    // The preview lets go of the engine before the export takes it.
    QNTVBPlayer::sharedPlayer().cleanUp();
    // The silent track is added before the layout is built. The overlay is arranged in this branch
    // alone, so without a rebuild the argument has no effect.
    if (rebuild) {
        editor.arrangeAudioTrackFromFile(muteSoundPath);
        editor.buildCompositionForClips();
        if (overlay)
            editor.arrangeAnimatedLayer(*overlay);
    }
    // Copied, not moved, because the whole set of blocks goes into the completion handler further
    // down.
    progress_->exporting = blocks.exporting;
    // What plays is what is exported: the trimmed composition after a smart build, with the music.
    const auto asset = editor.playingComposition();
    auto movie = QNTVBMovie::create(asset, graph_);
    // This failure is reported before the call returns, with no session created and speedES_
    // unchanged.
    if (!movie) {
        if (blocks.failed)
            blocks.failed(QStringLiteral("nothing is built"));
        return;
    }
    movie->setVideoComposition(editor.videoComposition());
    auto* session = new QNTVBExportSession(movie, this);
    session->setVideoComposition(editor.videoComposition());
    session->setAudioMix(editor.audioMix());
    session->videoEffect = effects;
    session->delegate = progress_;
    session->fileType = FileType::Mpeg4;
    // Written aside and renamed only when whole: the old movie at the path, which may be this edit's own source,
    // stays until then.
    auto aside = std::make_shared<files::AsideFile>(path);
    session->outputURL = aside->path();
    session->setBitRate(static_cast<quint64>(bitRate));
    session->setVideoSize(editor.videoSize.toSize());
    // Set before the start, so that cancelExport can reach the session and the handler finds it
    // here even if the export ends at once.
    speedES_ = session;
    session->exportAsynchronouslyWithCompletionHandler([this, session, path, aside, blocks = std::move(blocks)] {
        switch (session->status()) {
        case QNTVBExportSession::Completed:
            // Finishing the encoding is not yet success: exported is called only after the file
            // aside has taken its place at the path. The other ends never commit, so the old movie
            // stays.
            if (!aside->commit()) {
                if (blocks.failed)
                    blocks.failed(QStringLiteral("the movie could not be put in place"));
            } else if (blocks.exported) {
                blocks.exported(path);
            }
            break;
        case QNTVBExportSession::Cancelled:
            if (blocks.cancelled)
                blocks.cancelled();
            break;
        default:
            if (blocks.failed)
                blocks.failed(session->error());
            break;
        }
        // Cleared only if it still names this session, since one of the blocks just called may
        // have started another export.
        if (speedES_ == session)
            speedES_ = nullptr;
        // The session is still running this handler, so its deletion waits for the event loop.
        session->deleteLater();
    });
}

void ZRVideoExport::cancelExport() {
    // The member is emptied before the session is cancelled, so the handler that runs meanwhile,
    // or a new export begun from its cancelled block, is not overwritten afterwards.
    if (QNTVBExportSession* session = std::exchange(speedES_, nullptr))
        session->cancelExport();
}
