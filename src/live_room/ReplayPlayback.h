#pragma once

#include "live_room/RoomMedia.h"
#include "media_kit/room/ZRLivePlayer.h"

#include <memory>

/// A replay on the platform's seekable player: play and pause, a position to drag, and its progress for the
/// replay's recorded events.
class ReplayPlayback : public RoomMedia {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the room")
    Q_PROPERTY(bool playing READ playing NOTIFY stateChanged)
    Q_PROPERTY(bool hasEnded READ hasEnded NOTIFY stateChanged)
    Q_PROPERTY(double position READ position NOTIFY progressChanged)
    Q_PROPERTY(double duration READ duration NOTIFY progressChanged)
    /// The position as a share of the length, 0 to 1; 0 while the length is unknown.
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QString timeText READ timeText NOTIFY progressChanged)
    Q_PROPERTY(bool seeking READ seeking NOTIFY stateChanged)

public:
    /// Reports after a jump that may still tell the old position.
    static constexpr int kStaleReports = 10;

    ReplayPlayback(const QString& url, QVideoSink* sink, QObject* parent = nullptr);
    ~ReplayPlayback() override;

    void setSink(QVideoSink* sink) override;
    bool playing() const { return playing_; }
    /// Played to its end; the play button starts it over.
    bool hasEnded() const { return ended_; }
    double position() const { return position_; }
    double duration() const { return duration_; }
    double progress() const;
    QString timeText() const { return timeText(position_, duration_); }
    bool seeking() const { return seeking_; }

    Q_INVOKABLE void playOrPause();
    /// The slider: a drag begins, moves to a share of the length, ends.
    Q_INVOKABLE void beginSeek();
    Q_INVOKABLE void seekTo(double fraction);
    Q_INVOKABLE void endSeek();
    /// A tap on the slider: straight to that share of the length, playing.
    Q_INVOKABLE void jumpTo(double fraction);

    /// "mm:ss/mm:ss", or with hours when the length has them.
    static QString timeText(double current, double duration);

signals:
    void stateChanged();
    void progressChanged();
    /// The position jumped; events start again from the new one.
    void jumped();

private:
    void statusDidChange(qint64 status);
    void progressed(double current, double duration);

    std::unique_ptr<ZRLivePlayer> player_;
    double position_ = 0;
    double duration_ = 0;
    bool ready_ = false;
    bool playing_ = false;
    bool ended_ = false;
    bool seeking_ = false;
    /// After a jump, reports of the old position may still come: they are passed over for a while.
    int staleReports_ = 0;
};
