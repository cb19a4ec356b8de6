/*
 * Decodes image files on a worker thread into a bounded queue that the main thread empties by
 * index. Each run has its own Shared block, so a retired worker cannot add frames to the next run.
 * The worker pauses while the queue is full and reports a broken first frame through the mailbox.
 */
#include "gifts/display/FrameDecoder.h"

#include "gifts/packs/MainThreadMailbox.h"
#include "platform/ThreadReaper.h"

#include <QImageReader>

// Held by shared pointer from both sides, because a retired worker may still be decoding after
// stop() or the destructor has returned.
struct FrameDecoder::Shared {
    mutable std::mutex mutex;
    // The _any variant can wait on a stop token, so request_stop() also wakes a worker that is
    // waiting for room.
    std::condition_variable_any roomFreed;
    std::deque<std::pair<int, QImage>> frames;
    int mostHeld = 0;
};

FrameDecoder::FrameDecoder(QObject* parent)
    : QObject(parent), shared_(std::make_shared<Shared>()), mailbox_(std::make_shared<MainThreadMailbox>(this)) {}

FrameDecoder::~FrameDecoder() {
    mailbox_->close();
    stop();
}

void FrameDecoder::stop() {
    if (worker_.joinable()) {
        worker_.request_stop();
        ThreadReaper::shared().retire(std::move(worker_));
    }
    // The retired worker keeps its own queue; a new run starts with an empty one.
    shared_ = std::make_shared<Shared>();
}

void FrameDecoder::start(QStringList paths) {
    stop();
    // The decoder is only reached through the mailbox, on its own thread, while it lives.
    worker_ = std::jthread(
        [decoder = this, shared = shared_, mailbox = mailbox_, paths = std::move(paths)](std::stop_token stop) {
            for (int index = 0; index < paths.size() && !stop.stop_requested(); ++index) {
                {
                    std::unique_lock lock(shared->mutex);
                    // Gives false only when stop was requested while the queue was still full.
                    if (!shared->roomFreed.wait(lock, stop,
                                                [&] { return static_cast<int>(shared->frames.size()) < kAhead; }))
                        return;
                }
                QImageReader reader(paths.at(index));
                QImage frame = reader.read();
                if (frame.isNull()) {
                    // A later frame that will not decode is skipped; the one before stays on show.
                    if (index > 0)
                        continue;
                    mailbox->post([decoder, shared] {
                        // The message may arrive after a new start(); comparing the blocks keeps
                        // an old run's failure away from the new pack.
                        if (decoder->shared_ == shared)
                            emit decoder->failed();
                    });
                    return;
                }
                frame.convertTo(QImage::Format_ARGB32_Premultiplied);
                {
                    std::lock_guard lock(shared->mutex);
                    // The index travels with the image because skipped frames leave gaps. With 0,
                    // 1 and 3 queued, take(2) drops 0 and 1, returns a null image and leaves 3 in
                    // place.
                    shared->frames.emplace_back(index, std::move(frame));
                    shared->mostHeld = std::max(shared->mostHeld, static_cast<int>(shared->frames.size()));
                }
            }
        });
}

QImage FrameDecoder::take(int index) {
    std::lock_guard lock(shared_->mutex);
    auto& frames = shared_->frames;
    while (!frames.empty() && frames.front().first < index)
        frames.pop_front();
    shared_->roomFreed.notify_all();
    if (frames.empty() || frames.front().first != index)
        return {};
    QImage frame = std::move(frames.front().second);
    frames.pop_front();
    shared_->roomFreed.notify_all();
    return frame;
}

int FrameDecoder::ready() const {
    std::lock_guard lock(shared_->mutex);
    return static_cast<int>(shared_->frames.size());
}

int FrameDecoder::mostHeld() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->mostHeld;
}
