/*
 * Makes cameras and a microphone that need no hardware. A camera's start() gets a picture source
 * from its subclass and hands it, with two reused buffers, to a paced thread; on each tick the
 * source fills the sensor's buffer with an upright scene turned a quarter, and the buffer goes to
 * the delivery. The microphone paces blocks of a noisy tone in the same way. The thread callbacks
 * own what they use through shared pointers and do not touch the camera or microphone object, so a
 * retired thread needs nothing of an object that is gone.
 */
#include "platform/media/StandIns.h"

#include "platform/ThreadReaper.h"
#include "platform/media/FFmpeg.h"
#include "platform/media/PacedThread.h"
#include "platform/media/PixelTurn.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <libyuv.h>

extern "C" {
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <numeric>
#include <vector>

namespace stand_ins {
namespace {

using namespace std::chrono;

/// Something that fills one picture after another; it lives on the camera's thread once started.
class PictureSource {
public:
    virtual ~PictureSource() = default;
    /// Fills `picture` (ARGB32, which is B, G, R, A in memory) for the given time since the start.
    virtual void render(QImage& picture, double seconds) = 0;
    /// Fills `sensor` with the picture as the sensor sees it, a quarter turn left of the upright `scene`.
    virtual void renderTurned(QImage& scene, QImage& sensor, double seconds) {
        render(scene, seconds);
        pixels::turnQuarter(scene.constBits(), static_cast<int>(scene.bytesPerLine()), sensor.bits(),
                            static_cast<int>(sensor.bytesPerLine()), scene.width(), scene.height(), false);
    }
};

class PacedCamera : public Camera {
public:
    PacedCamera(Position position, QSize largest) : position_(position), largest_(largest) {}
    ~PacedCamera() override { stop(); }

    Position position() const override { return position_; }
    bool supports(QSize size) const override {
        return size.width() <= largest_.width() && size.height() <= largest_.height();
    }

    bool start(QSize size, int fps, Delivery delivery) override {
        // The old thread is retired before anything is checked, so a refused start leaves the
        // camera stopped.
        stop();
        if (!supports(size) || size.isEmpty() || fps <= 0)
            return false;
        std::shared_ptr<PictureSource> source = makeSource(size);
        if (!source)
            return false;
        // The scene is drawn upright in portrait and delivered as the sensor sees it, a quarter turn left.
        auto scene = std::make_shared<QImage>(size.transposed(), QImage::Format_ARGB32);
        // For a sensor size of 1280x720 the scene is 720x1280 and this buffer 1280x720.
        auto picture = std::make_shared<QImage>(size, QImage::Format_ARGB32);
        // At 30 pictures a second the period is 1,000,000,000 / 30 = 33,333,333 ns, and tick 45
        // stands for 1.5 seconds.
        thread_ = startPacedThread(nanoseconds(1s) / fps, true,
                                   [source, scene, picture, fps, delivery = std::move(delivery)](std::int64_t tick) {
                                       source->renderTurned(*scene, *picture, static_cast<double>(tick) / fps);
                                       // The next tick fills the same buffer, so the receiver has
                                       // to be done with the pixels, or have copied them, before
                                       // it returns.
                                       delivery(picture->constBits(), static_cast<int>(picture->bytesPerLine()),
                                                picture->size());
                                   });
        return true;
    }

    // Moving leaves thread_ empty, so stop() may be called again, as start() and the destructor
    // do.
    void stop() override { ThreadReaper::shared().retire(std::move(thread_)); }

protected:
    virtual std::shared_ptr<PictureSource> makeSource(QSize size) = 0;

private:
    const Position position_;
    const QSize largest_;
    std::jthread thread_;
};

/// Skin: warm tones with fine pores and blotches, made once.
QImage skinTexture() {
    QImage skin(128, 128, QImage::Format_ARGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < skin.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(skin.scanLine(y));
        for (int x = 0; x < skin.width(); ++x) {
            const double blotch = 10 * std::sin(x * 0.21) * std::cos(y * 0.17);
            // Pores lie in -9..8 and blotches within 10 either way, so the base of 232 stays
            // between 213 and 250. One shift serves all three colours, which changes the
            // brightness and hardly the tone.
            const int pore = static_cast<int>(random.bounded(18)) - 9;
            const auto shade = [&](int base) { return std::clamp(base + pore + static_cast<int>(blotch), 0, 255); };
            row[x] = qRgb(shade(232), shade(184), shade(152));
        }
    }
    return skin;
}

class FaceSource : public PictureSource {
public:
    // Everything moves as a function of t alone, so the same time gives the same picture. The wall
    // covers the whole buffer first, since the last picture is still in it.
    void render(QImage& picture, double t) override {
        const double w = picture.width();
        const double h = picture.height();
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient wall(0, 0, 0, h);
        wall.setColorAt(0, QColor(70, 90, 120));
        wall.setColorAt(1, QColor(30, 40, 60));
        painter.fillRect(picture.rect(), wall);

        const double faceH = h * 0.78;
        const double faceW = faceH * 0.72;
        const QPointF centre(w / 2 + w * 0.12 * std::sin(t * 0.9), h / 2 + h * 0.04 * std::sin(t * 1.3));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(40, 26, 20));
        painter.drawEllipse(centre + QPointF(0, -faceH * 0.08), faceW * 0.56, faceH * 0.52);
        QBrush skin(skin_);
        // The texture's origin goes with the face; without this the face would slide over pores
        // that stay put.
        skin.setTransform(QTransform::fromTranslate(centre.x(), centre.y()));
        painter.setBrush(skin);
        painter.drawEllipse(centre, faceW / 2, faceH / 2);

        // The eyes are shut for the first 0.15 s of every 3 s: t = 6.1 leaves 0.1, a blink, and t
        // = 7 leaves 1, open eyes.
        const bool blink = std::fmod(t, 3.0) < 0.15;
        for (const double side : {-1.0, 1.0}) {
            const QPointF eye = centre + QPointF(side * faceW * 0.2, -faceH * 0.1);
            painter.setBrush(Qt::white);
            painter.drawEllipse(eye, faceW * 0.09, blink ? 1.0 : faceH * 0.045);
            painter.setBrush(QColor(50, 30, 20));
            if (!blink)
                painter.drawEllipse(eye + QPointF(faceW * 0.02 * std::sin(t), 0), faceW * 0.04, faceH * 0.035);
        }
        painter.setBrush(QColor(180, 60, 70));
        const double open = faceH * (0.02 + 0.04 * std::abs(std::sin(t * 4)));
        painter.drawEllipse(centre + QPointF(0, faceH * 0.24), faceW * 0.15, open);
    }

private:
    const QImage skin_ = skinTexture();
};

class StreetSource : public PictureSource {
public:
    void render(QImage& picture, double t) override {
        const double w = picture.width();
        const double h = picture.height();
        QPainter painter(&picture);
        QLinearGradient sky(0, 0, 0, h * 0.6);
        sky.setColorAt(0, QColor(90, 160, 230));
        sky.setColorAt(1, QColor(200, 225, 245));
        painter.fillRect(QRectF(0, 0, w, h * 0.6), sky);
        painter.fillRect(QRectF(0, h * 0.6, w, h * 0.4), QColor(80, 80, 85));
        painter.setPen(Qt::NoPen);
        // The houses move left by a tenth of the width each second and start over after a quarter
        // width, that is every 2.5 s.
        const double shift = std::fmod(t * w * 0.1, w / 4);
        for (int i = -1; i < 6; ++i) {
            const double x = i * w / 4 - shift;
            // For i = 4 the remainder is 159 % 5 = 4 and the top lies at 0.52 of the height, still
            // above the ground at 0.6.
            const double top = h * (0.2 + 0.08 * ((i * 37 + 11) % 5));
            painter.setBrush(QColor::fromHsv((i * 47 + 400) % 360, 60, 170));
            painter.drawRect(QRectF(x, top, w / 5, h * 0.6 - top));
        }
        painter.setBrush(QColor(250, 210, 60));
        painter.drawEllipse(QPointF(w * 0.8, h * 0.15), h * 0.07, h * 0.07);
    }
};

class DrawnCamera : public PacedCamera {
public:
    using PacedCamera::PacedCamera;

protected:
    std::shared_ptr<PictureSource> makeSource(QSize) override {
        if (position() == Position::Front)
            return std::make_shared<FaceSource>();
        return std::make_shared<StreetSource>();
    }
};

struct ScalerDeleter {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};

// Decodes a video file one picture per tick whatever its own rate: a 25 fps file shown at 30 fps
// runs 1.2 times as fast. open() must have succeeded before anything is rendered, and the size it
// takes is the upright scene's.
class FileSource : public PictureSource {
public:
    bool open(const QString& path, QSize size) {
        AVFormatContext* raw = nullptr;
        if (avformat_open_input(&raw, path.toUtf8().constData(), nullptr, nullptr) < 0)
            return false;
        // Ownership starts here, as a failed open leaves raw null. Whatever a later failure leaves
        // behind is freed with the source.
        input_.reset(raw);
        if (avformat_find_stream_info(raw, nullptr) < 0)
            return false;
        const AVCodec* codec = nullptr;
        stream_ = av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        if (stream_ < 0 || !codec)
            return false;
        decoder_.reset(avcodec_alloc_context3(codec));
        if (!decoder_ || avcodec_parameters_to_context(decoder_.get(), raw->streams[stream_]->codecpar) < 0)
            return false;
        decoder_->thread_count = 1;
        size_ = size;
        return avcodec_open2(decoder_.get(), codec, nullptr) >= 0;
    }

    void render(QImage& picture, double) override {
        if (nextFrame())
            scale(picture);
    }

    /// A planar 4:2:0 picture is scaled and turned in its planes, under half the bytes of the finished picture,
    /// and made pixels once, already turned.
    void renderTurned(QImage& scene, QImage& sensor, double) override {
        // The sensor's buffer keeps what it held when no picture is decoded, and that is delivered
        // again.
        if (!nextFrame())
            return;
        const int width = size_.width();
        const int height = size_.height();
        // The plane path needs three 8-bit planes with chroma of exactly half the size each way;
        // other formats and odd sizes are made pixels first and turned after.
        if (frame_->format != AV_PIX_FMT_YUV420P || width % 2 != 0 || height % 2 != 0) {
            scale(scene);
            pixels::turnQuarter(scene.constBits(), static_cast<int>(scene.bytesPerLine()), sensor.bits(),
                                static_cast<int>(sensor.bytesPerLine()), width, height, false);
            return;
        }
        // One 4:2:0 picture takes luma * 3 / 2 bytes, so two take luma * 3. For 720x1280 luma is
        // 921600: U starts at 921600, V at 1152000, the turned picture at 1382400, and the whole
        // is 2764800.
        const std::size_t luma = static_cast<std::size_t>(width) * height;
        planes_.resize(luma * 3);
        std::uint8_t* const upright[3] = {planes_.data(), planes_.data() + luma, planes_.data() + luma * 5 / 4};
        std::uint8_t* const turned[3] = {upright[0] + luma * 3 / 2, upright[1] + luma * 3 / 2,
                                         upright[2] + luma * 3 / 2};
        // Row lengths of the chroma planes. A turned picture is as wide as the upright one is
        // high, so its rows are height and height / 2 bytes long.
        const int half = width / 2;
        const int turnedHalf = height / 2;
        // A picture of the size already is turned from the decoder's planes.
        const std::uint8_t* from[3] = {frame_->data[0], frame_->data[1], frame_->data[2]};
        int fromStrides[3] = {frame_->linesize[0], frame_->linesize[1], frame_->linesize[2]};
        if (frame_->width != width || frame_->height != height) {
            libyuv::I420Scale(frame_->data[0], frame_->linesize[0], frame_->data[1], frame_->linesize[1],
                              frame_->data[2], frame_->linesize[2], frame_->width, frame_->height, upright[0], width,
                              upright[1], half, upright[2], half, width, height, libyuv::kFilterBilinear);
            std::copy(std::begin(upright), std::end(upright), std::begin(from));
            fromStrides[0] = width;
            fromStrides[1] = fromStrides[2] = half;
        }
        // I420Rotate takes the size before the turn; 270 degrees clockwise are a quarter turn
        // left.
        libyuv::I420Rotate(from[0], fromStrides[0], from[1], fromStrides[1], from[2], fromStrides[2], turned[0], height,
                           turned[1], turnedHalf, turned[2], turnedHalf, width, height, libyuv::kRotate270);
        // The size is given as turned, height by width. libyuv's ARGB is B, G, R, A in memory, as
        // the picture buffers are.
        libyuv::I420ToARGB(turned[0], height, turned[1], turnedHalf, turned[2], turnedHalf, sensor.bits(),
                           static_cast<int>(sensor.bytesPerLine()), height, width);
    }

private:
    void scale(QImage& picture) {
        // sws_getCachedContext() returns the old context or frees it for a new one, so scaler_
        // must let go first; otherwise reset() would free it a second time. Passing the frame's
        // size each time also follows a size that changes within the file.
        scaler_.reset(sws_getCachedContext(scaler_.release(), frame_->width, frame_->height,
                                           static_cast<AVPixelFormat>(frame_->format), size_.width(), size_.height(),
                                           AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!scaler_)
            return;
        uint8_t* planes[4] = {picture.bits()};
        int strides[4] = {static_cast<int>(picture.bytesPerLine())};
        sws_scale(scaler_.get(), frame_->data, frame_->linesize, 0, frame_->height, planes, strides);
    }

    /// The next decoded picture, starting over at the end of the file.
    bool nextFrame() {
        // Takes what the decoder has ready, and feeds it a packet when it has nothing. At the end
        // of the file a null packet drains it, and the EOF it then reports leads back to the
        // start. The bound ends the search in a file that yields no picture.
        for (int attempts = 0; attempts < 10000; ++attempts) {
            const int received = avcodec_receive_frame(decoder_.get(), frame_.get());
            if (received >= 0)
                return true;
            if (received == AVERROR_EOF) {
                // A drained decoder takes no packets until it is flushed.
                avcodec_flush_buffers(decoder_.get());
                av_seek_frame(input_.get(), stream_, 0, AVSEEK_FLAG_BACKWARD);
                continue;
            }
            const int read = av_read_frame(input_.get(), packet_.get());
            if (read < 0) {
                avcodec_send_packet(decoder_.get(), nullptr);
                continue;
            }
            if (packet_->stream_index == stream_)
                avcodec_send_packet(decoder_.get(), packet_.get());
            av_packet_unref(packet_.get());
        }
        return false;
    }

    ffmpeg::FormatContextPtr input_;
    ffmpeg::CodecContextPtr decoder_;
    ffmpeg::PacketPtr packet_ = ffmpeg::makePacket();
    ffmpeg::FramePtr frame_ = ffmpeg::makeFrame();
    std::unique_ptr<SwsContext, ScalerDeleter> scaler_;
    std::vector<std::uint8_t> planes_; // the picture's planes upright, then turned
    int stream_ = -1;
    QSize size_;
};

class FileCamera : public PacedCamera {
public:
    FileCamera(Position position, QString path, QSize largest)
        : PacedCamera(position, largest), path_(std::move(path)) {}

protected:
    std::shared_ptr<PictureSource> makeSource(QSize size) override {
        auto source = std::make_shared<FileSource>();
        // The size is turned to the upright scene's, 1280x720 to 720x1280. A null source makes
        // start() return false. Each start opens the file anew, from its beginning.
        return source->open(path_, size.transposed()) ? source : nullptr;
    }

private:
    const QString path_;
};

/// A still picture held before the camera, upright and whole in the middle of a dim room.
class StillSource : public PictureSource {
public:
    explicit StillSource(QImage still) : still_(std::move(still)) {}

    void render(QImage& picture, double) override {
        // The scene's buffer keeps its pixels between ticks, so one drawing does; the turn is
        // still made each tick. This relies on getting the same buffer every time.
        if (drawn_ == picture.size())
            return;
        picture.fill(QColor(40, 40, 44));
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Fits the still into 80 % of each side: a square one in 720x1280 gets a box of 576x1024,
        // becomes 576x576 and sits at (72, 352). Small stills are enlarged.
        const QSizeF shown = QSizeF(still_.size()).scaled(QSizeF(picture.size()) * 0.8, Qt::KeepAspectRatio);
        painter.drawImage(
            QRectF(QPointF((picture.width() - shown.width()) / 2, (picture.height() - shown.height()) / 2), shown),
            still_);
        drawn_ = picture.size();
    }

private:
    const QImage still_;
    QSize drawn_;
};

class StillCamera : public PacedCamera {
public:
    StillCamera(Position position, QImage still, QSize largest)
        : PacedCamera(position, largest), still_(std::move(still)) {}

protected:
    std::shared_ptr<PictureSource> makeSource(QSize) override { return std::make_shared<StillSource>(still_); }

private:
    const QImage still_;
};

class ToneMicrophone : public Microphone {
    static constexpr int kToneHz = 440;

public:
    ~ToneMicrophone() override { stop(); }

    bool start(int sampleRate, int channels, int frames, Delivery delivery) override {
        stop();
        if (sampleRate <= 0 || channels <= 0 || frames <= 0)
            return false;
        auto block = std::make_shared<std::vector<std::int16_t>>(static_cast<std::size_t>(frames * channels));
        auto random = std::make_shared<QRandomGenerator>(3);
        // The tone repeats after a whole number of samples: one period of it is worked out once.
        const int period = sampleRate / std::gcd(kToneHz, sampleRate);
        auto tone = std::make_shared<std::vector<double>>(static_cast<std::size_t>(period));
        for (int i = 0; i < period; ++i)
            (*tone)[static_cast<std::size_t>(i)] =
                6000 * std::sin(2 * std::numbers::pi * kToneHz * static_cast<double>(i) / sampleRate);
        thread_ = startPacedThread(nanoseconds(1s) * frames / sampleRate, false,
                                   [=, delivery = std::move(delivery)](std::int64_t tick) {
                                       std::size_t at = 0;
                                       // Derived from the tick and not carried over: with 960
                                       // frames and a period of 1200, tick 1 starts at 960 and
                                       // tick 2 at 1920 % 1200 = 720, where tick 1 left off.
                                       auto phase = static_cast<std::size_t>(tick * frames % period);
                                       for (int i = 0; i < frames; ++i) {
                                           const double sample = (*tone)[phase];
                                           phase = phase + 1 == tone->size() ? 0 : phase + 1;
                                           // From -300 to 299; with the tone's 6000 the sum stays
                                           // within 6300 and fits 16 bits.
                                           const double noise = static_cast<double>(random->bounded(600)) - 300;
                                           for (int c = 0; c < channels; ++c)
                                               (*block)[at++] = static_cast<std::int16_t>(sample + noise);
                                       }
                                       // The count is of frames, though the block holds frames *
                                       // channels values; the next tick overwrites them.
                                       delivery(block->data(), frames);
                                   });
        return true;
    }

    void stop() override { ThreadReaper::shared().retire(std::move(thread_)); }

private:
    std::jthread thread_;
};

} // namespace

std::unique_ptr<Camera> drawnCamera(Camera::Position position, QSize largest) {
    return std::make_unique<DrawnCamera>(position, largest);
}

std::unique_ptr<Camera> pictureCamera(Camera::Position position, const QImage& picture, QSize largest) {
    return std::make_unique<StillCamera>(position, picture.convertToFormat(QImage::Format_ARGB32), largest);
}

// The file is not opened here: a missing one shows when start() returns false.
std::unique_ptr<Camera> fileCamera(Camera::Position position, const QString& path, QSize largest) {
    return std::make_unique<FileCamera>(position, path, largest);
}

std::unique_ptr<Microphone> toneMicrophone() {
    return std::make_unique<ToneMicrophone>();
}

} // namespace stand_ins
