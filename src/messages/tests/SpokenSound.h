#pragma once

#include "messages/voice/AmrCodec.h"
#include "platform/media/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

/// A 440 Hz tone at the clips' sample rate.
inline std::vector<std::int16_t> tone(double seconds, double amplitude = 12000) {
    std::vector<std::int16_t> samples(std::size_t(seconds * amr::kSampleRate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::int16_t(amplitude * std::sin(2 * M_PI * 440 * double(i) / amr::kSampleRate));
    return samples;
}

/// Hands over a prepared stretch of sound at once, as if it had been spoken.
class SpokenMicrophone : public Microphone {
public:
    explicit SpokenMicrophone(std::vector<std::int16_t> sound) : sound_(std::move(sound)) {}
    bool start(int, int, int frames, Delivery delivery) override {
        for (std::size_t at = 0; at < sound_.size(); at += std::size_t(frames))
            delivery(sound_.data() + at, int(std::min<std::size_t>(std::size_t(frames), sound_.size() - at)));
        return true;
    }
    void stop() override {}

private:
    std::vector<std::int16_t> sound_;
};
