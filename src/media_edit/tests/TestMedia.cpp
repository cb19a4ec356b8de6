/*
 * Makes media for tests by running the ffmpeg program, and reads files back through libav, ffprobe
 * and pixel comparison. Clips are encoded first and, where a display matrix is wanted, remuxed
 * through a temporary file. Failures of the external programs are recorded as non-fatal test
 * failures, so the calling code keeps running after them.
 */
#include "media_edit/tests/TestMedia.h"

#include "platform/media/Decoding.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <QColor>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>

namespace media_edit::testing {

namespace {

// Blocks for up to 60 seconds. A program that can't be started also makes waitForFinished return
// false, so it takes the same path as a timeout or a non-zero exit code: a recorded failure and an
// empty result.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60'000) || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

/// Copies the file's packets into a new file whose video stream carries the display matrix.
void storeDisplayMatrix(const QString& from, const QString& to, const AffineTransform& m) {
    AVFormatContext* raw = nullptr;
    // A failed ASSERT returns from this helper only, which is why the function is void; makeClip
    // carries on afterwards.
    ASSERT_GE(avformat_open_input(&raw, from.toUtf8().constData(), nullptr, nullptr), 0);
    ffmpeg::FormatContextPtr input(raw);
    ASSERT_GE(avformat_find_stream_info(input.get(), nullptr), 0);
    AVFormatContext* output = nullptr;
    ASSERT_GE(avformat_alloc_output_context2(&output, nullptr, nullptr, to.toUtf8().constData()), 0);
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        AVStream* stream = avformat_new_stream(output, nullptr);
        avcodec_parameters_copy(stream->codecpar, input->streams[i]->codecpar);
        // The tag copied from the input belongs to its container; zero lets the muxer pick one
        // that suits the output.
        stream->codecpar->codec_tag = 0;
        stream->time_base = input->streams[i]->time_base;
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            auto* matrix = reinterpret_cast<std::int32_t*>(
                av_stream_new_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, 9 * sizeof(std::int32_t)));
            // The matrix holds 16.16 fixed point, so 1.0 becomes 65536 and -0.5 becomes -32768.
            // The last column is 2.30 instead, which makes 1 << 30 the 1.0 in the corner.
            const auto fixed = [](double value) { return static_cast<std::int32_t>(std::lround(value * 65536)); };
            const std::int32_t values[9] = {fixed(m.a), fixed(m.b),  0,           fixed(m.c), fixed(m.d),
                                            0,          fixed(m.tx), fixed(m.ty), 1 << 30};
            std::copy(std::begin(values), std::end(values), matrix);
        }
    }
    ASSERT_GE(avio_open(&output->pb, to.toUtf8().constData(), AVIO_FLAG_WRITE), 0);
    ASSERT_GE(avformat_write_header(output, nullptr), 0);
    ffmpeg::PacketPtr packet = ffmpeg::makePacket();
    while (av_read_frame(input.get(), packet.get()) >= 0) {
        // Writing the header may change the output stream's time base, so the stamps are converted
        // from the input's base to whatever the muxer settled on.
        av_packet_rescale_ts(packet.get(), input->streams[packet->stream_index]->time_base,
                             output->streams[packet->stream_index]->time_base);
        // The byte position refers to the input file; -1 marks it unknown for the new one.
        packet->pos = -1;
        // This call takes over the packet's reference and leaves the packet blank, so the loop
        // needs no unref before the next read.
        av_interleaved_write_frame(output, packet.get());
    }
    av_write_trailer(output);
    avio_closep(&output->pb);
    avformat_free_context(output);
}

} // namespace

// Has to agree with the default picture expression in makeClip: red is full on the left half,
// green on the top half, and blue in the bottom right quarter alone.
QColor quarterColour(bool right, bool bottom) {
    if (!bottom)
        return right ? QColor(0, 255, 0) : QColor(255, 255, 0);
    return right ? QColor(0, 0, 255) : QColor(255, 0, 0);
}

QString makeClip(const QString& path, const ClipSpec& spec) {
    const QString size = QStringLiteral("%1x%2").arg(spec.size.width()).arg(spec.size.height());
    const QString picture =
        spec.picture.isEmpty()
            ? QStringLiteral(
                  "color=c=black:s=%1:r=%2,format=gbrp,geq=r='if(lt(X,W/2),if(lt(Y,H/2),255,255),if(lt(Y,H/2),0,0))'"
                  ":g='if(lt(Y,H/2),255,0)':b='if(gte(X,W/2)*gte(Y,H/2),255,0)'")
                  .arg(size)
                  .arg(spec.framesPerSecond)
            : QStringLiteral("%1=s=%2:r=%3").arg(spec.picture, size).arg(spec.framesPerSecond);
    QStringList arguments{"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i", picture};
    if (!spec.sound.isEmpty())
        arguments << "-f"
                  << "lavfi"
                  << "-i" << spec.sound;
    // The length limit matters because generated sources such as sine run on without an end of
    // their own.
    arguments << "-t" << QString::number(spec.seconds) << "-c:v"
              << "libx264"
              << "-preset" << spec.preset << "-g" << QString::number(spec.keyFrameInterval) << "-pix_fmt"
              << "yuv420p";
    if (!spec.sound.isEmpty())
        arguments << "-c:a"
                  << "aac"
                  << "-b:a"
                  << "128k";
    // The matrix is added by copying packets into a second file, so the encoder writes to a
    // temporary name next to the target, which is removed after the copy.
    const QString plain = spec.displayMatrix ? path + ".plain.mp4" : path;
    arguments << plain;
    run("ffmpeg", arguments);
    if (spec.displayMatrix) {
        storeDisplayMatrix(plain, path, *spec.displayMatrix);
        QFile::remove(plain);
    }
    return path;
}

// The suffix test is case sensitive: only a path ending in ".mp3" selects MP3, and any other gets
// AAC. The amplitude scales a sine whose full range is -1 to 1.
QString makeSound(const QString& path, double frequency, double seconds, double amplitude) {
    const QString source = QStringLiteral("aevalsrc=%1*sin(%2*2*PI*t):s=44100:c=stereo").arg(amplitude).arg(frequency);
    QStringList arguments{"-hide_banner", "-loglevel", "error", "-y", "-f",
                          "lavfi",        "-i",        source,  "-t", QString::number(seconds)};
    arguments << "-c:a" << (path.endsWith(".mp3") ? "libmp3lame" : "aac") << "-b:a"
              << "192k" << path;
    run("ffmpeg", arguments);
    return path;
}

// Returns an empty list when the file can't be opened or has no video stream. Pictures come in the
// decoder's output order, which is display order, and keep their stored orientation, since no
// display matrix is applied here.
std::vector<QImage> decodePictures(const QString& path) {
    std::vector<QImage> pictures;
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, path.toUtf8().constData(), nullptr, nullptr) < 0)
        return pictures;
    ffmpeg::FormatContextPtr input(raw);
    avformat_find_stream_info(input.get(), nullptr);
    const int index = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0)
        return pictures;
    ffmpeg::CodecContextPtr decoder = ffmpeg::openDecoder(input->streams[index]);
    ffmpeg::PacketPtr packet = ffmpeg::makePacket();
    ffmpeg::FramePtr frame = ffmpeg::makeFrame();
    // One packet may yield no picture or several, so the decoder is drained after each send. BGRA
    // bytes match Qt's 32-bit ARGB layout on little-endian machines, and as decoded video is
    // opaque, premultiplying changes nothing.
    const auto take = [&] {
        while (avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
            QImage picture(frame->width, frame->height, QImage::Format_ARGB32_Premultiplied);
            SwsContext* scaler =
                sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), frame->width,
                               frame->height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
            std::uint8_t* planes[] = {picture.bits(), nullptr, nullptr, nullptr};
            const int strides[] = {static_cast<int>(picture.bytesPerLine()), 0, 0, 0};
            sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
            sws_freeContext(scaler);
            pictures.push_back(picture);
        }
    };
    while (av_read_frame(input.get(), packet.get()) >= 0) {
        if (packet->stream_index == index) {
            avcodec_send_packet(decoder.get(), packet.get());
            take();
        }
        av_packet_unref(packet.get());
    }
    // A null packet starts the flush: the decoder gives up the pictures it held back for
    // reordering, without which the end of the clip would be lost.
    avcodec_send_packet(decoder.get(), nullptr);
    take();
    return pictures;
}

// Null pictures or different sizes score 0, and equal brightness scores 100 in place of an
// infinite ratio. A brightness difference of 16 at each pixel gives a mean of 256 and 10 *
// log10(65025 / 256), about 24 dB. Colour changes that leave the brightness alone go unnoticed.
double psnr(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull())
        return 0;
    double error = 0;
    for (int y = 0; y < a.height(); ++y) {
        // Reading rows as QRgb assumes 32-bit pictures, such as decodePictures returns.
        const auto* left = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* right = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const auto luma = [](QRgb c) { return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c); };
            const double difference = luma(left[x]) - luma(right[x]);
            error += difference * difference;
        }
    }
    const double mean = error / (static_cast<double>(a.width()) * a.height());
    return mean == 0 ? 100 : 10 * std::log10(255.0 * 255.0 / mean);
}

// Counting frames makes ffprobe decode the stream, so nb_read_frames can be asked for, at the cost
// of time on long files. If ffprobe fails, the result is empty.
std::string probe(const QString& path, const QString& stream, const QString& entries) {
    return run("ffprobe", {"-v", "error", "-select_streams", stream, "-count_frames", "-show_entries",
                           "stream=" + entries, "-of", "default=noprint_wrappers=1", path})
        .toStdString();
}

// The limit is inclusive and alpha is ignored: at a tolerance of 40, a red of 215 passes for 255
// and 214 does not.
bool near(QColor actual, QColor expected, int tolerance) {
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance;
}

} // namespace media_edit::testing
