#pragma once

#include "media_edit/tests/TestMedia.h"
#include "video_engine/export/QNTVBTransverters.h"
#include "video_engine/filters/QNTFilterBase.h"
#include "video_engine/player/QNTVBSourceRegistry.h"
#include "video_engine/sources/QNTVBPicture.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <utility>
#include <vector>

/// One call that reached a probe.
struct ProbeEvent {
    enum Kind { Texture, Size, Frame } kind;
    int slot = 0;
    GLuint texture = 0;
    QSizeF size;
    FrameTime time;
};

/// A target that records what reaches it, and can run a callback on each frame.
class Probe : public QNTVBGPUInput {
public:
    void newFrameReadyAtTime(FrameTime time, int index) override {
        events.push_back({ProbeEvent::Frame, index, 0, {}, time});
        if (onFrame)
            onFrame(index);
    }
    void setInputTexture(GLuint texture, int index) override {
        events.push_back({ProbeEvent::Texture, index, texture, {}, {}});
        lastTexture = texture;
    }
    void setInputSize(QSizeF size, int index) override { events.push_back({ProbeEvent::Size, index, 0, size, {}}); }

    int frames() const {
        return static_cast<int>(std::count_if(events.begin(), events.end(),
                                              [](const ProbeEvent& e) { return e.kind == ProbeEvent::Frame; }));
    }
    std::vector<ProbeEvent> events;
    GLuint lastTexture = 0;
    std::function<void(int)> onFrame;
};

/// Reads what reaches it back into an image, top row first, through the engine's own read-back.
class Readback {
public:
    Readback() : transverter(makeNode<QNTVBCVPixelBufferTransverter>()) {
        transverter->setFrameCallback([this](const QNTVBPixelBufferRef& buffer, FrameTime time) {
            QImage image(buffer->width, buffer->height, QImage::Format_ARGB32); // BGRA in memory
            for (int y = 0; y < buffer->height; ++y)
                std::memcpy(image.scanLine(y), buffer->pixel(0, y), static_cast<std::size_t>(buffer->width) * 4);
            last = image;
            lastTime = time;
            ++frames;
        });
    }
    std::shared_ptr<QNTVBCVPixelBufferTransverter> transverter;
    QImage last;
    FrameTime lastTime;
    /// Counted on the GL thread while a player runs, and read by the test on the main thread.
    std::atomic<int> frames = 0;
};

/// A picture with a little of everything: gradients in each channel, a checker and solid blocks.
inline QImage patternImage(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int checker = ((x / 3 + y / 3) % 2) * 120;
            image.setPixel(x, y,
                           qRgba((x * 255) / std::max(width - 1, 1), (y * 255) / std::max(height - 1, 1),
                                 checker + (x < width / 2 ? 40 : 90), 255));
        }
    }
    return image;
}

/// The largest difference of any channel between two images of one size; 256 when the sizes differ.
inline int largestDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return 256;
    const QImage left = a.convertToFormat(QImage::Format_ARGB32), right = b.convertToFormat(QImage::Format_ARGB32);
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = left.pixel(x, y), q = right.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return largest;
}

/// A tone-curve file: big-endian words, its version, its count of curves, then each curve's count of points and its
/// (output, input) pairs on the scale 0 to 255.
inline QByteArray toneCurveFile(const std::vector<std::vector<std::pair<int, int>>>& curves, int version = 1,
                                int count = -1) {
    QByteArray data;
    const auto put = [&data](int value) {
        data.append(static_cast<char>((value >> 8) & 0xff));
        data.append(static_cast<char>(value & 0xff));
    };
    put(version);
    put(count < 0 ? static_cast<int>(curves.size()) : count);
    for (const auto& points : curves) {
        put(static_cast<int>(points.size()));
        for (const auto& [input, output] : points) {
            put(output);
            put(input);
        }
    }
    return data;
}

/// The mean difference of the colour channels of two images of one size.
inline double meanDifference(const QImage& a, const QImage& b) {
    const QImage left = a.convertToFormat(QImage::Format_ARGB32), right = b.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = left.pixel(x, y), q = right.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * std::max(1, a.width() * a.height()));
}

/// Three frames of a moving test picture, 160 x 96, as a decoder gives them.
inline std::vector<QImage> decodedFrames() {
    QTemporaryDir folder;
    media_edit::testing::ClipSpec spec;
    spec.size = QSize(160, 96);
    spec.seconds = 0.1;
    spec.picture = QStringLiteral("testsrc2");
    spec.sound.clear();
    return media_edit::testing::decodePictures(
        media_edit::testing::makeClip(folder.filePath(QStringLiteral("clip.mp4")), spec));
}

/// One stage of a separable blur with the half kernel `weights` (w0 .. wR), edges clamped, stored in 8 bits.
inline QImage blurStageOnCpu(const QImage& in, bool vertical, const std::vector<float>& weights) {
    const int radius = static_cast<int>(weights.size()) - 1;
    QImage out(in.size(), QImage::Format_ARGB32);
    for (int y = 0; y < in.height(); ++y) {
        for (int x = 0; x < in.width(); ++x) {
            double sum[4] = {};
            for (int k = -radius; k <= radius; ++k) {
                const QRgb p = in.pixel(vertical ? x : std::clamp(x + k, 0, in.width() - 1),
                                        vertical ? std::clamp(y + k, 0, in.height() - 1) : y);
                const double weight = weights[static_cast<std::size_t>(std::abs(k))];
                sum[0] += qRed(p) * weight;
                sum[1] += qGreen(p) * weight;
                sum[2] += qBlue(p) * weight;
                sum[3] += qAlpha(p) * weight;
            }
            out.setPixel(x, y, qRgba(qRound(sum[0]), qRound(sum[1]), qRound(sum[2]), qRound(sum[3])));
        }
    }
    return out;
}

/// A source that the test drives as a movie: it delivers a frame when told, ends when told, and answers the pull.
class TestMovie : public QNTVBOutputBase {
public:
    explicit TestMovie(QColor colour) {
        runSynchronouslyOnContextQueue([&] {
            QImage image(4, 4, QImage::Format_ARGB32);
            image.fill(colour);
            glBindTexture(GL_TEXTURE_2D, outputTexture());
            allocateBoundTexture(outputTextureOptions_, 4, 4, image.constBits());
            glBindTexture(GL_TEXTURE_2D, 0);
        });
        outputTextureSize_ = QSizeF(4, 4);
    }
    bool isMovie() const override { return true; }
    bool startReading() override {
        reading = true;
        return true;
    }
    void setDelegate(const std::weak_ptr<QNTMovieDelegate>& delegate) override { delegate_ = delegate; }
    /// The pull of the filter that uses it: delivers only when a frame is due.
    void update() override {
        if (frameDue)
            deliver(FrameTime::make(++frameNumber, 30));
    }
    void deliver(FrameTime time) {
        runSynchronouslyOnContextQueue([&] {
            frameDue = false;
            pushToTargets(outputTexture(), outputTextureSize_, time);
        });
    }
    void end() {
        runSynchronouslyOnContextQueue([&] {
            if (const auto delegate = delegate_.lock())
                delegate->movieHadProcessedToEnd(*this);
        });
    }
    bool frameDue = false;
    bool reading = false;
    int frameNumber = 0;

private:
    std::weak_ptr<QNTMovieDelegate> delegate_;
};

/// Runs the block on the context queue and returns what it gives.
template <typename Block>
auto onContext(Block block) {
    if constexpr (std::is_void_v<decltype(block())>) {
        runSynchronouslyOnContextQueue(block);
    } else {
        decltype(block()) result{};
        runSynchronouslyOnContextQueue([&] { result = block(); });
        return result;
    }
}
