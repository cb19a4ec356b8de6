#pragma once

#include "gifts/display/GiftScheduler.h"

#include <QImage>
#include <QPointer>
#include <QQuickItem>

/// Shows the frame the scheduler is at, taken from its decoder; a frame not decoded yet keeps the last one up.
class FramePlayer : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(GiftScheduler* scheduler READ scheduler WRITE setScheduler NOTIFY schedulerChanged)
    Q_PROPERTY(bool hasFrame READ hasFrame NOTIFY frameShown)

public:
    explicit FramePlayer(QQuickItem* parent = nullptr);

    GiftScheduler* scheduler() const { return scheduler_; }
    void setScheduler(GiftScheduler* scheduler);
    bool hasFrame() const { return !frame_.isNull(); }

signals:
    void schedulerChanged();
    void frameShown();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;

private:
    void follow();

    QPointer<GiftScheduler> scheduler_;
    QImage frame_;
    int shownIndex_ = -1;
    bool fresh_ = false;
};
