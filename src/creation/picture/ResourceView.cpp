/*
 * Keeps a paster's picture, handle and corner buttons in one geometry made of a centre, a scale
 * and an angle. Dragging the picture moves the centre and carries the corners along, while
 * dragging the handle derives scale and angle from its position relative to the centre. Both end
 * in adjustButtonsWithCtrl, which recomputes the corners and emits placed. When either touch ends,
 * the result goes to the delegate.
 */
#include "creation/picture/ResourceView.h"

#include <cmath>
#include <numbers>

namespace {

double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

double degrees(double radians) {
    return radians * 180 / std::numbers::pi;
}

} // namespace

ResourceView::ResourceView(int tag, QObject* parent) : QObject(parent), tag_(tag) {
    main_.setDelegate({.began = [] {},
                       .moving =
                           [this](QPointF center) {
                               // The buttons follow the picture.
                               currentMainPoint_ = center;
                               adjustButtonsWithCtrl(true);
                           },
                       .ended = [this](QPointF) { touchEnded(); },
                       .doubleTapped =
                           [this] {
                               // A double tap is passed on only for a paster that has a text.
                               if (!text_.isEmpty() && delegate_.doubleTapped)
                                   delegate_.doubleTapped(this, text_);
                           }});
    ctrl_.setDelegate({.began = [] {},
                       .moving = [this](QPointF center) { changePosition(center); },
                       .ended = [this](QPointF) { touchEnded(); },
                       .doubleTapped =
                           [this] {
                               if (!text_.isEmpty() && delegate_.doubleTapped)
                                   delegate_.doubleTapped(this, text_);
                           }});
}

void ResourceView::initResourceWithImagePath(const QString& path, double width, double height) {
    main_.setImageByUrl(path);
    initialSize_ = QSizeF(width, height);
    // Half the diagonal, the distance from centre to corner at scale 1: 80 by 60 gives 50, and the
    // angle below becomes about 53.13.
    theXie_ = std::hypot(width / 2, height / 2);
    // The bottom-right corner's direction from the centre, turned so that 90 points straight right.
    initialAngle_ = height > 0 && width > 0 ? 90 - degrees(std::atan(height / width)) : 45;
    theScale_ = 1;
    theAngel_ = 0;
    // Puts the picture's top-left corner half a handle in from both edges, so a button centred on
    // that corner fits: 80 by 60 is centred at (52, 42).
    currentMainPoint_ = QPointF(kHandle / 2 + width / 2, kHandle / 2 + height / 2);
    main_.setCenter(currentMainPoint_);
    adjustButtonsWithCtrl(true);
    setEditing(true);
}

void ResourceView::initAnimateResource(const MovableImageView::Frames& frames, QSizeF size) {
    // The empty path clears the still picture, and the geometry is set up before the frames are
    // given.
    initResourceWithImagePath({}, size.width(), size.height());
    main_.setAnimateresources(frames);
}

void ResourceView::adjustButtonsWithCtrl(bool withCtrl) {
    const double r = theXie_ * theScale_;
    // The two angles are those of the diagonals, measured anticlockwise, which is why the
    // clockwise rotation and the sines of y are subtracted. For 80 by 60 centred at (52, 42) and
    // unturned they are about 36.87 and -36.87, giving the extra button (92, 12), the close button
    // (12, 12) and the handle (92, 72).
    const double a1 = radians(90 - initialAngle_ - theAngel_);
    const double a2 = radians(initialAngle_ - 90 - theAngel_);
    const QPointF m = currentMainPoint_;
    extra_ = QPointF(m.x() + r * std::cos(a1), m.y() - r * std::sin(a1));
    close_ = QPointF(m.x() - r * std::cos(a2), m.y() + r * std::sin(a2));
    if (withCtrl) {
        currentCtrlPoint_ = QPointF(m.x() + r * std::cos(a2), m.y() - r * std::sin(a2));
        ctrl_.setCenter(currentCtrlPoint_);
    }
    emit placed();
}

void ResourceView::changePosition(QPointF handle) {
    const QPointF m = currentMainPoint_;
    const double d = std::hypot(handle.x() - m.x(), handle.y() - m.y());
    // Inverts the corner geometry: for an 80 by 60 paster, a handle 100 from the centre gives 2 *
    // 100 * 0.8 = 160, which is scale 2.
    const double width = 2 * d * std::sin(radians(initialAngle_));
    if (width < kLeastWidth) {
        // The drag has already moved the handle's view, so it is put back at the last accepted
        // point; scale and angle stay as they were.
        ctrl_.setCenter(currentCtrlPoint_);
        return;
    }
    currentCtrlPoint_ = handle;
    theScale_ = initialSize_.width() > 0 ? width / initialSize_.width() : 1;
    // Clockwise from the right with y downwards, above 0 up to 360.
    double phi = degrees(std::atan2(handle.y() - m.y(), handle.x() - m.x()));
    if (phi <= 0)
        phi += 360;
    // Subtracts the corner's own direction: for 80 by 60, a handle at about 36.87 degrees gives 0,
    // and one straight below the centre, at 90, gives about 53.13.
    theAngel_ = phi + initialAngle_ - 90;
    // The handle already sits under the finger, so only the other two corners are moved.
    adjustButtonsWithCtrl(false);
}

void ResourceView::touchEnded() {
    // The final placement is reported before touched, so the owner's record is up to date when the
    // selection changes.
    if (delegate_.statusChanged)
        delegate_.statusChanged(this, currentMainPoint_, theScale_, theAngel_, fontSize_);
    setEditing(true);
    if (delegate_.touched)
        delegate_.touched(this);
}

void ResourceView::setResourceByCenter(QPointF center, double scale, double rotate) {
    // The values are taken as given; the least width is enforced only when the handle is dragged.
    theScale_ = scale;
    theAngel_ = rotate;
    currentMainPoint_ = center;
    main_.setCenter(center);
    adjustButtonsWithCtrl(true);
}

void ResourceView::setEditing(bool editing) {
    if (editing == editing_)
        return;
    editing_ = editing;
    emit editingChanged();
}

void ResourceView::setResourceBorderColor(const QColor& colour) {
    // The border, the close picture and the button flags share editingChanged as their notify
    // signal, so these setters emit it although editing itself is unchanged.
    border_ = colour;
    emit editingChanged();
}

void ResourceView::setCloseImage(const QString& name) {
    closeImage_ = name;
    emit editingChanged();
}

void ResourceView::setCtrlImage(const QString& name) {
    ctrl_.setImageByUrl(name);
}

void ResourceView::setExtraButton(bool shown) {
    hasExtra_ = shown;
    emit editingChanged();
}

void ResourceView::setMuteButton(bool shown) {
    hasAudio_ = shown;
    emit editingChanged();
}

void ResourceView::setText(const QString& text, double fontSize) {
    text_ = text;
    fontSize_ = fontSize;
    emit textChanged();
}
