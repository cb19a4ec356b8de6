/*
 * Works out which picture to show and where, from touches and the clock. No timer runs here: the
 * frame is computed from the current time whenever it is asked for, and pausing only shifts the
 * time it is measured from. A drag goes through touchBegan, touchMoved and touchEnded, each of
 * which updates the state before telling the delegate.
 */
#include "creation/picture/MovableImageView.h"

#include "platform/Clock.h"
#include "ui_kit/art/ArtCatalogue.h"

#include <QUrl>

#include <cmath>

MovableImageView::MovableImageView(QObject* parent) : QObject(parent), timeMark_(now()) {}

double MovableImageView::now() const {
    return Clock::sharedInstance().secondsSince1970();
}

void MovableImageView::setImage(const QString& source) {
    if (source == source_)
        return;
    source_ = source;
    emit imageChanged();
}

void MovableImageView::setImageByUrl(const QString& path) {
    if (path.isEmpty())
        setImage({});
    else if (path.startsWith('/'))
        setImage(QUrl::fromLocalFile(path).toString());
    else
        setImage(art::url(path).toString());
}

QString MovableImageView::imageSource() const {
    // An animation takes precedence over both the still and the highlighted picture.
    if (animation_)
        return currentFrame();
    return highlighted() ? highlightedSource_ : source_;
}

void MovableImageView::setCenter(QPointF center) {
    if (center == center_)
        return;
    center_ = center;
    emit centerChanged();
}

void MovableImageView::setAnimateresources(const Frames& frames) {
    if (frames.frames.isEmpty())
        return;
    animation_ = frames;
    animationStart_ = now();
    pausedAt_.reset();
    emit imageChanged();
}

QString MovableImageView::frameAt(double seconds) const {
    if (!animation_)
        return source_;
    const Frames& frames = *animation_;
    // One frame is a still picture.
    if (frames.frames.size() == 1 || frames.duration <= 0)
        return frames.frames.first();
    // With a duration of 2 and starts at 0, 0.5 and 1.5, a time of 5.6 wraps to 1.6 and shows the
    // third frame. Negative times count as 0.
    const double within = std::fmod(std::max(0.0, seconds), frames.duration);
    // The last start not after the wrapped time wins, so the starts must ascend; if none
    // qualifies, the first frame is shown.
    qsizetype shown = 0;
    for (qsizetype i = 0; i < frames.times.size() && i < frames.frames.size(); ++i)
        if (frames.times.at(i) <= within)
            shown = i;
    return frames.frames.at(shown);
}

QString MovableImageView::currentFrame() const {
    return frameAt((pausedAt_ ? *pausedAt_ : now()) - animationStart_);
}

void MovableImageView::pause() {
    if (!animation_ || pausedAt_)
        return;
    pausedAt_ = now();
}

// Started at 100, paused at 103 and resumed at 110, the start moves to 107, so the animation
// continues from second 3.
void MovableImageView::resume() {
    if (!animation_ || !pausedAt_)
        return;
    // The paused span is left out of the animation's time.
    animationStart_ += now() - *std::exchange(pausedAt_, std::nullopt);
}

void MovableImageView::touchBegan(QPointF point) {
    // Keeps the picture from jumping under the finger: a centre at 50 touched at 45 stays 5 ahead,
    // so a move to 60 puts it at 65.
    offset_ = center_ - point;
    touched_ = true;
    emit touchChanged();
    if (!highlightedSource_.isEmpty())
        emit imageChanged();
    if (delegate_.began)
        delegate_.began();
}

void MovableImageView::touchMoved(QPointF point) {
    if (!touched_)
        return;
    setCenter(point + offset_);
    if (delegate_.moving)
        delegate_.moving(center_);
}

void MovableImageView::touchEnded() {
    if (!touched_)
        return;
    touched_ = false;
    emit touchChanged();
    if (!highlightedSource_.isEmpty())
        emit imageChanged();
    if (delegate_.ended)
        delegate_.ended(center_);
    const double at = now();
    if (at - timeMark_ <= kDoubleTapSeconds && delegate_.doubleTapped)
        delegate_.doubleTapped();
    // Set after every completed touch, so a third quick end is measured from the second and counts
    // as a double tap too.
    timeMark_ = at;
}
