/*
 * Opens the microphone from the shared capture devices and runs it with a callback that passes its
 * sample blocks to the delivery. A start first stops and drops the microphone of an earlier one,
 * so at most one is held. The delivery must be set before the start, because the callback keeps
 * its own copy.
 */
#include "media_kit/publisher/AudioRecorder.h"

#include "platform/Permissions.h"
#include "platform/media/CaptureDevices.h"

AudioRecorder::~AudioRecorder() {
    stopAudioRecorder();
}

int AudioRecorder::startAudioRecorder(int sampleRate, int channels, int frameSize) {
    stopAudioRecorder();
    if (Permissions::hasSharedInstance()) {
        Permissions& permissions = Permissions::sharedInstance();
        if (permissions.status(Permissions::Kind::Microphone) == Permissions::Status::NotDetermined)
            permissions.setStatus(Permissions::Kind::Microphone, Permissions::Status::Granted);
        if (permissions.status(Permissions::Kind::Microphone) == Permissions::Status::Denied)
            return -1;
    }
    microphone_ = CaptureDevices::sharedInstance().openMicrophone();
    if (!microphone_)
        return -1;
    // Sharing the flag lets pauseRecorder() reach the running callback without the callback
    // holding the recorder.
    const auto paused = paused_;
    const bool started =
        microphone_->start(sampleRate, channels, frameSize,
                           [paused, channels, delivery = delivery_](const std::int16_t* samples, int frames) {
                               // 1024 mono frames are 2048 bytes.
                               if (!*paused && delivery)
                                   delivery(samples, frames * channels * 2);
                           });
    if (!started) {
        microphone_.reset();
        return -1;
    }
    return 0;
}

void AudioRecorder::stopAudioRecorder() {
    if (microphone_)
        microphone_->stop();
    microphone_.reset();
}
