/*
 * Records a clip by passing microphone blocks through a locked queue to a worker thread, which
 * writes the PCM to the WAV file and its encoded form to a temporary AMR file. A shared Clip holds
 * what both sides touch, and the worker and the microphone callback hold references of their own,
 * so it can outlive the recorder's. Ending and cancelling both go through finish(), which stops
 * the microphone, marks the clip ended and gives the thread to ThreadReaper. The worker then
 * completes or removes the files and queues the signal.
 */
#include "messages/voice/FrostelAudioRecordAndTransCoding.h"

#include "messages/voice/AmrCodec.h"
#include "messages/voice/FrostelPublicMethod.h"
#include "platform/ThreadReaper.h"
#include "platform/media/Camera.h"

#include <QFile>
#include <QPointer>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {

/// About 80 s of sound waiting for the worker: a clip longer than a minute is refused anyway.
constexpr std::size_t kMaxBlocks = 4000;

} // namespace

// The mutex guards blocks, ended and cancelled. level and samples are atomic so that they can be
// read without waiting for it.
struct FrostelAudioRecordAndTransCoding::Clip {
    QString wavPath;
    QString amrPath;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::vector<std::int16_t>> blocks;
    bool ended = false;
    bool cancelled = false;
    std::atomic<float> level = 0;
    std::atomic<qint64> samples = 0;
    std::jthread worker;

    void deliver(const std::int16_t* data, int frames) {
        int peak = 0;
        // Widening to int first matters for -32768, whose absolute value does not fit 16 bits; it
        // gives a level of exactly 1.
        for (int i = 0; i < frames; ++i)
            peak = std::max(peak, std::abs(int(data[i])));
        level = float(peak) / 32768.0f;
        const std::scoped_lock lock(mutex);
        // At 160 samples a block, 4000 blocks are 640000 samples, or 80 s. Refused blocks are not
        // counted in samples, though their level still shows.
        if (ended || blocks.size() >= kMaxBlocks)
            return;
        blocks.emplace_back(data, data + frames);
        samples += frames;
        wake.notify_one();
    }

    /// Writes both files as the sound comes, and finishes them once the recording ends.
    bool run() {
        QFile wav(wavPath);
        QFile amrPart(amrPath + ".part");
        if (!wav.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            !amrPart.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        // Holds the first 44 bytes until the length is known; the same place is overwritten after
        // the loop.
        wav.write(amr::wavHeader(0));
        amr::Encoder encoder;
        std::uint32_t dataBytes = 0;
        for (;;) {
            std::deque<std::vector<std::int16_t>> taken;
            bool last = false;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return ended || !blocks.empty(); });
                // Swapping keeps the lock short, as writing and encoding happen outside it. ended
                // is read under the same lock, and deliver() adds nothing once it is set, so the
                // batch taken with last set is the final one.
                taken.swap(blocks);
                last = ended;
            }
            for (const auto& block : taken) {
                wav.write(reinterpret_cast<const char*>(block.data()), qint64(block.size()) * 2);
                dataBytes += std::uint32_t(block.size() * 2);
                encoder.push(block);
                amrPart.write(encoder.take());
            }
            if (last)
                break;
        }
        amrPart.write(encoder.finish());
        wav.seek(0);
        wav.write(amr::wavHeader(dataBytes));
        const bool written = wav.error() == QFile::NoError && amrPart.error() == QFile::NoError;
        wav.close();
        amrPart.close();
        // QFile::rename does not replace an existing file, so an older one has to go first.
        QFile::remove(amrPath);
        return written && amrPart.rename(amrPath);
    }
};

FrostelAudioRecordAndTransCoding::FrostelAudioRecordAndTransCoding(MicrophoneSource microphones, QObject* parent)
    : QObject(parent), microphones_(std::move(microphones)) {}

FrostelAudioRecordAndTransCoding::~FrostelAudioRecordAndTransCoding() {
    if (clip_)
        finish(true);
}

bool FrostelAudioRecordAndTransCoding::beginRecordByFileName(const QString& name) {
    return beginRecordToFiles(name, FrostelPublicMethod::wavPathOf(name), FrostelPublicMethod::amrPathOf(name));
}

bool FrostelAudioRecordAndTransCoding::beginRecordToFiles(const QString& name, const QString& wavPath,
                                                          const QString& amrPath) {
    if (clip_)
        finish(true);
    auto clip = std::make_shared<Clip>();
    clip->wavPath = wavPath;
    clip->amrPath = amrPath;
    if (clip->wavPath.isEmpty() || clip->amrPath.isEmpty() || !microphones_)
        return false;
    std::unique_ptr<Microphone> microphone = microphones_();
    if (!microphone)
        return false;
    name_ = name;
    clip_ = clip;
    const QPointer<FrostelAudioRecordAndTransCoding> self(this);
    // The worker starts before the microphone and sleeps until the first block or the end of the
    // clip.
    clip->worker = std::jthread([clip, self, name] {
        const bool complete = clip->run();
        bool cancelled = false;
        {
            const std::scoped_lock lock(clip->mutex);
            cancelled = clip->cancelled;
        }
        if (cancelled || !complete) {
            QFile::remove(clip->wavPath);
            QFile::remove(clip->amrPath);
            QFile::remove(clip->amrPath + ".part");
        }
        // Queued, so the signal comes from the recorder's event loop and not from inside
        // endRecord() or cancelRecord().
        QMetaObject::invokeMethod(
            self.get(),
            [self, name, done = complete && !cancelled] {
                if (self)
                    emit self->wavToAmrComplete(name, done);
            },
            Qt::QueuedConnection);
    });
    const bool started =
        microphone->start(amr::kSampleRate, 1, amr::kFrameSamples,
                          [clip](const std::int16_t* samples, int frames) { clip->deliver(samples, frames); });
    microphone_ = std::move(microphone);
    // By now the worker is running, so it must be ended as for a cancel, and wavToAmrComplete will
    // report false. The earlier failures return before a worker exists and send no signal.
    if (!started) {
        finish(true);
        return false;
    }
    return true;
}

void FrostelAudioRecordAndTransCoding::endRecord() {
    if (clip_)
        finish(false);
}

void FrostelAudioRecordAndTransCoding::cancelRecord() {
    if (clip_)
        finish(true);
}

// Needs a current clip; the callers check clip_ first. Both flags change under one lock, so a
// worker that sees ended also sees whether the clip was cancelled.
void FrostelAudioRecordAndTransCoding::finish(bool cancelled) {
    if (microphone_)
        microphone_->stop();
    microphone_.reset();
    const std::shared_ptr<Clip> clip = std::exchange(clip_, nullptr);
    {
        const std::scoped_lock lock(clip->mutex);
        clip->ended = true;
        clip->cancelled = cancelled;
        clip->wake.notify_one();
    }
    // The thread is moved out of the Clip because the worker may drop the last reference to it,
    // and a jthread still inside would then try to join itself.
    ThreadReaper::shared().retire(std::move(clip->worker));
}

float FrostelAudioRecordAndTransCoding::level() const {
    return clip_ ? clip_->level.load() : 0.0f;
}

qint64 FrostelAudioRecordAndTransCoding::samples() const {
    return clip_ ? clip_->samples.load() : 0;
}
