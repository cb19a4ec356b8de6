#pragma once

#include "creation/players/ZRVideoSuperPlayer.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQmlIntegration>

/// The effect preview's overlay over the engine's picture: drawn at the play position, placed as a 480 x 480
/// picture fitted into the view and centred, and drawn again with every progress report.
class KitOverlayView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ZRVideoSuperPlayer* player READ player WRITE setPlayer NOTIFY playerChanged)

public:
    explicit KitOverlayView(QQuickItem* parent = nullptr);

    ZRVideoSuperPlayer* player() const { return player_; }
    void setPlayer(ZRVideoSuperPlayer* player);
    void paint(QPainter* painter) override;

signals:
    void playerChanged();

private:
    QPointer<ZRVideoSuperPlayer> player_;
};
