#pragma once

#include "api/Records.h"
#include "going_live/broadcast/ZRLiveSender.h"
#include "going_live/menus/ZRFilterPopView.h"
#include "media_kit/publisher/CamPreviewView.h"
#include "platform/ZRLiveTimer.h"

#include <QJsonArray>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class BeautyEngine;
class QNTVBGPUView;
class ZRVideoEffect;
class ZRVideoEffectModel;
class CamPreviewView;
class ZRLiveIPManager;
class ZRLiveSenderWaterMark;

/// What the room lends its broadcast.
struct BroadcastRoom {
    /// Whether the network can be reached now; unset, it always can.
    std::function<bool()> isReachable;
    /// Where the beauty filter finds its colour grade.
    QString resourceFolder;
    /// Makes the publisher; the kit's own when empty.
    std::function<std::unique_ptr<PublisherPort>()> makePublisher;

    /// The room as the application lends it: the resources beside the program and the system's reachability,
    /// where the caller left them unset.
    static BroadcastRoom standard(BroadcastRoom room = {});
};

/// The anchor's side of the room: a publish address in turn, the sender with the server's settings, the
/// watermark, the filter on every camera picture and the camera menus. It answers the room with signals.
class Broadcast : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Hosted by the anchor's room")
    Q_PROPERTY(int liveFilterType READ liveFilterType NOTIFY filterChanged)
    Q_PROPERTY(bool usingBackCamera READ usingBackCamera NOTIFY cameraChanged)
    Q_PROPERTY(bool mirrored READ mirrored NOTIFY cameraChanged)
    Q_PROPERTY(QString filterButtonImage READ filterButtonImage NOTIFY filterChanged)
    Q_PROPERTY(ZRFilterPopView* filterMenu READ filterMenu CONSTANT)
    Q_PROPERTY(ZRFilterPopView* cameraMenu READ cameraMenu CONSTANT)
    Q_PROPERTY(CamPreviewView* preview READ preview CONSTANT)
    /// A quiet line over the preview while the pictures are drawn for want of a camera; empty once it has been said.
    Q_PROPERTY(QString cameraNote READ cameraNote NOTIFY cameraNoteChanged)

public:
    /// How long the line about a missing camera stays.
    static constexpr std::chrono::seconds kCameraNoteTime{5};

    /// The filter on every camera picture: none, whitening ("美白", the video engine's theme) or skin smoothing
    /// ("磨皮", the beauty filter).
    enum Filter { NoFilter = 0, WhitenFilter = 1, BeautyFilter = 2 };
    /// The menu codes: filter rows 0 to 2, camera rows 1000 and 1001.
    enum Choice { SmoothSkin = 0, Whiten = 1, None = 2, FlipCamera = 1000, Mirror = 1001 };

    Broadcast(const ZRLiveModel& live, bool usingBackCamera, BroadcastRoom room, QObject* parent = nullptr);
    ~Broadcast() override;

    /// Fetches an address, then builds the sender and the watermark; publishing starts with the watermark.
    void initSender();
    /// The room went to the background: publishing stops, and late answers wait for the foreground.
    void stopPublish();
    /// Back in the foreground: publishing starts again, or what waited goes on.
    void startPublish();
    /// The network is back: a fresh scheduling, and its first address to the sender.
    void reloadAddress();
    /// The live ends: nothing is sent from here on.
    void cleanPublish();
    /// Background and foreground stop and start publishing, and a network that returns asks for a fresh address.
    void followSystemEvents();
    /// A row of the filter or camera menu.
    void ZRFilterPopViewSelectedAt(qint64 code);
    /// The menus, made on first use, as the room's filter and camera buttons open them.
    Q_INVOKABLE void showFilter();
    Q_INVOKABLE void showCameraChoice();
    ZRFilterPopView* filterMenu();
    ZRFilterPopView* cameraMenu();
    /// The filter button's picture for the current filter.
    QString filterButtonImage() const;
    /// The engine's theme for the camera: the kit's beauty theme made into a configuration, without logo.
    QJsonArray buildEffectArray();
    static ZRVideoEffectModel buildBeautyEffect();

    int liveFilterType() const { return filterType_; }
    bool usingBackCamera() const { return usingBackCamera_; }
    bool mirrored() const { return useJingxiang_; }
    bool usePixelController() const { return usePixelController_; }
    bool liveHasPublished() const { return liveHasPublished_; }
    /// The camera's picture as the stream shows it, for the room's view.
    CamPreviewView* preview() const { return preview_; }
    QString cameraNote() const { return cameraNote_; }
    ZRLiveSender* sender() const { return sender_.get(); }

signals:
    /// Publishing has started: the room hides its cover, starts the live time and sends live status 10.
    void publishingStarted();
    /// The live cannot go on; the alert's one button ends it. At most once a live.
    void failed(const QString& text);
    /// A short text over the picture.
    void tip(const QString& text);
    void statusChanged(int status);
    void filterChanged();
    void cameraChanged();
    void cameraNoteChanged();

private:
    void onAddress(const QString& address);
    void onWaterMark(const QString& path, int width, int height, int x, int y);
    void onStatus(int status);
    void fail(const QString& text);
    void filterFrame(std::uint8_t* bgra, int width, int height);
    /// Sets the video engine's pixel controller up once, with the theme.
    void buildQNFilter();

    struct WaterMark {
        QString path;
        int width = 0;
        int height = 0;
        int x = 0;
        int y = 0;
    };

    const ZRLiveModel live_;
    BroadcastRoom room_;
    bool usingBackCamera_ = false;
    bool useJingxiang_ = false;
    bool usePixelController_ = true;
    bool pixelControllerLoaded_ = false;
    std::unique_ptr<ZRVideoEffect> videoEffect_;
    std::shared_ptr<QNTVBGPUView> themeHolder_;
    bool liveHasPublished_ = false;
    bool inBackground_ = false;
    bool closed_ = false;
    bool failedOnce_ = false;
    int filterType_ = NoFilter;
    std::optional<QString> pendingAddress_;
    std::optional<WaterMark> pendingWaterMark_;
    QPointer<CamPreviewView> preview_;
    std::unique_ptr<ZRLiveIPManager> ipManager_;
    std::unique_ptr<ZRLiveSenderWaterMark> wmManager_;
    std::unique_ptr<ZRLiveSender> sender_;
    struct Frames;
    std::shared_ptr<Frames> frames_;
    ZRFilterPopView* filterPopView_ = nullptr;
    ZRFilterPopView* cameraPopView_ = nullptr;
    QString cameraNote_;
    ZRLiveTimer cameraNoteTimer_;
};
