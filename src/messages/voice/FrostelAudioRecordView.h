#pragma once

#include "messages/voice/FrostelAudioRecordAndTransCoding.h"
#include "platform/ZRLiveTimer.h"

#include <QObject>
#include <QQmlEngine>

/// The recording overlay's rules, for as long as the talk button is held: it starts a clip, shows its level from
/// the sound itself, switches to the cancel look while the finger is off the button, and on lifting refuses a clip
/// under half a second or over sixty and reports the accepted clip's name (or nothing) once.
class FrostelAudioRecordView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a chat input box")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(bool cancelLook READ cancelLook NOTIFY changed)
    Q_PROPERTY(bool tooShort READ tooShort NOTIFY changed)
    Q_PROPERTY(bool tooLong READ tooLong NOTIFY changed)
    Q_PROPERTY(QString hint READ hint NOTIFY changed)
    Q_PROPERTY(QString levelPicture READ levelPicture NOTIFY levelChanged)
    Q_PROPERTY(int seconds READ seconds NOTIFY levelChanged)

public:
    static constexpr int kLongestSeconds = 60;
    static constexpr std::chrono::milliseconds kLevelInterval{100};
    static constexpr std::chrono::milliseconds kRemoveDelay{500};
    static constexpr std::chrono::milliseconds kShortNoticeTime{1000};
    static inline const QString kHint = QStringLiteral("手指上滑,取消发送");
    static inline const QString kTooShortHint = QStringLiteral("说话时间太短");

    explicit FrostelAudioRecordView(FrostelAudioRecordAndTransCoding::MicrophoneSource microphones,
                                    QObject* parent = nullptr);

    bool shown() const { return shown_; }
    bool cancelLook() const { return cancelLook_; }
    bool tooShort() const { return tooShort_; }
    bool tooLong() const { return isTooLong_; }
    QString hint() const { return hint_; }
    QString levelPicture() const;
    int seconds() const;
    bool isRecording() const { return recording_; }

    void beginToRecordAudio();
    void showRecordView();
    void showCancelView();
    /// The finger was lifted on the button.
    void endRecord();
    /// The finger was lifted off the button, or the touch was taken away.
    void cancelRecord();

    /// The level picture's name for a level from 0 to 1.
    static QString levelPictureOf(float level);

signals:
    void changed();
    void levelChanged();
    /// The accepted clip's name, or empty for a refused or cancelled one; once per clip.
    void recordingComplete(const QString& name);
    /// A clip's AMR file is whole (or the clip was dropped).
    void clipFinished(const QString& name, bool complete);

private:
    void recordComplete(const QString& accepted);

    FrostelAudioRecordAndTransCoding recorder_;
    ZRLiveTimer levelTimer_;
    ZRLiveTimer removeTimer_;
    ZRLiveTimer shortTimer_;
    QString clipName_;
    bool recording_ = false;
    bool shown_ = false;
    bool cancelLook_ = false;
    bool tooShort_ = false;
    bool isTooLong_ = false;
    QString hint_ = kHint;
    float level_ = 0;
};
