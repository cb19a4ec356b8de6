#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class CamPreviewView;

/// The part of the media kit's publisher that the sender drives; the kit's LivePublisher stands behind it, a test
/// puts a recorder there. Everything is called on the main thread.
class PublisherPort {
public:
    struct Video {
        int width = 0; ///< The camera's long side: the stream's height.
        int height = 0;
        int fps = 0;
        int gop = 0;
        int bitrate = 0;
        int profile = 0;
    };
    /// What the port hears from the publisher; events on the publish thread, pictures on the capture thread.
    struct Sinks {
        std::function<void(int code)> event;
        std::function<void(std::uint8_t* bgra, int width, int height)> picture;
    };

    virtual ~PublisherPort() = default;
    virtual void setSinks(Sinks sinks) = 0;
    virtual void setAudio(int bitrate, int profile) = 0;
    virtual void setVideo(const Video& video) = 0;
    virtual void setDenoise(bool enable) = 0;
    virtual void startPreview(CamPreviewView* preview, int camId) = 0;
    virtual void stopPreview() = 0;
    virtual void startPublish(const QString& url) = 0;
    virtual void updateUrl(const QString& url) = 0;
    virtual void stopPublish() = 0;
    /// A run is on: connecting, publishing or retrying.
    virtual bool isRunning() const = 0;
    virtual void switchCamera() = 0;
    virtual void setMirror(bool enable) = 0;
    virtual void setWaterMark(const QString& path, int width, int height, int x, int y) = 0;
    virtual bool capturePicture(const QString& path) = 0;

    /// The kit's own publisher.
    static std::unique_ptr<PublisherPort> livePublisher();
};

/// The anchor's publishing object: one publisher configured from the built-in defaults and the server's encoder
/// settings, with bounded address changes and refreshes of its own over the publisher's retries, and a small set of
/// status numbers for the room.
class ZRLiveSender : public QObject {
    Q_OBJECT

public:
    enum Status {
        Other = 0,
        Connecting = 1,
        Publishing = 2,
        ConnectionLost = 4,
        Over = 6,
        Failed = 8,
        ChangeAddress = 9,
    };
    static constexpr int kMostAddressChanges = 5;
    static constexpr int kMostAddressRefreshes = 5;

    /// Encoder settings by the record's names ("videorate", "videogop", "videofps", "videowidth", "videoheight").
    struct Settings {
        int bitrate = 800000;
        int gop = 25;
        int fps = 25;
        int width = 368;
        int height = 640;

        /// The defaults, each replaced by a key present whose value lies in its sane range.
        static Settings fromExtra(const QVariantMap& extra);
    };

    /// Builds the publisher for type 1 and starts the preview on the back camera when `camera` is non-zero.
    ZRLiveSender(std::unique_ptr<PublisherPort> port, CamPreviewView* preview, const QString& url, qint64 camera,
                 bool useEffect, quint64 type, quint64 filterType, const QVariantMap& extra, QObject* parent = nullptr);
    ~ZRLiveSender() override;

    /// Runs on the capture thread for each upright BGRA picture; what it leaves in the bytes is published.
    void setFrameFilter(std::function<void(std::uint8_t* bgra, int width, int height, quint64 type)> filter);

    void startPublish();
    /// Takes the address; a run that is on gets it for its next connection, and a run starts only when none is.
    void restartPublishWithUrl(const QString& url);
    void updateCurrentUrl();
    void setMirrorEnable(bool enable);
    /// Ends whatever run is on, connecting and retrying included; nothing restarts until startPublish().
    void stopPublish();
    /// Stops preview and publishing and drops the publisher; the sender is inert afterwards.
    void destroyPublish();
    void toggleCamera();
    bool captureCurrentFrame();
    quint64 getSenderType() const { return senderType_; }
    void setWaterMarkWithPath(const QString& path, int scaleWidth, int scaleHeight, int overlayX, int overlayY);

    const QString& theURL() const { return url_; }
    const Settings& settings() const { return settings_; }
    quint64 filterType() const { return filterType_; }
    bool isStarted() const { return started_; }
    bool usesLiveEffect() const { return useLiveEffect_; }

signals:
    /// In the order of the publisher's events, on the main thread.
    void statusDidChange(int status);

private:
    void onEvent(int code);
    void startRun();
    bool live() const { return senderType_ == 1 && port_ != nullptr; }

    std::unique_ptr<PublisherPort> port_;
    const quint64 senderType_;
    const bool useLiveEffect_;
    const quint64 filterType_;
    QString url_;
    Settings settings_;
    bool started_ = false;
    bool stopRequested_ = false;
    std::optional<bool> mirror_;
    int lastEvent_ = 0;
    int restartsAfterDisconnect_ = 0;
    int addressChanges_ = 0;
    int addressRefreshes_ = 0;
    struct Filter;
    std::shared_ptr<Filter> filter_;
};
