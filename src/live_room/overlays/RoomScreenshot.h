#pragma once

#include <QImage>
#include <QObject>
#include <QQmlEngine>
#include <QUrl>

/// A picture of the room that the viewer or the anchor took: a framed preview over the dimmed room, from which
/// "保存" puts it into the photo library and "分享" opens the share panel. Saving, or a tap beside the frame, closes
/// the preview; it stays behind the share panel.
class RoomScreenshot : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the room")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    /// The picture on show, as a file the view can load.
    Q_PROPERTY(QUrl source READ source NOTIFY changed)

public:
    using QObject::QObject;
    ~RoomScreenshot() override;

    /// Shows the preview of the picture.
    void show(const QImage& picture);
    /// "保存": into the photo library, once the library may be written; a tip tells how it went.
    Q_INVOKABLE void save();
    Q_INVOKABLE void dismiss();
    /// "分享": the picture 320 wide and a thumbnail 100 wide to the share panel.
    Q_INVOKABLE void share();

    bool shown() const { return !picture_.isNull(); }
    QUrl source() const { return source_; }
    const QImage& picture() const { return picture_; }

signals:
    void changed();

private:
    void removeShownFile();

    QImage picture_;
    QUrl source_;
    int taken_ = 0;
};
