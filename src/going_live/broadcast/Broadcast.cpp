/*
 * Runs the anchor's publishing from address to stream. initSender() requests an address,
 * onAddress() builds the sender with its frame filter and requests the watermark, and
 * onWaterMark() starts publishing. Answers arriving in the background wait in two pending slots
 * that startPublish() empties, and closed_ turns late answers away once the live has ended. The
 * picture callback shares only the Frames block with the rest of the class.
 */
#include "going_live/broadcast/Broadcast.h"

#include "api/ZRLiveIPManager.h"
#include "creation/effects/ZRVideoEffect.h"
#include "creation/effects/ZRVideoEffectModel.h"
#include "creation/effects/ZRVideoKitTool.h"
#include "going_live/beauty/BeautyEngine.h"
#include "going_live/broadcast/ZRLiveSenderWaterMark.h"
#include "media_kit/publisher/CamPreviewView.h"
#include "platform/DeviceFacts.h"
#include "platform/SystemEvents.h"
#include "platform/media/CaptureDevices.h"
#include "video_engine/export/QNTVBPixelController.h"

#include <QCoreApplication>

#include <cstring>
#include <mutex>

namespace {

constexpr int kSoftenSkin = 300;
constexpr int kWhiten = 100;

QVariantMap extraOf(const ZRLiveModel& live) {
    QVariantMap extra;
    // An unset option leaves its key out of the map altogether, instead of sending a zero.
    const auto put = [&](const char* key, const std::optional<int>& value) {
        if (value)
            extra.insert(QString::fromLatin1(key), *value);
    };
    put("videorate", live.videorate);
    put("videogop", live.videogop);
    put("videofps", live.videofps);
    put("videowidth", live.videowidth);
    put("videoheight", live.videoheight);
    return extra;
}

} // namespace

BroadcastRoom BroadcastRoom::standard(BroadcastRoom room) {
    if (room.resourceFolder.isEmpty())
        room.resourceFolder = QCoreApplication::applicationDirPath() + "/../resources";
    // Without a system events instance the function stays empty, which onStatus() takes as
    // reachable.
    if (SystemEvents::hasSharedInstance() && !room.isReachable)
        room.isReachable = [] { return SystemEvents::sharedInstance().isReachable(); };
    return room;
}

/// What the capture thread reads: written on the main thread, taking effect from the next picture.
struct Broadcast::Frames {
    // Both flags are atomic, so the picture callback can read them without the mutex, and only the
    // beauty path has to lock.
    std::atomic<int> filter = NoFilter;
    std::atomic<bool> background = false;
    std::mutex mutex; // guards the engine
    std::unique_ptr<BeautyEngine> engine;
};

QJsonArray Broadcast::buildEffectArray() {
    videoEffect_ = std::make_unique<ZRVideoEffect>();
    videoEffect_->discardClips = true;
    videoEffect_->needVideoLogo = false;
    videoEffect_->assetFolder = ZRVideoKitTool::getFileFromSDKBundle(QStringLiteral("SharedAsset"));
    videoEffect_->labels.nickName = QStringLiteral("");
    const ZRVideoEffectModel model = buildBeautyEffect();
    QJsonArray configuration = videoEffect_->applyEffectByConfig(model.getEffectArray(), model.getEffectDirPath());
    // The model's custom entries go after those the effect produced.
    for (const auto& entry : model.customEffectArray)
        configuration.append(entry);
    return configuration;
}

ZRVideoEffectModel Broadcast::buildBeautyEffect() {
    ZRVideoEffectModel model(QStringLiteral("MV_Filter_1_MeiYan"),
                             ZRVideoKitTool::getFileFromSDKBundle(QStringLiteral("Theme")));
    model.needVideoLogo = false;
    return model;
}

void Broadcast::buildQNFilter() {
    // The controller is set up once per broadcast; choosing whitening again only switches the
    // filter back.
    if (pixelControllerLoaded_)
        return;
    pixelControllerLoaded_ = true;
    resetPixelController();
    // The engine's own display stays a point in size and unseen: the room shows the filtered camera itself.
    themeHolder_ = std::make_shared<QNTVBGPUView>();
    themeHolder_->setFrame(QSizeF(1, 1), 1);
    setUpPixelControllerIfNeeded();
    attachPixelControllerDisplayView(themeHolder_, QNTVBGPUView::PreserveAspectRatioAndFill);
    setPixelControllerConfiguration(buildEffectArray());
}

Broadcast::Broadcast(const ZRLiveModel& live, bool usingBackCamera, BroadcastRoom room, QObject* parent)
    : QObject(parent), live_(live), room_(std::move(room)), usingBackCamera_(usingBackCamera),
      preview_(new CamPreviewView(this)), frames_(std::make_shared<Frames>()) {}

// Returns at once inside cleanPublish() if the room has already ended the live.
Broadcast::~Broadcast() {
    cleanPublish();
}

void Broadcast::initSender() {
    // An existing ipManager_ marks a broadcast already begun, so a second call neither requests
    // another address nor resets the filter.
    if (ipManager_ || closed_)
        return;
    filterType_ = NoFilter;
    // Without device facts the machine counts as able to filter. The choice is made before the
    // address is requested, because onAddress() hands it to the sender and installs the callback
    // only if it is true.
    usePixelController_ = !(DeviceFacts::hasSharedInstance() && DeviceFacts::sharedInstance().lowEnd);
    // Taking the menu's own path builds the engine, sets filterType_ and publishes it to the
    // picture callback in one go.
    if (usePixelController_)
        ZRFilterPopViewSelectedAt(SmoothSkin);
    // The front camera starts mirrored, the back camera does not.
    useJingxiang_ = !usingBackCamera_;
    // Without a camera the stream shows drawn pictures: the anchor is told once, over his preview.
    if (CaptureDevices::hasSharedInstance() && CaptureDevices::sharedInstance().drawsCamera()) {
        cameraNote_ = QStringLiteral("没有找到摄像头，正在播出示意画面");
        emit cameraNoteChanged();
        cameraNoteTimer_.startOnce(kCameraNoteTime, [this] {
            cameraNote_.clear();
            emit cameraNoteChanged();
        });
    }
    ipManager_ = std::make_unique<ZRLiveIPManager>(live_);
    ipManager_->getChinaNetCenterRtmpWithBlock([this](const QString& address) { onAddress(address); });
}

// The first address builds the sender; a later one only restarts it, leaving filter, mirror and
// watermark as they are. In the background a single slot keeps the newest address.
void Broadcast::onAddress(const QString& address) {
    if (closed_)
        return;
    if (inBackground_) {
        // The camera starts only in the foreground.
        pendingAddress_ = address;
        return;
    }
    if (sender_) {
        sender_->restartPublishWithUrl(address);
        return;
    }
    auto port = room_.makePublisher ? room_.makePublisher() : PublisherPort::livePublisher();
    sender_ = std::make_unique<ZRLiveSender>(std::move(port), preview_, address, usingBackCamera_ ? 1 : 0,
                                             usePixelController_, 1, filterType_, extraOf(live_));
    connect(sender_.get(), &ZRLiveSender::statusDidChange, this, &Broadcast::onStatus);
    if (usePixelController_) {
        // The callback holds its own share of Frames and not this, so the block outlives the
        // broadcast for as long as the callback exists.
        auto frames = frames_;
        sender_->setFrameFilter([frames](std::uint8_t* bgra, int width, int height, quint64 type) {
            if (type != 1 || frames->background)
                return;
            // Read once, so a menu choice made during this picture cannot change the branch
            // halfway.
            const int filter = frames->filter;
            if (filter == NoFilter)
                return;
            if (filter == WhitenFilter) {
                // The engine's theme, synchronously; a frame it hands back unfiltered is the frame itself.
                processPixelBufferWithPixelController(
                    bgra, width, height, width * 4, [&](const std::uint8_t* out, int w, int h, int bytesPerRow) {
                        // The background flag is read again because it may have changed while the
                        // engine worked. On any mismatch the captured picture stays as it was.
                        if (out == bgra || w != width || h != height || frames->background)
                            return;
                        // Rows are copied singly since the engine's rows may be padded: at width 6
                        // with 32 bytes per row, row 2 goes from offset 64 to offset 48.
                        for (int row = 0; row < h; ++row)
                            std::memcpy(bgra + static_cast<std::size_t>(row) * width * 4,
                                        out + static_cast<std::size_t>(row) * bytesPerRow,
                                        static_cast<std::size_t>(width) * 4);
                    });
                return;
            }
            // Held until the picture is done, so the engine cannot be created or replaced
            // underneath it. Choosing skin smoothing on the menu may wait that long.
            std::lock_guard lock(frames->mutex);
            BeautyEngine* engine = frames->engine.get();
            if (!engine)
                return;
            const std::optional<beauty::PixelBuffer> out =
                engine->processVideoWithPixelBuffer(beauty::PixelBufferView::bgra(bgra, width, height, width * 4));
            // A picture the filter could not take goes out as captured.
            if (out && out->width() == width && out->height() == height)
                std::memcpy(bgra, out->data(), static_cast<std::size_t>(width) * height * 4);
        });
    }
    // Mirror choices made before the sender existed changed only the flag, so it is applied here.
    sender_->setMirrorEnable(useJingxiang_);
    // Needs the sender first: the watermark is requested for the width in its settings.
    wmManager_ = std::make_unique<ZRLiveSenderWaterMark>(live_, sender_->settings().width);
    wmManager_->setWaterMarkWithBlock(
        [this](const QString& path, int width, int height, int x, int y) { onWaterMark(path, width, height, x, y); });
}

void Broadcast::onWaterMark(const QString& path, int width, int height, int x, int y) {
    // Only the first watermark starts the stream; a repeated answer is ignored.
    if (closed_ || liveHasPublished_ || !sender_)
        return;
    if (inBackground_) {
        pendingWaterMark_ = WaterMark{path, width, height, x, y};
        return;
    }
    // From here on startPublish() may resume the stream by itself. An empty path still starts
    // publishing, just without a watermark.
    liveHasPublished_ = true;
    if (!path.isEmpty())
        sender_->setWaterMarkWithPath(path, width, height, x, y);
    sender_->startPublish();
}

// The flags are set even when there is no sender yet, so that an address or watermark still on its
// way gets parked.
void Broadcast::stopPublish() {
    inBackground_ = true;
    frames_->background = true;
    if (sender_)
        sender_->stopPublish();
}

void Broadcast::startPublish() {
    if (closed_)
        return;
    // Has to be cleared before the pending answers are replayed, or onAddress() and onWaterMark()
    // would park them again.
    inBackground_ = false;
    frames_->background = false;
    if (pendingAddress_) {
        // The slot is emptied before the call, so an address parked later is not lost or replayed
        // twice.
        const QString address = *std::exchange(pendingAddress_, std::nullopt);
        onAddress(address);
    }
    if (pendingWaterMark_) {
        const WaterMark mark = *std::exchange(pendingWaterMark_, std::nullopt);
        onWaterMark(mark.path, mark.width, mark.height, mark.x, mark.y);
        // onWaterMark() has started the publishing itself; going on would start it a second time.
        return;
    }
    // A sender still waiting for its watermark is left alone, as the watermark's arrival will
    // start it.
    if (sender_ && liveHasPublished_)
        sender_->startPublish();
}

void Broadcast::reloadAddress() {
    if (!ipManager_ || closed_)
        return;
    // Both conditions are checked again in the answer, since the live may end while the request
    // runs.
    ipManager_->reGetChinaNetCenterRtmpWithBlock([this](const QString& address) {
        if (closed_ || !sender_)
            return;
        sender_->restartPublishWithUrl(address);
    });
}

void Broadcast::cleanPublish() {
    if (closed_)
        return;
    // Set first, so that anything arriving during the teardown finds the broadcast closed. The
    // sender is stopped and then destroyed through its own calls, but the object stays, and
    // sender() keeps returning it.
    closed_ = true;
    pendingAddress_.reset();
    pendingWaterMark_.reset();
    wmManager_.reset();
    ipManager_.reset();
    if (sender_) {
        sender_->stopPublish();
        sender_->destroyPublish();
    }
}

void Broadcast::followSystemEvents() {
    if (!SystemEvents::hasSharedInstance())
        return;
    auto& events = SystemEvents::sharedInstance();
    // The unique connections keep a repeated call from stopping or starting twice per event.
    connect(&events, &SystemEvents::didEnterBackground, this, &Broadcast::stopPublish, Qt::UniqueConnection);
    connect(&events, &SystemEvents::willEnterForeground, this, &Broadcast::startPublish, Qt::UniqueConnection);
    connect(&events, &SystemEvents::reachabilityChanged, this, [this](SystemEvents::Reachability reachability) {
        if (reachability != SystemEvents::Reachability::NotReachable)
            reloadAddress();
    });
}

void Broadcast::fail(const QString& text) {
    // The first failure wins, and a live already closed reports none.
    if (failedOnce_ || closed_)
        return;
    failedOnce_ = true;
    emit failed(text);
}

void Broadcast::onStatus(int status) {
    // Every status is passed on, even one that the switch below ignores.
    emit statusChanged(status);
    switch (status) {
    case ZRLiveSender::Publishing:
        emit publishingStarted();
        break;
    case ZRLiveSender::Failed:
        fail(QStringLiteral("直播连接错误，再发起一个吧~"));
        break;
    case ZRLiveSender::ChangeAddress:
        // A closed or backgrounded live neither requests a new address nor reports a failure.
        if (closed_ || inBackground_)
            break;
        // With the network up, a new address restarts the same sender; without it, the live fails.
        if (!room_.isReachable || room_.isReachable()) {
            ipManager_->getChinaNetCenterRtmpWithBlock([this](const QString& address) {
                if (!closed_ && sender_)
                    sender_->restartPublishWithUrl(address);
            });
        } else {
            fail(QStringLiteral("网络连接失败，再发起一个吧~"));
        }
        break;
    default:
        break;
    }
}

// Serves both menus. Filter rows break to the shared end, which publishes the new filter; camera
// rows return early and report only a camera change. An unknown code does nothing.
void Broadcast::ZRFilterPopViewSelectedAt(qint64 code) {
    switch (code) {
    case SmoothSkin: {
        std::lock_guard lock(frames_->mutex);
        // The engine is built on first choice and kept when another filter is selected, so its two
        // intensities are set only once.
        if (!frames_->engine) {
            frames_->engine = std::make_unique<BeautyEngine>(room_.resourceFolder.toStdString());
            frames_->engine->setSoftenSkinIntensity(kSoftenSkin);
            frames_->engine->setWhitenIntensity(kWhiten);
        }
        filterType_ = BeautyFilter;
        break;
    }
    case Whiten:
        // The controller must be configured before the new filter value is stored below, since the
        // picture callback uses it as soon as it sees that value.
        buildQNFilter();
        filterType_ = WhitenFilter;
        break;
    case None:
        filterType_ = NoFilter;
        break;
    case FlipCamera:
        if (sender_)
            sender_->toggleCamera();
        // Changes without a sender too; onAddress() then builds the sender for the camera chosen.
        usingBackCamera_ = !usingBackCamera_;
        emit cameraChanged();
        return;
    case Mirror:
        // The mirror flag is left as it is, so the front camera finds its earlier choice again.
        if (usingBackCamera_) {
            emit tip(QStringLiteral("镜像功能只有前置摄像头可用"));
            return;
        }
        useJingxiang_ = !useJingxiang_;
        if (sender_)
            sender_->setMirrorEnable(useJingxiang_);
        emit cameraChanged();
        return;
    default:
        return;
    }
    // Stored last, when whatever the filter needs is ready.
    frames_->filter = filterType_;
    emit filterChanged();
}

ZRFilterPopView* Broadcast::filterMenu() {
    // Made once and owned by this object, so the pointer stays the same, as the CONSTANT property
    // promises.
    if (!filterPopView_) {
        filterPopView_ = ZRFilterPopView::buildPopView(this);
        filterPopView_->setDelegate([this](qint64 code) { ZRFilterPopViewSelectedAt(code); });
    }
    return filterPopView_;
}

ZRFilterPopView* Broadcast::cameraMenu() {
    if (!cameraPopView_) {
        cameraPopView_ = ZRFilterPopView::buildPopView_CameraTag(this);
        // Camera rows use the same handler; their codes, 1000 and 1001, do not collide with the
        // filter rows 0 to 2.
        cameraPopView_->setDelegate([this](qint64 code) { ZRFilterPopViewSelectedAt(code); });
    }
    return cameraPopView_;
}

void Broadcast::showFilter() {
    filterMenu()->show();
}

void Broadcast::showCameraChoice() {
    cameraMenu()->show();
}

QString Broadcast::filterButtonImage() const {
    // Follows filterType_, so filterChanged is the signal that refreshes the button.
    switch (filterType_) {
    case BeautyFilter:
        return QStringLiteral("ZRFilter_VQ_on");
    case WhitenFilter:
        return QStringLiteral("ZRFilter_QN_on");
    default:
        return QStringLiteral("ZRFilter_None_on");
    }
}
