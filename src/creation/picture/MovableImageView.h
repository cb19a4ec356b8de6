#pragma once

#include <QImage>
#include <QObject>
#include <QPointF>
#include <QQmlEngine>
#include <QStringList>

#include <functional>
#include <optional>

/// A picture that follows a finger: a still image (with a highlighted one while touched) or a frame animation. It
/// keeps the offset from the finger to its centre while dragged and reports the drag to its owner; two touch ends
/// within 0.2 s are a double tap.
class MovableImageView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a paster")
    Q_PROPERTY(QString imageSource READ imageSource NOTIFY imageChanged)
    Q_PROPERTY(bool highlighted READ highlighted NOTIFY touchChanged)
    Q_PROPERTY(bool isAnimating READ isAnimating NOTIFY imageChanged)
    Q_PROPERTY(QPointF center READ center NOTIFY centerChanged)

public:
    /// A frame animation: the frames' files, the loop's length and each frame's start, in seconds.
    struct Frames {
        QStringList frames;
        double duration = 0;
        QList<double> times;
    };
    /// Where a drag begins, goes and ends, in the superview's points; the delegate of the paster.
    struct Delegate {
        std::function<void()> began;
        std::function<void(QPointF center)> moving;
        std::function<void(QPointF center)> ended;
        std::function<void()> doubleTapped;
    };
    static constexpr double kDoubleTapSeconds = 0.2;

    explicit MovableImageView(QObject* parent = nullptr);

    void setDelegate(Delegate delegate) { delegate_ = std::move(delegate); }
    void setImage(const QString& source);
    void setHighLightImage(const QString& source) { highlightedSource_ = source; }
    /// An image file when the text starts with "/", else an application picture of that name.
    void setImageByUrl(const QString& path);
    QString imageSource() const;
    bool highlighted() const { return touched_ && !highlightedSource_.isEmpty(); }
    QPointF center() const { return center_; }
    void setCenter(QPointF center);

    void setAnimateresources(const Frames& frames);
    bool isAnimating() const { return animation_.has_value(); }
    /// The frame on show at an animation time; the still image without an animation.
    QString frameAt(double seconds) const;
    /// Freezes and continues the animation where it stood; nothing before frames were given.
    Q_INVOKABLE void pause();
    Q_INVOKABLE void resume();
    /// Moving to a time is not offered: nothing changes.
    Q_INVOKABLE void seek(double seconds) { Q_UNUSED(seconds); }
    /// The animation's time now, which the view shows.
    Q_INVOKABLE QString currentFrame() const;

    Q_INVOKABLE void touchBegan(QPointF point);
    Q_INVOKABLE void touchMoved(QPointF point);
    Q_INVOKABLE void touchEnded();

signals:
    void imageChanged();
    void touchChanged();
    void centerChanged();

private:
    double now() const;

    QString source_;
    QString highlightedSource_;
    QPointF center_;
    QPointF offset_;
    bool touched_ = false;
    double timeMark_;
    std::optional<Frames> animation_;
    double animationStart_ = 0;
    std::optional<double> pausedAt_;
    Delegate delegate_;
};
