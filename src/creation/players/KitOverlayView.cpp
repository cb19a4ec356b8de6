/*
 * Draws the overlay a player reports into a view, asking for a repaint when the player, its
 * progress or its overlay changes.
 */
#include "creation/players/KitOverlayView.h"

#include <QPainter>

using namespace media_edit;

KitOverlayView::KitOverlayView(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void KitOverlayView::setPlayer(ZRVideoSuperPlayer* player) {
    if (player_ == player)
        return;
    // Cuts the old player's connections to this view, so its later reports no longer cause
    // repaints.
    if (player_)
        disconnect(player_, nullptr, this, nullptr);
    player_ = player;
    if (player_) {
        connect(player_, &ZRVideoSuperPlayer::progress, this, [this] { update(); });
        connect(player_, &ZRVideoSuperPlayer::overlayChanged, this, [this] { update(); });
    }
    emit playerChanged();
    update();
}

void KitOverlayView::paint(QPainter* painter) {
    const auto overlay = player_ ? player_->laidOverlay() : std::nullopt;
    if (!overlay)
        return;
    constexpr double kSide = 480;
    QImage picture(static_cast<int>(kSide), static_cast<int>(kSide), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    drawOverlay(*overlay, MediaTime::fromSeconds(player_->currentPlayingTime(), 600), picture);
    // The smaller ratio keeps the square whole: a 960 x 720 view gives min(2, 1.5) = 1.5, so it is
    // drawn 720 wide at x = 120, y = 0.
    const double scale = std::min(width() / kSide, height() / kSide);
    const QRectF place((width() - kSide * scale) / 2, (height() - kSide * scale) / 2, kSide * scale, kSide * scale);
    painter->drawImage(place, picture);
}
