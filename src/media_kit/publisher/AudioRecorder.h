#pragma once

#include "platform/media/Camera.h"

#include <atomic>
#include <memory>

/// The microphone as the publisher runs it: blocks of signed 16-bit samples handed to the delivery on the
/// microphone's thread. A paused recorder keeps running but delivers nothing.
class AudioRecorder {
public:
    /// Samples, and their count in bytes.
    using AudioDelivery = std::function<void(const std::int16_t* samples, int bytes)>;

    AudioRecorder() = default;
    ~AudioRecorder();

    void setAudioDataDelegate(AudioDelivery delivery) { delivery_ = std::move(delivery); }

    /// 0, or -1 when the user has refused the microphone or there is none.
    int startAudioRecorder(int sampleRate, int channels, int frameSize);
    void pauseRecorder(bool pause) { *paused_ = pause; }
    bool isPaused() const { return *paused_; }
    /// Harmless without a running microphone.
    void stopAudioRecorder();

private:
    std::unique_ptr<Microphone> microphone_;
    std::shared_ptr<std::atomic<bool>> paused_ = std::make_shared<std::atomic<bool>>(false);
    AudioDelivery delivery_;
};
