#pragma once

#include "platform/media/Decoding.h"

#include <QPointer>
#include <QQuickItem>
#include <QVideoSink>

#include <atomic>
#include <memory>

/// Draws a live's decoded pictures as they come from the decoder: the node uploads the three planes into textures
/// of their own and turns them to colour as it draws, so no picture is copied on its way. It stands for the video
/// sink it names: a player that is handed that sink hands the pictures to the view's feed in its place, as long as
/// the scene draws with OpenGL; on any other scene the sink's own output shows them as before.
class LiveVideo : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    /// The sink of the output this view stands for; it is named before the sink is handed to a player.
    Q_PROPERTY(QObject* videoSink READ videoSink WRITE setVideoSink NOTIFY videoSinkChanged)
    /// How the picture meets the view's shape, as a VideoOutput's: stretched, fitted inside or filling it, cropped.
    Q_PROPERTY(int fillMode READ fillMode WRITE setFillMode NOTIFY fillModeChanged)

public:
    enum FillMode { Stretch = Qt::IgnoreAspectRatio, Fit = Qt::KeepAspectRatio, Crop = Qt::KeepAspectRatioByExpanding };
    Q_ENUM(FillMode)

    explicit LiveVideo(QQuickItem* parent = nullptr);
    ~LiveVideo() override;

    QVideoSink* videoSink() const { return sink_; }
    /// Takes a QVideoSink; anything else stands for nothing.
    void setVideoSink(QObject* object);
    int fillMode() const { return fillMode_; }
    void setFillMode(int mode);

    /// Draws the feed's pictures, or nothing; the feed must outlive its use here or be unset first.
    void setFeed(PictureFeed* feed);
    PictureFeed* feed() const { return feed_; }

    /// The view that stands for the sink and can draw a feed in this process's scenes, or none.
    static LiveVideo* standingFor(const QVideoSink* sink);
    /// Whether the scenes draw with OpenGL, which the view's node needs.
    static bool drawsDirectly();

    /// The part of the view the picture covers and the part of the picture shown, in 0 to 1, for a picture of the
    /// size in a view of the size.
    struct Placement {
        QRectF target;
        QRectF source;
    };
    static Placement place(QSizeF view, QSize picture, int fillMode);

signals:
    void videoSinkChanged();
    void fillModeChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& now, const QRectF& before) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    QPointer<QVideoSink> sink_;
    PictureFeed* feed_ = nullptr;
    int fillMode_ = Crop;
    /// Set while an update asked for from another thread has not reached the main thread yet.
    std::shared_ptr<std::atomic<bool>> updateQueued_ = std::make_shared<std::atomic<bool>>(false);
    /// Whether the view is in a window: out of one, a picture wakes nobody, and the view takes the last one when it
    /// enters one.
    std::shared_ptr<std::atomic<bool>> inWindow_ = std::make_shared<std::atomic<bool>>(false);
};
