#pragma once

#include "platform/ZRLiveTimer.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

#include <functional>
#include <memory>

class Speaker;

/// Plays voice clips, one at a time, through the speaker: a clip named by address is fetched first, an AMR clip is
/// decoded into a WAV file of its own, and playing follows the sound actually played, so a clip stops where it
/// ends. A new clip, or stop(), ends the one before; a fetch that arrives after that is dropped.
class ZRAmrPlayer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a conversation")
    Q_PROPERTY(QString playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)

public:
    using SpeakerSource = std::function<std::unique_ptr<Speaker>()>;
    static constexpr std::chrono::milliseconds kProgressInterval{50};

    explicit ZRAmrPlayer(SpeakerSource speakers = {}, QObject* parent = nullptr);
    ~ZRAmrPlayer() override;

    /// The WAV file a clip decodes into: one per clip, in the clips' folder.
    static QString wavPathFor(const QString& amrPath);
    /// Decodes the AMR file into wavPathFor(amrPath); the path, or empty when it could not.
    static QString ConvertAmrToWav(const QString& amrPath);

    /// Plays the clip under `key` from a local file or an http(s) address; the same key again stops it.
    void play(const QString& key, const QString& source);
    void stop();

    QString playing() const { return playing_; }
    /// From 0 to 1 through the clip playing.
    double progress() const { return progress_; }

signals:
    void playingChanged();
    void progressChanged();
    /// The clip was played to its end.
    void finished(const QString& key);

private:
    struct Playback;
    void startFile(const QString& path);
    void poll();

    SpeakerSource speakers_;
    std::shared_ptr<Playback> playback_;
    std::unique_ptr<Speaker> speaker_;
    ZRLiveTimer progressTimer_;
    QString playing_;
    double progress_ = 0;
    quint64 generation_ = 0;
};
