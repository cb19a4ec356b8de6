/*
 * Drives one publisher through PublisherPort and turns its events into status numbers. Events are
 * queued from the publish thread to the main thread, where onEvent() updates the counters and
 * emits. Pictures stay on the capture thread and go straight to the frame filter, under a lock. A
 * sender of a type other than 1, or one after destroyPublish(), has no port, and calls that would
 * drive the publisher do nothing.
 */
#include "going_live/broadcast/ZRLiveSender.h"

#include "media_kit/publisher/LivePublisher.h"
#include "media_kit/publisher/PublisherEvents.h"
#include "platform/QNTFilePath.h"

#include <mutex>

namespace {

constexpr int kAudioBitrate = 32000;
constexpr int kAacProfile = 1;
constexpr int kAvcProfile = 1;

/// The kit's publisher behind the port.
class LivePublisherPort final : public PublisherPort, private LivePublisherDelegate {
public:
    LivePublisherPort() { publisher_.setLivePublisherDelegate(this); }
    // Members are destroyed in reverse order, so mutex_ and sinks_ go before publisher_. The
    // delegate is cleared here so that the publisher's own teardown has nothing to call back into.
    ~LivePublisherPort() override {
        publisher_.stopPublish();
        publisher_.stopPreview();
        publisher_.setLivePublisherDelegate(nullptr);
    }

    void setSinks(Sinks sinks) override {
        // Callbacks run their sink with this mutex held, so setSinks() waits for a running one,
        // and the old sinks are not called after it returns. A sink must not call setSinks()
        // itself: the mutex is not recursive and would deadlock.
        std::lock_guard lock(mutex_);
        sinks_ = std::move(sinks);
    }
    void setAudio(int bitrate, int profile) override { publisher_.setAudioParamBitrate(bitrate, profile); }
    void setVideo(const Video& video) override {
        publisher_.setVideoParamWidth(video.width, video.height, video.fps, video.gop, video.bitrate, video.profile);
    }
    void setDenoise(bool enable) override { publisher_.setDenoiseEnable(enable); }
    void startPreview(CamPreviewView* preview, int camId) override { publisher_.startPreview(preview, 1, camId); }
    void stopPreview() override { publisher_.stopPreview(); }
    void startPublish(const QString& url) override { publisher_.startPublish(url); }
    void updateUrl(const QString& url) override { publisher_.publishUpdateUrl(url); }
    void stopPublish() override { publisher_.stopPublish(); }
    bool isRunning() const override { return publisher_.rtmpPublisher().isRunning(); }
    void switchCamera() override { publisher_.switchCamera(); }
    void setMirror(bool enable) override { publisher_.setMirrorEnable(enable); }
    void setWaterMark(const QString& path, int width, int height, int x, int y) override {
        publisher_.setWaterMark(path, width, height, x, y);
    }
    bool capturePicture(const QString& path) override { return publisher_.capturePicture(path) == 0; }

private:
    void onEventCallback(int code, const QString&) override {
        std::lock_guard lock(mutex_);
        if (sinks_.event)
            sinks_.event(code);
    }
    void onRawVideoData(std::uint8_t* bgra, int, int width, int height, bool) override {
        std::lock_guard lock(mutex_);
        if (sinks_.picture)
            sinks_.picture(bgra, width, height);
    }
    void onRawAudioData(const std::int16_t*, int, int, int) override {}

    mutable LivePublisher publisher_;
    std::mutex mutex_;
    Sinks sinks_;
};

/// The value of a key when it is present and lies within [low, high]; `even` asks for an even number too.
void take(const QVariantMap& extra, const char* key, int low, int high, bool even, int& value) {
    const auto found = extra.find(QString::fromLatin1(key));
    if (found == extra.end())
        return;
    bool ok = false;
    // The number is read as 64 bits and compared before it is narrowed, so a huge value cannot
    // wrap into the range. A refused value leaves the default: a "videowidth" of 367 is odd, so
    // the width stays 368.
    const qlonglong number = found->toLongLong(&ok);
    if (!ok || number < low || number > high || (even && number % 2 != 0))
        return;
    value = static_cast<int>(number);
}

} // namespace

std::unique_ptr<PublisherPort> PublisherPort::livePublisher() {
    return std::make_unique<LivePublisherPort>();
}

ZRLiveSender::Settings ZRLiveSender::Settings::fromExtra(const QVariantMap& extra) {
    Settings settings;
    // Outside these ranges a server's number would make no picture or a buffer the encoder cannot take.
    take(extra, "videorate", 50'000, 8'000'000, false, settings.bitrate);
    take(extra, "videogop", 0, 600, false, settings.gop);
    take(extra, "videofps", 1, 60, false, settings.fps);
    // Width and height are taken independently: a record with only a "videowidth" of 720 gives 720
    // by 640.
    take(extra, "videowidth", 16, 1920, true, settings.width);
    take(extra, "videoheight", 16, 1920, true, settings.height);
    return settings;
}

/// The room's frame work, reached from the capture thread.
struct ZRLiveSender::Filter {
    std::mutex mutex;
    std::function<void(std::uint8_t*, int, int, quint64)> call;
};

ZRLiveSender::ZRLiveSender(std::unique_ptr<PublisherPort> port, CamPreviewView* preview, const QString& url,
                           qint64 camera, bool useEffect, quint64 type, quint64 filterType, const QVariantMap& extra,
                           QObject* parent)
    : QObject(parent), port_(type == 1 ? std::move(port) : nullptr), senderType_(type), useLiveEffect_(useEffect),
      filterType_(filterType), url_(url), settings_(Settings::fromExtra(extra)), filter_(std::make_shared<Filter>()) {
    // For a type other than 1 the port was not kept, so there is no publisher to configure and no
    // preview.
    if (!live())
        return;
    QPointer<ZRLiveSender> self(this);
    // The picture sink shares ownership of the filter and does not touch the sender, so the
    // capture thread does not depend on the sender's lifetime.
    auto filter = filter_;
    port_->setSinks({
        .event =
            [self](int code) {
                // The counters live on the main thread; the events reach it in their order.
                QMetaObject::invokeMethod(
                    self.data(),
                    [self, code] {
                        if (self)
                            self->onEvent(code);
                    },
                    Qt::QueuedConnection);
            },
        .picture =
            [filter, type](std::uint8_t* bgra, int width, int height) {
                // The lock is held for the whole call, so a slow filter also holds up
                // setFrameFilter() on the other thread.
                std::lock_guard lock(filter->mutex);
                if (filter->call)
                    filter->call(bgra, width, height, type);
            },
    });
    port_->setAudio(kAudioBitrate, kAacProfile);
    // The publisher names the camera's landscape picture: the stream's height is its width.
    port_->setVideo({.width = settings_.height,
                     .height = settings_.width,
                     .fps = settings_.fps,
                     .gop = settings_.gop,
                     .bitrate = settings_.bitrate,
                     .profile = kAvcProfile});
    port_->setDenoise(true);
    // Camera 0 becomes id 1 and any other value becomes id 0, the back camera.
    port_->startPreview(preview, camera == 0 ? 1 : 0);
}

ZRLiveSender::~ZRLiveSender() {
    // With LivePublisherPort this waits for a sink that is still running, so no event looks up the
    // sender while its members are being destroyed.
    if (port_)
        port_->setSinks({});
}

void ZRLiveSender::setFrameFilter(std::function<void(std::uint8_t*, int, int, quint64)> filter) {
    // Once this returns, the previous filter is no longer running and will not be called again.
    // The filter must not call setFrameFilter() itself, because the capture thread already holds
    // this lock.
    std::lock_guard lock(filter_->mutex);
    filter_->call = std::move(filter);
}

void ZRLiveSender::startPublish() {
    if (!live())
        return;
    // Only the stop request is cleared. The counts of address changes, refreshes and the single
    // restart run on for the sender's whole life.
    stopRequested_ = false;
    startRun();
}

void ZRLiveSender::startRun() {
    port_->startPublish(url_);
    // The publisher turns mirroring on for every run; the anchor's choice stands.
    if (mirror_)
        port_->setMirror(*mirror_);
}

void ZRLiveSender::restartPublishWithUrl(const QString& url) {
    // Stored before the checks, so an address that arrives after a stop is still the one the next
    // startPublish() uses.
    url_ = url;
    if (!live() || stopRequested_)
        return;
    if (port_->isRunning())
        port_->updateUrl(url_);
    else
        startRun();
}

void ZRLiveSender::updateCurrentUrl() {
    if (live())
        port_->updateUrl(url_);
}

void ZRLiveSender::setMirrorEnable(bool enable) {
    // Remembered even when there is no publisher, and applied again by startRun(). Until the first
    // call mirror_ is empty and the publisher's own setting stands.
    mirror_ = enable;
    if (live())
        port_->setMirror(enable);
}

void ZRLiveSender::stopPublish() {
    if (!live())
        return;
    // Set before the publisher stops, so that the PublishOver which follows does not count as a
    // lost run and start a new one.
    stopRequested_ = true;
    port_->stopPublish();
}

void ZRLiveSender::destroyPublish() {
    if (!live())
        return;
    stopRequested_ = true;
    // The sinks go first, so stopping reports no further events. One already queued still reaches
    // onEvent(), where the live() checks keep it away from the dropped port.
    port_->setSinks({});
    port_->stopPreview();
    port_->stopPublish();
    port_.reset();
}

void ZRLiveSender::toggleCamera() {
    if (live())
        port_->switchCamera();
}

bool ZRLiveSender::captureCurrentFrame() {
    // Every capture goes to this one path, and nothing is captured before the shared file paths
    // exist.
    return live() && QNTFilePath::hasSharedInstance() &&
           port_->capturePicture(QNTFilePath::sharedInstance().tmpPath() + "/capture.png");
}

void ZRLiveSender::setWaterMarkWithPath(const QString& path, int scaleWidth, int scaleHeight, int overlayX,
                                        int overlayY) {
    if (live())
        port_->setWaterMark(path, scaleWidth, scaleHeight, overlayX, overlayY);
}

void ZRLiveSender::onEvent(int code) {
    Status status = Other;
    switch (static_cast<PublisherEvent>(code)) {
    case PublisherEvent::StartOpen:
        status = Connecting;
        break;
    case PublisherEvent::StartPublish:
        started_ = true;
        status = Publishing;
        break;
    case PublisherEvent::NetStreamError:
        started_ = false;
        // The first five errors ask the listener for another address, which comes back through
        // restartPublishWithUrl(); the sixth reports Failed.
        if (addressChanges_ < kMostAddressChanges) {
            ++addressChanges_;
            status = ChangeAddress;
        } else {
            status = Failed;
        }
        break;
    case PublisherEvent::PublishOver:
        started_ = false;
        // One automatic restart per sender, and only when the event just before this one was
        // NetworkDisconnect: any event in between overwrites lastEvent_. Over is reported even
        // when the new run has been started.
        if (lastEvent_ == int(PublisherEvent::NetworkDisconnect) && restartsAfterDisconnect_ == 0 && !stopRequested_ &&
            live()) {
            ++restartsAfterDisconnect_;
            startRun();
        }
        status = Over;
        break;
    case PublisherEvent::NetworkDisconnect:
        // Only a run that had begun publishing gets its address handed over again, at most five
        // times per sender; ConnectionLost is reported either way.
        if (started_ && addressRefreshes_ < kMostAddressRefreshes) {
            ++addressRefreshes_;
            updateCurrentUrl();
        }
        status = ConnectionLost;
        break;
    case PublisherEvent::NotPermitted:
    case PublisherEvent::SetUpError:
        // A run that could not set itself up has ended: the live can go no further.
        status = Failed;
        break;
    }
    // Updated after the switch, because PublishOver has to see the event before it. The signal
    // comes last, with the counters settled, so a slot may call back into the sender.
    lastEvent_ = code;
    emit statusDidChange(status);
}
