#pragma once

#include "creation/picture/MovableImageView.h"

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QQmlEngine>
#include <QSizeF>

/// One paster (sticker) over a picture: the picture, dragged by a finger; a handle at its bottom-right corner that
/// scales and turns it; a close button at its top-left corner; optionally an extra and a mute button at its
/// top-right and a text. Everything is placed in the container's points; the border and the buttons show while it
/// is being edited.
class ResourceView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by a paster container")
    Q_PROPERTY(MovableImageView* mainView READ mainView CONSTANT)
    Q_PROPERTY(MovableImageView* ctrlView READ ctrlView CONSTANT)
    Q_PROPERTY(int tag READ tag CONSTANT)
    Q_PROPERTY(QSizeF initialSize READ initialSize CONSTANT)
    Q_PROPERTY(double scale READ getResourceScale NOTIFY placed)
    Q_PROPERTY(double angle READ getResourceAngle NOTIFY placed)
    Q_PROPERTY(QPointF closePoint READ closePoint NOTIFY placed)
    Q_PROPERTY(QPointF extraPoint READ extraPoint NOTIFY placed)
    Q_PROPERTY(bool editing READ isEditing NOTIFY editingChanged)
    Q_PROPERTY(bool hasExtra READ hasExtra NOTIFY editingChanged)
    Q_PROPERTY(bool hasSound READ hasSound NOTIFY editingChanged)
    Q_PROPERTY(QColor borderColor READ borderColor NOTIFY editingChanged)
    Q_PROPERTY(QString closeImage READ closeImage NOTIFY editingChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)

public:
    /// The margin and the buttons' side, in points.
    static constexpr double kHandle = 24;
    /// Narrower than this the picture does not get.
    static constexpr double kLeastWidth = 30;

    /// What the paster tells its container.
    struct Delegate {
        std::function<void(ResourceView*, QPointF center, double scale, double rotate, double fontSize)> statusChanged;
        std::function<void(ResourceView*)> touched;
        std::function<void(ResourceView*, const QString& text)> doubleTapped;
    };

    ResourceView(int tag, QObject* parent = nullptr);

    /// The picture from a file when the text starts with "/", else the application's picture of that name; the
    /// paster is w × h points and starts editing.
    void initResourceWithImagePath(const QString& path, double width, double height);
    void initAnimateResource(const MovableImageView::Frames& frames, QSizeF size);
    void setDelegate(Delegate delegate) { delegate_ = std::move(delegate); }

    /// Places the picture's centre, scale and rotation (degrees, clockwise) and the buttons with it.
    void setResourceByCenter(QPointF center, double scale, double rotate);
    void setEditing(bool editing);
    void setResourceBorderColor(const QColor& colour);
    void setCloseImage(const QString& name);
    void setCtrlImage(const QString& name);
    void setExtraButton(bool shown);
    void setMuteButton(bool shown);
    void setText(const QString& text, double fontSize);

    MovableImageView* mainView() { return &main_; }
    MovableImageView* ctrlView() { return &ctrl_; }
    int tag() const { return tag_; }
    QSizeF initialSize() const { return initialSize_; }
    double initialAngle() const { return initialAngle_; }
    QPointF getResourceCenter() const { return currentMainPoint_; }
    double getResourceScale() const { return theScale_; }
    double getResourceAngle() const { return theAngel_; }
    QPointF closePoint() const { return close_; }
    QPointF extraPoint() const { return extra_; }
    QPointF ctrlPoint() const { return currentCtrlPoint_; }
    bool isEditing() const { return editing_; }
    bool hasExtra() const { return hasExtra_; }
    bool hasSound() const { return hasAudio_; }
    bool isMute() const { return mute_ && hasAudio_; }
    QColor borderColor() const { return border_; }
    QString closeImage() const { return closeImage_; }
    QString text() const { return text_; }
    double fontSize() const { return fontSize_; }

    /// Forwarded to the picture.
    Q_INVOKABLE void pause() { main_.pause(); }
    Q_INVOKABLE void resume() { main_.resume(); }
    Q_INVOKABLE void seek(double seconds) { main_.seek(seconds); }

signals:
    void placed();
    void editingChanged();
    void textChanged();

private:
    /// The handle moved to a point: a new scale and rotation, or back to its last place when too narrow.
    void changePosition(QPointF handle);
    /// The buttons at the picture's turned corners; the handle too when asked.
    void adjustButtonsWithCtrl(bool withCtrl);
    void touchEnded();

    const int tag_;
    MovableImageView main_;
    MovableImageView ctrl_;
    QSizeF initialSize_;
    double theXie_ = 0;
    double initialAngle_ = 45;
    double theScale_ = 1;
    double theAngel_ = 0;
    QPointF currentMainPoint_;
    QPointF currentCtrlPoint_;
    QPointF close_;
    QPointF extra_;
    bool editing_ = true;
    bool hasExtra_ = false;
    bool hasAudio_ = false;
    bool mute_ = false;
    QColor border_{14, 147, 209};
    QString closeImage_;
    QString text_;
    double fontSize_ = 0;
    Delegate delegate_;
};
