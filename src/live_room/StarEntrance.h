#pragma once

#include "api/Records.h"
#include "platform/ZRLiveTimer.h"

#include <QObject>
#include <QQmlEngine>

/// The full-screen entrance of a star or a rich user: what the view shows and how long. It runs on the platform
/// clock, so the next entrance waits for this one to end whether or not anything draws it.
class StarEntrance : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the room")
    Q_PROPERTY(bool showing READ showing NOTIFY changed)
    /// A star's animation, or else a rich user's.
    Q_PROPERTY(bool isStar READ isStar NOTIFY changed)
    Q_PROPERTY(QString nickname READ nickname NOTIFY changed)
    /// The line under the animation as styled text: the nickname, escaped, in white and "降临直播间" in gold.
    Q_PROPERTY(QString line READ line NOTIFY changed)
    Q_PROPERTY(QString avatar READ avatar NOTIFY changed)
    /// The level badge's art beside the line; empty for a star.
    Q_PROPERTY(QString levelBadge READ levelBadge NOTIFY changed)
    /// Grows with every entrance, so that the view restarts its timeline.
    Q_PROPERTY(int serial READ serial NOTIFY changed)

public:
    /// The timeline fades out from 4.6 s for 0.4 s.
    static constexpr std::chrono::milliseconds kLife{5000};
    static constexpr int kNicknameLength = 10;

    using QObject::QObject;

    /// Starts the entrance of a queued entrance model; ended() follows after kLife, or at once for a model that
    /// names neither kind, which has no timeline and must not hold the queue.
    void showStarInWithModel(const ZRGiftModel& model);
    /// Ends what is on show at once (the room pages or closes); ended() is not emitted.
    void clear();

    bool showing() const { return showing_; }
    bool isStar() const { return isStar_; }
    QString nickname() const { return nickname_; }
    QString line() const;
    QString avatar() const { return avatar_; }
    QString levelBadge() const { return levelBadge_; }
    int serial() const { return serial_; }

    /// A nickname longer than ten characters is cut to ten and "...".
    static QString nickText(const QString& nickname);

signals:
    void changed();
    void ended();

private:
    bool showing_ = false;
    bool isStar_ = false;
    QString nickname_;
    QString avatar_;
    QString levelBadge_;
    int serial_ = 0;
    ZRLiveTimer timer_;
};
