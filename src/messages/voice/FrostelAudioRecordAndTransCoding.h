#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class Microphone;

/// Records the microphone into a clip's WAV file and encodes the same sound into its AMR file as it arrives, on a
/// worker of the clip's own. Each clip keeps its own state, so a clip that failed to start or was cancelled never
/// holds up the next; the AMR file appears, whole, only once the recording has ended.
class FrostelAudioRecordAndTransCoding : public QObject {
    Q_OBJECT

public:
    using MicrophoneSource = std::function<std::unique_ptr<Microphone>()>;

    explicit FrostelAudioRecordAndTransCoding(MicrophoneSource microphones, QObject* parent = nullptr);
    ~FrostelAudioRecordAndTransCoding() override;

    /// Starts a clip of that name; false when there is no microphone or the name is no clip name.
    bool beginRecordByFileName(const QString& name);
    /// Starts a clip written to the files given; `name` is what wavToAmrComplete reports it by.
    bool beginRecordToFiles(const QString& name, const QString& wavPath, const QString& amrPath);
    /// Stops the microphone; the clip's files are finished on its worker, then wavToAmrComplete.
    void endRecord();
    /// Stops the microphone and removes the clip's files once its worker has let go of them.
    void cancelRecord();

    bool isRecording() const { return clip_ != nullptr; }
    /// The loudest sample of the latest sound, from 0 to 1.
    float level() const;
    /// Samples recorded so far in the current clip.
    qint64 samples() const;
    QString recordFileName() const { return name_; }

signals:
    /// A clip's files are finished (both present when `complete`), or removed after a cancel.
    void wavToAmrComplete(const QString& name, bool complete);

private:
    struct Clip;
    void finish(bool cancelled);

    MicrophoneSource microphones_;
    std::unique_ptr<Microphone> microphone_;
    std::shared_ptr<Clip> clip_;
    QString name_;
};
