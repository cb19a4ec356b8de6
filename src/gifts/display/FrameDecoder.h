#pragma once

#include <QImage>
#include <QObject>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

class MainThreadMailbox;

/// Decodes a pack's frames in play order on a worker of its own, a few ahead of the one on show, so that a long
/// pack of large frames costs a handful of frames of memory. The main thread takes frames; it never waits.
class FrameDecoder : public QObject {
    Q_OBJECT

public:
    /// Decoded frames waiting beyond the one on show.
    static constexpr int kAhead = 4;

    explicit FrameDecoder(QObject* parent = nullptr);
    ~FrameDecoder() override;

    /// Starts decoding the frames from the first; whatever was decoding stops.
    void start(QStringList paths);
    void stop();
    /// The frame at `index` once decoded, dropping those before it; a null image while it is not ready yet.
    QImage take(int index);
    /// Frames decoded and not taken yet.
    int ready() const;
    /// The most frames held at once since start: a bound the tests check.
    int mostHeld() const;

signals:
    /// The first frame could not be decoded: the pack is broken.
    void failed();

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    std::shared_ptr<MainThreadMailbox> mailbox_;
    std::jthread worker_;
};
