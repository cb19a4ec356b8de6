/*
 * Runs camera and microphone into an RTMP publisher, with a preview and a delegate looking on. The
 * recorders' threads call the shared pipeline, which crops, scales and turns a picture upright,
 * then shows it to the delegate, the preview and a waiting still before the publisher gets it;
 * sound goes to the delegate and the publisher. The public methods keep the wanted parameters and
 * copy them to the pipeline in startPreview() and to the publisher's settings in
 * startPublishRtmpUrl(). A device that fails in startPreview() has its parameters zeroed, which
 * leaves that kind out of the publish.
 */
#include "media_kit/publisher/LivePublisher.h"

#include "media_kit/publisher/CamPreviewView.h"
#include "platform/DeviceFacts.h"
#include "platform/SystemEvents.h"
#include "platform/media/PixelTurn.h"

#include <QImage>

#include <libyuv.h>

#include <mutex>
#include <vector>

namespace {
constexpr int kSampleRate = 44100;
constexpr int kChannels = 1;
constexpr int kFrameSize = 1024;
constexpr std::uintptr_t kLine = 64;
} // namespace

/// What the camera and microphone threads work with. They share it, so it outlives a recorder's last delivery.
struct LivePublisher::Pipeline {
    explicit Pipeline(std::shared_ptr<RtmpPublisher> record) : record(std::move(record)) {}

    const std::shared_ptr<RtmpPublisher> record;

    // Set on the main thread, read for each picture.
    std::atomic<int> videoWidth = 0;
    // The short side, despite its name; videoWidth is the long one, and the picture comes out
    // videoHeight wide.
    std::atomic<int> videoHeight = 0;
    std::atomic<int> rotation = 90;
    std::atomic<bool> front = true;

    // Guards delegate and preview. It is held during the delegate's calls and is not recursive, so
    // a delegate must not set or clear itself from within one.
    std::mutex delegateMutex;
    LivePublisherDelegate* delegate = nullptr;
    QPointer<CamPreviewView> preview;

    // Guards the path of the one still waiting to be saved; an empty path means none was asked
    // for.
    std::mutex stillMutex;
    QString stillPath;

    // The camera thread's own.
    std::vector<std::uint8_t> videoPixData;
    // A member so that its memory is reused from picture to picture.
    std::vector<std::uint8_t> scaled;

    void onVideoData(const std::uint8_t* bgra, int bytesPerLine, QSize camera);
    void onAudioData(const std::int16_t* samples, int bytes);
};

void LivePublisher::Pipeline::onVideoData(const std::uint8_t* bgra, int bytesPerLine, QSize camera) {
    // A width of 0 is how startPreview() and stopPreview() hold pictures back.
    const int longSide = videoWidth;
    const int shortSide = videoHeight;
    if (longSide <= 0 || shortSide <= 0 || camera.isEmpty())
        return;
    const int degrees = rotation;
    // A quarter turn swaps the sides. For sides of 640 and 368, 90 degrees needs a 640 by 368 cut
    // to give 368 by 640, while 0 or 180 needs 368 by 640 from the start.
    const bool quarter = degrees == 90 || degrees == 270;
    // The part of the camera's picture that turns into the portrait frame, before it is turned.
    const int targetWidth = quarter ? longSide : shortSide;
    const int targetHeight = quarter ? shortSide : longSide;
    // The middle of the camera's picture with the frame's proportions; scaled only when its size differs.
    int cropWidth = camera.width();
    int cropHeight = camera.height();
    // Compares the proportions by cross-multiplying, which avoids rounding. A 1280 by 720 camera
    // with a 640 by 368 target gives 471040 against 460800, so it is too wide: the width becomes
    // 460800 / 368 = 1252, the height stays 720, and 14 pixels go from either side.
    if (static_cast<qint64>(cropWidth) * targetHeight > static_cast<qint64>(cropHeight) * targetWidth)
        cropWidth = static_cast<int>(static_cast<qint64>(cropHeight) * targetWidth / targetHeight);
    else
        cropHeight = static_cast<int>(static_cast<qint64>(cropWidth) * targetHeight / targetWidth);
    // Rounding down to even could reach 0 for an extreme shape, hence the floor of 2.
    cropWidth = std::max(cropWidth & ~1, 2);
    cropHeight = std::max(cropHeight & ~1, 2);
    const std::uint8_t* source = bgra + static_cast<qsizetype>((camera.height() - cropHeight) / 2) * bytesPerLine +
                                 static_cast<qsizetype>((camera.width() - cropWidth) / 2) * 4;
    int sourceStride = bytesPerLine;
    // Without scaling, source still points into the camera's own picture, so its stride has to
    // stay the camera's, padding included.
    if (cropWidth != targetWidth || cropHeight != targetHeight) {
        scaled.resize(static_cast<std::size_t>(targetWidth) * targetHeight * 4);
        libyuv::ARGBScale(source, sourceStride, cropWidth, cropHeight, scaled.data(), targetWidth * 4, targetWidth,
                          targetHeight, libyuv::kFilterBilinear);
        source = scaled.data();
        sourceStride = targetWidth * 4;
    }
    const int size = longSide * shortSide * 4;
    // The portrait picture starts on a cache line, so that the turn writes each of its lines whole.
    videoPixData.resize(static_cast<std::size_t>(size) + kLine);
    // An address 16 bytes past a line moves on by 48, and the outer remainder turns a full 64 into
    // 0 when the buffer is already aligned. The kLine extra bytes make room for the shift, which
    // is worked out anew because resize() may move the buffer.
    std::uint8_t* const upright =
        videoPixData.data() + (kLine - reinterpret_cast<std::uintptr_t>(videoPixData.data()) % kLine) % kLine;
    if (quarter)
        pixels::turnQuarter(source, sourceStride, upright, shortSide * 4, targetWidth, targetHeight, degrees == 90);
    else
        libyuv::ARGBRotate(source, sourceStride, upright, shortSide * 4, targetWidth, targetHeight,
                           degrees == 180 ? libyuv::kRotate180 : libyuv::kRotate0);

    const bool isFront = front;
    QPointer<CamPreviewView> view;
    {
        std::lock_guard lock(delegateMutex);
        if (delegate)
            delegate->onRawVideoData(upright, size, shortSide, longSide, isFront);
        // Only the pointer is taken under the lock; copying the picture for the view happens after
        // it is released.
        view = preview;
    }
    if (view)
        CamPreviewView::show(view, upright, shortSide, longSide);
    {
        std::lock_guard lock(stillMutex);
        if (!stillPath.isEmpty()) {
            // QImage borrows the pixels without a copy, which holds because save() finishes before
            // the buffer is reused. The path is cleared whatever save() returns, so a request gets
            // one try.
            QImage(upright, shortSide, longSide, shortSide * 4, QImage::Format_ARGB32).save(stillPath, "PNG");
            stillPath.clear();
        }
    }
    record->putVideoData(upright, size);
}

void LivePublisher::Pipeline::onAudioData(const std::int16_t* samples, int bytes) {
    {
        std::lock_guard lock(delegateMutex);
        if (delegate)
            delegate->onRawAudioData(samples, bytes, kSampleRate, kChannels);
    }
    // The publisher counts 16-bit samples, not bytes: 2048 bytes are 1024 samples.
    record->putAudioData(samples, bytes / 2);
}

LivePublisher::LivePublisher(QObject* parent)
    : QObject(parent), rtmpPublisher_(std::make_shared<RtmpPublisher>()),
      pipeline_(std::make_shared<Pipeline>(rtmpPublisher_)) {
    RtmpPublisher::globalInit();
    rtmpPublisher_->settings.useHardCodec = useHardCodec;
    rtmpPublisher_->settings.dropFrameSeconds = dropFrameSeconds;
    if (DeviceFacts::hasSharedInstance())
        rtmpPublisher_->settings.systemVersion = DeviceFacts::sharedInstance().systemVersion;
    // Weak because the pipeline owns the publisher and the publisher keeps this sink: a shared
    // pointer here would close a cycle and neither would be freed.
    rtmpPublisher_->setSinks(nullptr, [pipeline = std::weak_ptr<Pipeline>(pipeline_)](int code, const char* text) {
        if (const auto shared = pipeline.lock()) {
            std::lock_guard lock(shared->delegateMutex);
            if (shared->delegate)
                shared->delegate->onEventCallback(code, QString::fromUtf8(text));
        }
    });
    // The recorders' callbacks share the pipeline and do not capture this, so a late block still
    // finds its buffers and mutexes alive.
    videoRecorder_.setVideoDataDelegate([pipeline = pipeline_](const std::uint8_t* bgra, int bytesPerLine, QSize size) {
        pipeline->onVideoData(bgra, bytesPerLine, size);
    });
    audioRecorder_.setAudioDataDelegate(
        [pipeline = pipeline_](const std::int16_t* samples, int bytes) { pipeline->onAudioData(samples, bytes); });
    if (SystemEvents::hasSharedInstance()) {
        // An interruption only mutes the delivery, so the microphone needs no restart when it
        // ends.
        connect(&SystemEvents::sharedInstance(), &SystemEvents::audioInterrupted, this,
                [this](bool began) { audioRecorder_.pauseRecorder(began); });
    }
}

LivePublisher::~LivePublisher() {
    {
        // Cleared before anything is stopped, so that neither a last picture nor an event raised
        // by stopping reaches a delegate that may be going away too.
        std::lock_guard lock(pipeline_->delegateMutex);
        pipeline_->delegate = nullptr;
    }
    videoRecorder_.stopVideoRecorder();
    audioRecorder_.stopAudioRecorder();
    rtmpPublisher_->stopPublish();
}

// Waits for a call in progress; once this returns, the earlier delegate is not called again.
void LivePublisher::setLivePublisherDelegate(LivePublisherDelegate* delegate) {
    std::lock_guard lock(pipeline_->delegateMutex);
    pipeline_->delegate = delegate;
}

int LivePublisher::setAudioParamBitrate(int bitrate, int profile) {
    audioBitrate = bitrate;
    aacProfile = profile;
    return 0;
}

int LivePublisher::setVideoParamWidth(int width, int height, int fps, int gop, int bitrate, int profile) {
    // Sizes come from the server: a picture needs even sides of some size, the long one first.
    const auto side = [](int value) { return value >= 16 && value <= 4096 ? value & ~1 : 0; };
    // 368 by 641 becomes 640 and 368; a side of 15 or 5000 becomes 0.
    videoWidth = side(std::max(width, height));
    videoHeight = side(std::min(width, height));
    // One refused side clears both, and startPublishRtmpUrl() then leaves video out.
    if (videoWidth == 0 || videoHeight == 0)
        videoWidth = videoHeight = 0;
    videoFps = fps;
    videoGop = gop < 1 ? fps : gop;
    videoBitrate = bitrate;
    avcProfile = profile;
    return 0;
}

void LivePublisher::setVideoParamCodec(bool, int) {
    useHardCodec = true;
    dropFrameSeconds = 3;
    rtmpPublisher_->settings.useHardCodec = useHardCodec;
    rtmpPublisher_->settings.dropFrameSeconds = dropFrameSeconds;
}

int LivePublisher::setCameraOrientation(int orientation) {
    return videoRecorder_.setVideoOrientation(orientation);
}

int LivePublisher::setVideoOrientation(int orientation) {
    // Only stored: the turn changes at the next rotateOrientation(), from switchCamera() or a
    // publish start with video. startPreview() overwrites it for orientations 1 to 4.
    videoOri = orientation;
    return 0;
}

int LivePublisher::startPreview(CamPreviewView* preview, int interfaceOrientation, int id) {
    {
        std::lock_guard lock(pipeline_->delegateMutex);
        pipeline_->preview = preview;
    }
    // Holds pictures back until the size and rotation are settled below.
    pipeline_->videoWidth = 0;
    const bool microphone = audioRecorder_.startAudioRecorder(kSampleRate, kChannels, kFrameSize) == 0;
    const bool camera = videoRecorder_.startVideoRecorder(interfaceOrientation, videoWidth, videoFps, id) == 0;
    if (!microphone && !camera)
        return -1;
    // A bitrate of 0 makes a later publish go without sound; one working device is enough for the
    // preview to go on.
    if (!microphone)
        setAudioParamBitrate(0, 0);
    if (!camera) {
        videoWidth = videoHeight = videoFps = videoGop = videoBitrate = avcProfile = 0;
    } else if (videoWidth > 640 && !videoRecorder_.checkSupport1080Width()) {
        // Replaces the stored size, so a later publish encodes the smaller picture too.
        videoWidth = 640;
        videoHeight = 368;
    }
    camOri = interfaceOrientation;
    camId = videoRecorder_.camId;
    // Together with rotateOrientation(), orientations 1, 2, 3 and 4 give turns of 90, 270, 0 and
    // 180 degrees, before the exchange for camera 1. Other values keep the earlier videoOri.
    switch (interfaceOrientation) {
    case 1:
        videoOri = 0;
        break;
    case 2:
        videoOri = 2;
        break;
    case 3:
        videoOri = 1;
        break;
    case 4:
        videoOri = 3;
        break;
    default:
        break;
    }
    rotateOrientation();
    // The height goes first: onVideoData() reads the width first, so once it sees a width other
    // than 0, the matching height is in place.
    pipeline_->videoHeight = videoHeight;
    pipeline_->videoWidth = videoWidth;
    return 0;
}

int LivePublisher::stopPreview() {
    audioRecorder_.stopAudioRecorder();
    videoRecorder_.stopVideoRecorder();
    // From here capturePicture() refuses as well, since no picture would come to fill the still.
    pipeline_->videoWidth = 0;
    std::lock_guard lock(pipeline_->delegateMutex);
    pipeline_->preview.clear();
    return 0;
}

int LivePublisher::switchCamera() {
    videoRecorder_.switchCamera();
    camId = videoRecorder_.camId;
    rotateOrientation();
    return 0;
}

// Works out the turn from videoOri and camId and gives it to both the publisher's settings and the
// pipeline, so it has to run after either changes. An unknown videoOri keeps the current turn as
// its starting point.
void LivePublisher::rotateOrientation() {
    int rotation = pipeline_->rotation;
    switch (videoOri) {
    case 0:
        rotation = 90;
        break;
    case 1:
        rotation = 0;
        break;
    case 2:
        rotation = 270;
        break;
    case 3:
        rotation = 180;
        break;
    default:
        break;
    }
    // Camera 1 exchanges 0 and 180, so videoOri 1 gives 180 there; 90 and 270 stay as they are.
    if (camId == 1 && (rotation == 0 || rotation == 180))
        rotation = 180 - rotation;
    rtmpPublisher_->switches().camId = camId;
    rtmpPublisher_->settings.rotation = rotation;
    pipeline_->rotation = rotation;
    pipeline_->front = camId != 0;
}

int LivePublisher::startPublish(const QString& url) {
    return startPublishRtmpUrl(url, {}, {});
}

int LivePublisher::startPublishRtmpUrl(const QString& url, const QString& pageUrl, const QString& swfUrl) {
    RtmpPublisher& record = *rtmpPublisher_;
    // A running publisher gets just the addresses; its settings are left alone.
    if (record.isRunning())
        return record.startPublish(url.toStdString(), pageUrl.toStdString(), swfUrl.toStdString());
    // Publishing starts the microphone afresh, as the phone's audio session does.
    if (audioBitrate > 0)
        audioRecorder_.startAudioRecorder(kSampleRate, kChannels, kFrameSize);
    PublishSettings& settings = record.settings;
    // Both start as off, so a kind whose parameters no longer suffice is not carried over from an
    // earlier publish.
    settings.audioEnable = false;
    settings.videoEnable = false;
    if (audioBitrate > 0 && (aacProfile == 0 || aacProfile == 1)) {
        settings.audioSampleRate = kSampleRate;
        settings.audioChannels = kChannels;
        settings.audioFrameSize = kFrameSize;
        settings.audioBitrate = audioBitrate;
        settings.aacProfile = aacProfile;
        settings.audioEnable = true;
        record.switches().micEnable = true;
    }
    if (videoWidth > 0 && videoHeight > 0 && videoFps > 0 && videoBitrate > 0 && (avcProfile == 0 || avcProfile == 1)) {
        // The stream is portrait.
        settings.captureWidth = settings.encodeWidth = videoHeight;
        // The sides swap here: a stored 640 by 368 is published 368 wide and 640 high, the shape
        // onVideoData() delivers.
        settings.captureHeight = settings.encodeHeight = videoWidth;
        settings.videoBitrate = videoBitrate;
        settings.avcProfile = avcProfile;
        settings.videoFps = videoFps;
        settings.videoGop = videoGop;
        settings.videoEnable = true;
        // Starting with video switches camera and mirror on again, so an earlier
        // setCamEnable(false) or setMirrorEnable(false) does not last into the new run.
        record.switches().camEnable = true;
        record.switches().mirrorEnable = true;
    }
    if (settings.videoEnable)
        rotateOrientation();
    return record.startPublish(url.toStdString(), pageUrl.toStdString(), swfUrl.toStdString());
}

int LivePublisher::publishUpdateUrl(const QString& url) {
    return rtmpPublisher_->updateUrl(url.toStdString());
}

int LivePublisher::stopPublish() {
    return rtmpPublisher_->stopPublish();
}

int LivePublisher::setDenoiseEnable(bool enable) {
    rtmpPublisher_->switches().denoiseEnable = enable;
    return 0;
}

int LivePublisher::setMicEnable(bool enable) {
    rtmpPublisher_->switches().micEnable = enable;
    return 0;
}

int LivePublisher::setCamEnable(bool enable) {
    rtmpPublisher_->switches().camEnable = enable;
    return 0;
}

int LivePublisher::setMirrorEnable(bool enable) {
    rtmpPublisher_->switches().mirrorEnable = enable;
    return 0;
}

int LivePublisher::setWaterMark(const QString& path, int scaleWidth, int scaleHeight, int overlayX, int overlayY) {
    PublishSettings& settings = rtmpPublisher_->settings;
    settings.waterMarkPath = path.toStdString();
    settings.waterMarkWidth = scaleWidth;
    settings.waterMarkHeight = scaleHeight;
    settings.waterMarkX = overlayX;
    settings.waterMarkY = overlayY;
    return 0;
}

int LivePublisher::setFlashEnable(bool enable) {
    return videoRecorder_.setFlashEnable(enable);
}

int LivePublisher::capturePicture(const QString& path) {
    // 0 means the request was taken, not that a file exists: the camera thread writes it with its
    // next picture. A second call before then replaces the path.
    if (pipeline_->videoWidth == 0 || path.isEmpty())
        return -1;
    std::lock_guard lock(pipeline_->stillMutex);
    pipeline_->stillPath = path;
    return 0;
}
