#pragma once

#include "media_kit/publisher/AudioRecorder.h"
#include "media_kit/publisher/RtmpPublisher.h"
#include "media_kit/publisher/VideoRecorder.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class CamPreviewView;

/// The owner of a LivePublisher hears from it here. Events come on the publish thread, pictures on the camera's
/// and samples on the microphone's: each call must be quick, and move what it keeps to its own thread.
class LivePublisherDelegate {
public:
    virtual ~LivePublisherDelegate() = default;
    /// A publisher event, 2000 to 2007.
    virtual void onEventCallback(int code, const QString& msg) = 0;
    /// Each portrait picture before it is encoded; what the call changes in place is what gets encoded.
    virtual void onRawVideoData(std::uint8_t* bgra, int size, int width, int height, bool front) = 0;
    /// Each microphone block before it is encoded.
    virtual void onRawAudioData(const std::int16_t* samples, int size, int sampleRate, int channel) = 0;
};

/// Goes live: runs the camera and the microphone, turns each camera picture into the portrait frame of the stream
/// (cropping, scaling where the camera's picture does not fit, turning), lets the delegate see both, and feeds the
/// publisher core. Everything here is for the main thread; nothing in it waits for a thread.
class LivePublisher : public QObject {
    Q_OBJECT

public:
    explicit LivePublisher(QObject* parent = nullptr);
    ~LivePublisher() override;

    void setLivePublisherDelegate(LivePublisherDelegate* delegate);

    /// AAC bits per second; the profile asked for (0 LC, 1 HE) is noted, and the stream is always AAC-LC.
    int setAudioParamBitrate(int bitrate, int aacProfile);
    /// Width is the camera picture's long side, height its short side. A key-frame interval below 1 becomes the
    /// frame rate. Sizes that make no picture switch video off.
    int setVideoParamWidth(int width, int height, int fps, int gop, int bitrate, int avcProfile);
    /// The kit's own encoder and a 3-second drop window, whatever is asked.
    void setVideoParamCodec(bool useHardCodec, int dropFrameSeconds);
    int setCameraOrientation(int orientation);
    /// Takes effect at the next camera switch, preview start or publish start.
    int setVideoOrientation(int orientation);

    /// 0, or -1 when neither the camera nor the microphone starts.
    int startPreview(CamPreviewView* preview, int interfaceOrientation, int camId);
    int stopPreview();
    int switchCamera();

    int startPublish(const QString& url);
    /// 0, or -1 while a run goes on (which then takes the new address).
    int startPublishRtmpUrl(const QString& url, const QString& pageUrl, const QString& swfUrl);
    int publishUpdateUrl(const QString& url);
    /// Returns at once; the run winds down on its own thread and reports 2004 when it has.
    int stopPublish();

    int setDenoiseEnable(bool enable);
    int setMicEnable(bool enable);
    int setCamEnable(bool enable);
    int setMirrorEnable(bool enable);
    int setWaterMark(const QString& path, int scaleWidth, int scaleHeight, int overlayX, int overlayY);
    int setFlashEnable(bool enable);
    /// Writes a still of the current portrait picture as a PNG; -1 when there is none yet or it cannot be written.
    int capturePicture(const QString& path);

    RtmpPublisher& rtmpPublisher() { return *rtmpPublisher_; }

    int audioBitrate = 0;
    int aacProfile = 0;
    int videoBitrate = 0;
    int videoWidth = 0;
    int videoHeight = 0;
    int videoFps = 0;
    int videoGop = 0;
    int avcProfile = 0;
    int videoOri = 0;
    bool useHardCodec = true;
    int dropFrameSeconds = 3;
    int camId = 1;
    int camOri = 1;

private:
    struct Pipeline;

    void rotateOrientation();

    std::shared_ptr<RtmpPublisher> rtmpPublisher_;
    std::shared_ptr<Pipeline> pipeline_;
    VideoRecorder videoRecorder_;
    AudioRecorder audioRecorder_;
};
