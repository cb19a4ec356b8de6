/*
 * Plays one voice clip at a time, from a local file or after a download, and reports its progress.
 * play() stops whatever is running, and startFile() opens a speaker and a worker that decodes the
 * clip and feeds it in small blocks. The two threads share a Playback: the worker publishes its
 * counters there, and poll() turns them into progress and notices the end. stop() is the common
 * way out, and its generation count makes late download results void.
 */
#include "messages/voice/ZRAmrPlayer.h"

#include "api/BaseDownloadManager.h"
#include "messages/voice/AmrCodec.h"
#include "messages/voice/FrostelPublicMethod.h"
#include "platform/Files.h"
#include "platform/QNTFilePath.h"
#include "platform/ThreadReaper.h"
#include "platform/media/Speaker.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

constexpr int kBlockSamples = amr::kFrameSamples;
/// Sound handed to the speaker ahead of what it plays.
constexpr std::chrono::milliseconds kAhead{200};

// Makes the folder when missing; the path is empty while there is no QNTFilePath instance.
QString playFolder() {
    if (!QNTFilePath::hasSharedInstance())
        return {};
    QString folder = QNTFilePath::sharedInstance().documentsPath() + '/' + FrostelPublicMethod::kFolder + "/play";
    QDir().mkpath(folder);
    return folder;
}

} // namespace

// Shared by the player and its worker, so it outlives whichever lets go first. A total of -1 means
// not decoded yet, which poll() must tell apart from 0.
struct ZRAmrPlayer::Playback {
    std::mutex mutex;
    std::condition_variable_any wake;
    std::atomic<qint64> total = -1; ///< samples, once decoded; 0 for a clip that could not be read
    std::atomic<qint64> written = 0;
    std::atomic<bool> done = false;
    /// The speaker, for as long as this playback may write to it; the main thread takes it away before it goes.
    std::mutex gate;
    Speaker* speaker = nullptr;
    std::jthread worker;

    /// Whether the speaker wants more; false once it was taken away.
    bool wantsMore() {
        const std::scoped_lock lock(gate);
        return speaker && speaker->latency() < kAhead;
    }
    bool write(const std::int16_t* samples, std::size_t count) {
        // Holding the gate through the write makes stop() wait for it before the speaker is
        // destroyed. False tells the worker to quit.
        const std::scoped_lock lock(gate);
        if (!speaker)
            return false;
        speaker->write(reinterpret_cast<const std::uint8_t*>(samples), count * 2);
        return true;
    }
};

ZRAmrPlayer::ZRAmrPlayer(SpeakerSource speakers, QObject* parent)
    : QObject(parent), speakers_(speakers ? std::move(speakers) : SpeakerSource(&Speaker::create)) {}

ZRAmrPlayer::~ZRAmrPlayer() {
    stop();
}

// The name is a digest of the absolute path, so the same clip maps to the same WAV file each time.
QString ZRAmrPlayer::wavPathFor(const QString& amrPath) {
    const QString folder = playFolder();
    return folder.isEmpty() ? QString()
                            : folder + '/' + files::digestName(QFileInfo(amrPath).absoluteFilePath()) + ".wav";
}

QString ZRAmrPlayer::ConvertAmrToWav(const QString& amrPath) {
    const QString wav = wavPathFor(amrPath);
    return !wav.isEmpty() && amr::amrToWav(amrPath, wav) ? wav : QString();
}

void ZRAmrPlayer::play(const QString& key, const QString& source) {
    // Compared before stop() clears playing_. Playing the current clip again therefore just stops
    // it.
    const bool same = !playing_.isEmpty() && playing_ == key;
    stop();
    if (same || source.isEmpty())
        return;
    playing_ = key;
    emit playingChanged();
    const QUrl url(source);
    if (url.scheme() == "http" || url.scheme() == "https") {
        if (!BaseDownloadManager::hasSharedInstance() || playFolder().isEmpty()) {
            stop();
            return;
        }
        // startFile() chooses between AMR and WAV by the file's ending, so the downloaded file has
        // to carry one.
        const QString suffix = source.endsWith(".amr") ? ".amr" : ".wav";
        const QString output = playFolder() + '/' + files::digestName(source) + suffix;
        BaseDownloadManager::sharedInstance().appendDownloadJobWithID(
            source, url, output, BaseDownloadManager::Kind::Picture, this,
            [this, generation = generation_](const QString& path, bool succeeded) {
                // The number was captured after play()'s own stop(). A later play() or stop()
                // raises it, and this result is then dropped instead of starting an old clip.
                if (generation != generation_)
                    return;
                if (!succeeded) {
                    stop();
                    return;
                }
                startFile(path);
            });
        return;
    }
    startFile(source);
}

void ZRAmrPlayer::startFile(const QString& path) {
    speaker_ = speakers_();
    if (!speaker_) {
        stop();
        return;
    }
    speaker_->start(amr::kSampleRate, 1, kBlockSamples * 2);
    auto playback = std::make_shared<Playback>();
    playback_ = playback;
    playback->speaker = speaker_.get();
    // Reading and decoding happen on the worker, so a long clip does not hold up the interface.
    playback->worker = std::jthread([playback, path](std::stop_token stop) {
        std::vector<std::int16_t> samples;
        if (const auto content = files::read(path)) {
            if (path.endsWith(".amr")) {
                if (auto decoded = amr::decode(*content)) {
                    samples = std::move(*decoded);
                    // The decoded clip is kept beside the others for whoever plays it again.
                    const QString wav = wavPathFor(path);
                    if (!wav.isEmpty() &&
                        !files::write(wav, amr::wavHeader(std::uint32_t(samples.size() * 2)) +
                                               QByteArray(reinterpret_cast<const char*>(samples.data()),
                                                          qsizetype(samples.size() * 2))))
                        qWarning("a decoded voice clip could not be kept");
                }
            } else if (auto wav = amr::readWav(*content);
                       wav && wav->channels == 1 && wav->sampleRate == amr::kSampleRate) {
                samples = std::move(wav->samples);
            }
        }
        // Stored even when nothing could be decoded: poll() takes 0 as unreadable and stops
        // without emitting finished.
        playback->total = qint64(samples.size());
        std::size_t at = 0;
        while (at < samples.size() && !stop.stop_requested()) {
            if (!playback->wantsMore()) {
                std::unique_lock lock(playback->mutex);
                // The predicate is never true, so the wait ends after 10 ms or as soon as a stop
                // is requested, and the loop then checks both conditions again.
                playback->wake.wait_for(lock, stop, std::chrono::milliseconds(10), [] { return false; });
                continue;
            }
            // The last block may be short: 400 samples go out as 160, 160 and 80.
            const std::size_t block = std::min<std::size_t>(kBlockSamples, samples.size() - at);
            if (!playback->write(samples.data() + at, block))
                break;
            at += block;
            playback->written = qint64(at);
        }
        // Says that the worker has finished writing, not that the sound was heard; poll() also
        // waits for the speaker's queue to drain.
        playback->done = true;
    });
    progressTimer_.startRepeating(kProgressInterval, [this] { poll(); });
}

void ZRAmrPlayer::poll() {
    if (!playback_ || !speaker_)
        return;
    const qint64 total = playback_->total;
    if (total == 0) {
        stop();
        return;
    }
    if (total < 0)
        return;
    // Written samples still waiting in the speaker are not counted as played. A latency of 200 ms
    // is 1600 samples, so with 4000 written of 8000, 2400 are played and progress is 0.3.
    const qint64 queued = speaker_->latency().count() * amr::kSampleRate / 1000;
    const qint64 played = std::max<qint64>(0, playback_->written - queued);
    const double progress = std::clamp(double(played) / double(total), 0.0, 1.0);
    if (progress != progress_) {
        progress_ = progress;
        emit progressChanged();
    }
    if (playback_->done && queued <= 0) {
        // Copied because stop() clears playing_. finished comes last, so a slot may start the next
        // clip from a cleared state.
        const QString key = playing_;
        stop();
        emit finished(key);
    }
}

void ZRAmrPlayer::stop() {
    // Raised first, so that a download still under way can no longer start a clip.
    ++generation_;
    progressTimer_.invalidate();
    if (playback_) {
        const std::shared_ptr<Playback> playback = std::exchange(playback_, nullptr);
        {
            const std::scoped_lock lock(playback->gate);
            // The worker must lose its pointer before speaker_ is reset below, or it could write
            // to a destroyed speaker.
            playback->speaker = nullptr;
        }
        playback->worker.request_stop();
        ThreadReaper::shared().retire(std::move(playback->worker));
    }
    if (speaker_) {
        speaker_->stop();
        speaker_.reset();
    }
    // Signals follow real changes, so stopping an idle player emits none. When play() switches
    // clips, playingChanged fires twice, first with no clip playing.
    const bool wasPlaying = !playing_.isEmpty();
    playing_.clear();
    if (progress_ != 0) {
        progress_ = 0;
        emit progressChanged();
    }
    if (wasPlaying)
        emit playingChanged();
}
