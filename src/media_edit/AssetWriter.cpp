/*
 * Encodes pictures as H.264 and sound as AAC into an MP4 or QuickTime file through FFmpeg.
 * AssetWriter guards the states and feeds the encoders of WriterEngine, whose drain() carries
 * finished packets to the file; start() comes first, then the appends, then finish(). Everything
 * goes into a dot file beside the target, which takes the target's name only when finish()
 * succeeds and is removed on failure or cancel. Video packets are held until the next picture's
 * time is known, as that gives their duration. Sound may be encoded on its own thread, which meets
 * the caller's at the queue and at the file, each behind a mutex.
 */
#include "media_edit/AssetWriter.h"

#include "media_edit/internal/Decoders.h"

#include "platform/media/Decoding.h"

extern "C" {
#include <libavutil/audio_fifo.h>
#include <libavutil/opt.h>
}

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

namespace media_edit {

namespace {

// Freeing the context does not close the file, so that is done first. The pointer is null if the
// file was not opened or finish() has already closed it.
struct OutputDeleter {
    void operator()(AVFormatContext* context) const {
        if (context->pb)
            avio_closep(&context->pb);
        avformat_free_context(context);
    }
};
using OutputPtr = std::unique_ptr<AVFormatContext, OutputDeleter>;

struct FifoDeleter {
    void operator()(AVAudioFifo* fifo) const { av_audio_fifo_free(fifo); }
};

// For clips/a.mp4 this gives clips/.a.mp4.part. Being in the same directory, it can be put in
// place by a rename, without copying.
QString asidePath(const QString& path) {
    const QFileInfo info(path);
    return info.dir().filePath(QStringLiteral(".%1.part").arg(info.fileName()));
}

QString text(int code) {
    return QString::fromStdString(ffmpeg::errorText(code));
}

} // namespace

/// The open file and its encoders.
class WriterEngine {
public:
    // The thread uses the encoder, the FIFO and the file, so it must have ended before the members
    // are destroyed; destroying a std::thread that is still joinable would also end the program.
    ~WriterEngine() { stopSound(false); }

    // Owns both streams below, which are freed with it.
    OutputPtr output;
    QString aside;
    ffmpeg::CodecContextPtr video;
    AVStream* videoStream = nullptr;
    ffmpeg::FramePtr picture;
    internal::ScalerPtr scaler;
    std::set<std::int64_t> pictureTimes; ///< every picture's time in the video encoder's time base
    std::deque<ffmpeg::PacketPtr> held;  ///< video packets waiting for their duration
    // The time of the newest picture in the encoder's time base; the next one must be greater.
    std::int64_t lastPicture = AV_NOPTS_VALUE;
    std::int64_t firstDecodeTime = AV_NOPTS_VALUE;
    std::int64_t leastReorder = INT64_MAX; ///< the smallest showing time minus decoding time

    ffmpeg::CodecContextPtr audio;
    AVStream* audioStream = nullptr;
    ffmpeg::ResamplerPtr planar;
    // Gathers samples from buffers of any length until they make a whole encoder frame.
    std::unique_ptr<AVAudioFifo, FifoDeleter> fifo;
    ffmpeg::FramePtr sound;
    // The time of the next sample for the encoder, counted in samples. The first buffer sets it
    // and the encoded samples carry it on, so the times of later buffers have no influence.
    std::int64_t nextSample = AV_NOPTS_VALUE;

    ffmpeg::PacketPtr packet = ffmpeg::makePacket();
    ffmpeg::PacketPtr soundPacket = ffmpeg::makePacket();
    /// Held while a packet goes into the file, which the sound's thread and the caller's share.
    std::mutex muxing;

    /// Writes what the encoder has ready; `final` when nothing more comes, with the video's end.
    bool drain(AVCodecContext* encoder, AVStream* stream, std::int64_t videoEnd = AV_NOPTS_VALUE);
    bool writeHeld(bool final, std::int64_t videoEnd);
    bool encodeSound(bool final);
    /// Converts the buffer to planes and encodes what makes whole frames.
    bool appendSound(const AudioBuffer& buffer);

    // The sound's own thread, when asked for: it takes the queued buffers in order and encodes them.
    void queueSound(AudioBuffer buffer);
    /// Ends the thread, once what was queued is encoded or with it dropped; a failure is in `soundError` after.
    void stopSound(bool encodeQueued);
    void encodeQueuedSound();
    // Guards the queue, the closing flag, the failure flag and its message while the thread runs.
    std::mutex soundMutex;
    // Stands for several events, namely a new buffer, room in the queue, closing and failure, and
    // is therefore signalled with notify_all().
    std::condition_variable soundChanged;
    std::deque<AudioBuffer> queuedSound;
    bool soundClosing = false;
    bool soundFailed = false; ///< under soundMutex; what failed is in soundError
    QString soundError;
    std::thread soundThread;
};

/// About a second and a half of sound in 1024-frame buffers.
constexpr std::size_t kQueuedSoundBuffers = 64;

// Starts the thread with the first buffer. With 64 buffers waiting the caller blocks until one is
// taken, which bounds the memory when sound comes faster than it is encoded. After a failure the
// buffer is dropped; soundStillWrites() reports the failure.
void WriterEngine::queueSound(AudioBuffer buffer) {
    if (!soundThread.joinable())
        soundThread = std::thread([this] { encodeQueuedSound(); });
    std::unique_lock lock(soundMutex);
    soundChanged.wait(lock, [&] { return queuedSound.size() < kQueuedSoundBuffers || soundFailed; });
    if (soundFailed)
        return;
    queuedSound.push_back(std::move(buffer));
    lock.unlock();
    soundChanged.notify_all();
}

// Takes one buffer at a time under the lock and encodes it without the lock, so the caller can
// keep queueing. After a failure it goes on emptying the queue without encoding.
void WriterEngine::encodeQueuedSound() {
    for (;;) {
        std::unique_lock lock(soundMutex);
        soundChanged.wait(lock, [&] { return !queuedSound.empty() || soundClosing; });
        // The wait ends with an empty queue only when closing, so buffers queued before
        // stopSound(true) are still encoded.
        if (queuedSound.empty())
            return;
        AudioBuffer buffer = std::move(queuedSound.front());
        queuedSound.pop_front();
        const bool failedBefore = soundFailed;
        lock.unlock();
        // Wakes a caller that waits in queueSound() for room.
        soundChanged.notify_all();
        if (failedBefore || appendSound(buffer))
            continue;
        lock.lock();
        soundFailed = true;
        soundError = QStringLiteral("the sound at %1 cannot be written").arg(buffer.time.toString());
        lock.unlock();
        soundChanged.notify_all();
    }
}

// Does nothing if no thread was started or it was already joined, so the destructor can call it
// again after finish().
void WriterEngine::stopSound(bool encodeQueued) {
    if (!soundThread.joinable())
        return;
    {
        // The flag is set under the mutex; otherwise the thread could test its condition just
        // before the change, miss the signal and sleep on while join() waits for it.
        const std::lock_guard lock(soundMutex);
        soundClosing = true;
        if (!encodeQueued)
            queuedSound.clear();
    }
    soundChanged.notify_all();
    soundThread.join();
}

// Runs on the sound's thread or on the caller's, depending on the settings, but not on both for
// one writer.
bool WriterEngine::appendSound(const AudioBuffer& buffer) {
    // At 48000 samples a second, a first buffer at 0.5 s starts the count at 24000.
    if (nextSample == AV_NOPTS_VALUE)
        nextSample = buffer.time.convertScale(buffer.sampleRate).value();
    const int frames = buffer.frames();
    if (frames == 0)
        return true;
    // One block holds the planes one after another: with 2 channels and 1024 frames, the second
    // starts at float 1024.
    std::vector<float> planes(buffer.samples.size());
    std::vector<std::uint8_t*> pointers(buffer.channels);
    for (int c = 0; c < buffer.channels; ++c)
        pointers[c] = reinterpret_cast<std::uint8_t*>(planes.data() + static_cast<std::size_t>(c) * frames);
    const auto* in = reinterpret_cast<const std::uint8_t*>(buffer.samples.data());
    // The rate is the same on both sides, so as many frames must come out as went in; any other
    // number counts as a failure. Samples short of a whole encoder frame stay in the FIFO.
    return swr_convert(planar.get(), pointers.data(), frames, &in, frames) == frames &&
           av_audio_fifo_write(fifo.get(), reinterpret_cast<void**>(pointers.data()), frames) >= frames &&
           encodeSound(false);
}

// Receives packets until the encoder wants more input or has been emptied. Sound packets go
// straight to the file, while video packets are queued in decoding order and writeHeld() decides
// which can go. Only finish() passes a videoEnd, which marks the last round.
bool WriterEngine::drain(AVCodecContext* encoder, AVStream* stream, std::int64_t videoEnd) {
    // Each stream has a packet of its own, as the sound may be encoded on its own thread.
    AVPacket* got = encoder == video.get() ? packet.get() : soundPacket.get();
    for (;;) {
        const int code = avcodec_receive_packet(encoder, got);
        if (code == AVERROR(EAGAIN) || code == AVERROR_EOF)
            break;
        if (code < 0)
            return false;
        got->stream_index = stream->index;
        if (encoder == video.get()) {
            ffmpeg::PacketPtr kept = ffmpeg::makePacket();
            // Moving the reference leaves the shared packet empty for the next receive, while the
            // kept one owns the data.
            av_packet_move_ref(kept.get(), got);
            held.push_back(std::move(kept));
            continue;
        }
        av_packet_rescale_ts(got, encoder->time_base, stream->time_base);
        // Locked for a single write, so picture and sound packets can take turns; the muxer
        // interleaves them.
        const std::lock_guard lock(muxing);
        if (av_interleaved_write_frame(output.get(), got) < 0)
            return false;
    }
    return encoder != video.get() || writeHeld(videoEnd != AV_NOPTS_VALUE, videoEnd);
}

bool WriterEngine::writeHeld(bool final, std::int64_t videoEnd) {
    // A picture lasts until the next one in showing order, the last one until the end asked for.
    while (!held.empty()) {
        AVPacket* front = held.front().get();
        // Packets come in decoding order, so the next packet need not be the next picture shown.
        // With times 0, 40, 80 and 120, the packet for 40 finds 80 and lasts 40, even if the one
        // for 120 was decoded first.
        const auto next = pictureTimes.upper_bound(front->pts);
        // The packets behind this one wait as well, even if their durations are known, because the
        // file takes them in decoding order.
        if (next == pictureTimes.end() && !final)
            break;
        if (firstDecodeTime == AV_NOPTS_VALUE)
            firstDecodeTime = front->dts;
        leastReorder = std::min(leastReorder, front->pts - front->dts);
        // In the final round the picture shown last may not be the last one decoded; it then gets
        // 1, and the last packet in the queue sets the end.
        front->duration = next != pictureTimes.end() ? *next - front->pts : 1;
        // Pictures at 0, 80 and 40 decoded at -40, 0 and 40, with the end at 120: the least delay
        // is 0, and the last packet gets 120 - 40 - 40 + 0 = 40. The track then runs from -40 to
        // 80, which is 120.
        if (final && held.size() == 1) {
            // The container's track lasts from the first decoding time to the last one plus the last duration,
            // less the least reordering delay: the last duration makes that the end asked for.
            front->duration = std::max<std::int64_t>(1, videoEnd - front->dts + firstDecodeTime + leastReorder);
        }
        // Rescaled only now, since the picture times and the sums above are in the encoder's time
        // base.
        av_packet_rescale_ts(front, video->time_base, videoStream->time_base);
        const std::lock_guard lock(muxing);
        if (av_interleaved_write_frame(output.get(), front) < 0)
            return false;
        held.pop_front();
    }
    return true;
}

// Encodes whole frames, and with `final` the shorter rest too: of 2500 samples at a frame size of
// 1024, two frames go out and 452 samples stay until the end.
bool WriterEngine::encodeSound(bool final) {
    const int size = audio->frame_size > 0 ? audio->frame_size : 1024;
    while (av_audio_fifo_size(fifo.get()) >= size || (final && av_audio_fifo_size(fifo.get()) > 0)) {
        const int count = std::min(size, av_audio_fifo_size(fifo.get()));
        // av_frame_get_buffer() sizes its memory from these fields and av_frame_unref() below
        // clears them, so they are set again each time round.
        sound->nb_samples = count;
        sound->format = audio->sample_fmt;
        sound->sample_rate = audio->sample_rate;
        av_channel_layout_copy(&sound->ch_layout, &audio->ch_layout);
        if (av_frame_get_buffer(sound.get(), 0) < 0)
            return false;
        if (av_audio_fifo_read(fifo.get(), reinterpret_cast<void**>(sound->data), count) < count)
            return false;
        // The encoder's time base is one sample, so the sample count is the time.
        sound->pts = nextSample;
        nextSample += count;
        if (avcodec_send_frame(audio.get(), sound.get()) < 0)
            return false;
        av_frame_unref(sound.get());
        if (!drain(audio.get(), audioStream))
            return false;
    }
    return true;
}

AssetWriter::AssetWriter(QString path, WriterSettings settings)
    : path_(std::move(path)), settings_(std::move(settings)) {}

AssetWriter::~AssetWriter() {
    if (status_ == Status::Writing)
        cancel();
}

// The message can be a reference into the engine, as in finish(), so it is copied before the
// engine goes. The engine goes before the file is removed, because that ends the sound's thread
// and closes the file. References to the engine are dead after this call.
bool AssetWriter::fail(const QString& error) {
    error_ = error;
    status_ = Status::Failed;
    if (engine_) {
        const QString aside = engine_->aside;
        engine_.reset();
        QFile::remove(aside);
    }
    return false;
}

// Works once per writer, as any status but Unknown is refused. Encoders are opened before their
// streams are described, and the header comes last because it needs every stream.
bool AssetWriter::start() {
    if (status_ != Status::Unknown)
        return false;
    if (!settings_.video && !settings_.audio)
        return fail(QStringLiteral("nothing to write"));
    engine_ = std::make_unique<WriterEngine>();
    WriterEngine& e = *engine_;
    e.aside = asidePath(path_);
    QDir().mkpath(QFileInfo(path_).absolutePath());
    AVFormatContext* raw = nullptr;
    const char* format = settings_.fileType == FileType::QuickTime ? "mov" : "mp4";
    // The container reopens the file by this name to move its index to the front.
    int code = avformat_alloc_output_context2(&raw, nullptr, format, internal::fileAddress(e.aside).constData());
    if (code < 0 || !raw)
        return fail(text(code));
    e.output.reset(raw);
    // Such a container keeps the encoders' setup data in its own header, and an encoder has to
    // know that before it is opened.
    const bool globalHeader = e.output->oformat->flags & AVFMT_GLOBALHEADER;

    if (settings_.video) {
        const VideoSettings& v = *settings_.video;
        // 4:2:0 pictures share one colour sample among two by two pixels, so odd sides are rounded
        // down: 1081 becomes 1080.
        const int width = v.size.width() & ~1;
        const int height = v.size.height() & ~1;
        if (width < 2 || height < 2 || v.timeScale <= 0)
            return fail(
                QStringLiteral("a picture of %1 x %2 cannot be written").arg(v.size.width()).arg(v.size.height()));
        const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
        if (!codec)
            return fail(QStringLiteral("no H.264 encoder"));
        e.video.reset(avcodec_alloc_context3(codec));
        e.video->width = width;
        e.video->height = height;
        e.video->pix_fmt = AV_PIX_FMT_YUV420P;
        // Picture times are whole numbers of this unit: at a time scale of 600, half a second is
        // 300.
        e.video->time_base = AVRational{1, v.timeScale};
        // Without it the encoder takes the time base for the frame rate, and starves every picture of bits.
        e.video->framerate = av_d2q(v.framesPerSecond > 0 ? v.framesPerSecond : 30, 100'000);
        e.video->bit_rate = v.bitRate;
        e.video->gop_size = v.keyFrameInterval;
        e.video->sample_aspect_ratio = AVRational{1, 1};
        if (globalHeader)
            e.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        // The encoder reads these options when it opens, so they must be set before
        // avcodec_open2().
        av_opt_set(e.video->priv_data, "preset", v.preset.toUtf8().constData(), 0);
        av_opt_set(e.video->priv_data, "profile", v.profile.toUtf8().constData(), 0);
        if (!v.level.isEmpty())
            av_opt_set(e.video->priv_data, "level", v.level.toUtf8().constData(), 0);
        if ((code = avcodec_open2(e.video.get(), codec, nullptr)) < 0)
            return fail(QStringLiteral("the H.264 encoder does not open: %1").arg(text(code)));
        e.videoStream = avformat_new_stream(e.output.get(), nullptr);
        // Copied after opening, because only then does the encoder's context hold its setup data.
        avcodec_parameters_from_context(e.videoStream->codecpar, e.video.get());
        e.videoStream->time_base = e.video->time_base;
        // Only described here; appendVideo() allocates its memory with the first picture.
        e.picture = ffmpeg::makeFrame();
        e.picture->format = AV_PIX_FMT_YUV420P;
        e.picture->width = width;
        e.picture->height = height;
    }
    if (settings_.audio) {
        const AudioSettings& a = *settings_.audio;
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (!codec || a.sampleRate <= 0 || a.channels <= 0)
            return fail(QStringLiteral("no AAC encoder for these settings"));
        e.audio.reset(avcodec_alloc_context3(codec));
        // The encoder takes a plane per channel, while AudioBuffer is interleaved, hence the
        // converter below.
        e.audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
        e.audio->sample_rate = a.sampleRate;
        av_channel_layout_default(&e.audio->ch_layout, a.channels);
        e.audio->bit_rate = a.bitRate;
        // Asked for anything but LC, this encoder writes streams that nothing decodes.
        e.audio->profile = FF_PROFILE_AAC_LOW;
        e.audio->time_base = AVRational{1, a.sampleRate};
        if (globalHeader)
            e.audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if ((code = avcodec_open2(e.audio.get(), codec, nullptr)) < 0)
            return fail(QStringLiteral("the AAC encoder does not open: %1").arg(text(code)));
        e.audioStream = avformat_new_stream(e.output.get(), nullptr);
        avcodec_parameters_from_context(e.audioStream->codecpar, e.audio.get());
        e.audioStream->time_base = e.audio->time_base;
        SwrContext* raw = nullptr;
        // Layout and rate are equal on both sides; only the arrangement of the samples changes.
        if (swr_alloc_set_opts2(&raw, &e.audio->ch_layout, AV_SAMPLE_FMT_FLTP, a.sampleRate, &e.audio->ch_layout,
                                AV_SAMPLE_FMT_FLT, a.sampleRate, 0, nullptr) < 0 ||
            swr_init(raw) < 0) {
            swr_free(&raw);
            return fail(QStringLiteral("no sample converter"));
        }
        e.planar.reset(raw);
        // 4096 is only the starting size, as the FIFO grows when more is written.
        e.fifo.reset(av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, a.channels, 4096));
        e.sound = ffmpeg::makeFrame();
    }
    // avio_open2() leaves the options it did not use in the dictionary, so it is freed whatever
    // the result.
    AVDictionary* local = internal::localOnly();
    code = avio_open2(&e.output->pb, internal::fileAddress(e.aside).constData(), AVIO_FLAG_WRITE, nullptr, &local);
    av_dict_free(&local);
    if (code < 0)
        return fail(QStringLiteral("%1 cannot be written: %2").arg(e.aside, text(code)));
    AVDictionary* options = nullptr;
    if (settings_.fastStart)
        av_dict_set(&options, "movflags", "+faststart", 0);
    // The muxer may choose other time bases for the streams here, which is why packets are
    // rescaled before they are written.
    code = avformat_write_header(e.output.get(), &options);
    av_dict_free(&options);
    if (code < 0)
        return fail(text(code));
    status_ = Status::Writing;
    return true;
}

// Converts a picture to the encoder's size and format, sends it and writes the packets that are
// ready. A wrong state, a null picture or a time that is not numeric only returns false; the later
// failures end the writer and remove its file.
bool AssetWriter::appendVideo(const QImage& picture, MediaTime time) {
    if (status_ != Status::Writing || !engine_->video || picture.isNull() || !time.isNumeric())
        return false;
    // A failure on the sound's thread surfaces here too, so a caller that is only adding pictures
    // learns of it.
    if (!soundStillWrites())
        return false;
    WriterEngine& e = *engine_;
    // Four bytes a pixel in either order go to the converter as they are; the alpha is not written.
    const QImage::Format format = picture.format();
    const bool rgba = format == QImage::Format_RGBA8888_Premultiplied || format == QImage::Format_RGBA8888 ||
                      format == QImage::Format_RGBX8888;
    // A 32-bit ARGB pixel lies in memory as B, G, R, A on a little-endian machine, which is why
    // the scaler is told BGRA for these formats. Assigning a QImage shares its pixels, so nothing
    // is copied when the format fits.
    QImage source = rgba || format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_ARGB32 ||
                            format == QImage::Format_RGB32
                        ? picture
                        : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = source.width();
    // The converter reads one pixel past the end of a row of odd width: after the last row that lies outside the
    // picture's memory, which need not be readable. Such a picture goes to it in rows one pixel longer, their last
    // pixel repeated.
    if (width % 2 != 0) {
        QImage padded(width + 1, source.height(), source.format());
        const auto rowBytes = static_cast<std::size_t>(width) * 4;
        for (int y = 0; y < source.height(); ++y) {
            std::uint8_t* row = padded.scanLine(y);
            std::memcpy(row, source.constScanLine(y), rowBytes);
            // A row of 5 pixels has 20 bytes; bytes 16 to 19 are repeated at 20 to 23.
            std::memcpy(row + rowBytes, row + rowBytes - 4, 4);
        }
        // `width` keeps its old value, so the scaler can read the added column but does not count
        // it as part of the picture.
        source = std::move(padded);
    }
    const std::int64_t pts = time.convertScale(e.video->time_base.den).value();
    // Compared after rounding to the time base, so two different times that fall on the same unit
    // are refused as well.
    if (e.lastPicture != AV_NOPTS_VALUE && pts <= e.lastPicture)
        return fail(QStringLiteral("picture times must increase (%1)").arg(time.toString()));
    // sws_getCachedContext() returns the old context if nothing changed, or frees it and makes
    // another. It takes over the pointer, so the owner must let go of it first.
    e.scaler.reset(sws_getCachedContext(e.scaler.release(), width, source.height(),
                                        rgba ? AV_PIX_FMT_RGBA : AV_PIX_FMT_BGRA, e.video->width, e.video->height,
                                        AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr));
    // The encoder may still refer to the previous picture's memory; av_frame_make_writable() then
    // gives the frame memory of its own.
    if (!e.scaler || (!e.picture->data[0] && av_frame_get_buffer(e.picture.get(), 0) < 0) ||
        av_frame_make_writable(e.picture.get()) < 0)
        return fail(QStringLiteral("no picture converter"));
    const std::uint8_t* planes[] = {source.constBits(), nullptr, nullptr, nullptr};
    const int strides[] = {static_cast<int>(source.bytesPerLine()), 0, 0, 0};
    sws_scale(e.scaler.get(), planes, strides, 0, source.height(), e.picture->data, e.picture->linesize);
    e.picture->pts = pts;
    e.lastPicture = pts;
    // Entered before drain(), because this time is what gives the picture before it its duration.
    e.pictureTimes.insert(pts);
    if (avcodec_send_frame(e.video.get(), e.picture.get()) < 0 || !e.drain(e.video.get(), e.videoStream))
        return fail(QStringLiteral("the picture at %1 cannot be written").arg(time.toString()));
    return true;
}

bool AssetWriter::appendAudio(const AudioBuffer& buffer) {
    if (status_ != Status::Writing || !engine_->audio)
        return false;
    WriterEngine& e = *engine_;
    // Nothing here resamples, so rate and channel count must be the encoder's.
    if (buffer.sampleRate != e.audio->sample_rate || buffer.channels != e.audio->ch_layout.nb_channels)
        return fail(QStringLiteral("sound of another format"));
    if (settings_.encodesSoundOnItsOwnThread) {
        if (!soundStillWrites())
            return false;
        // queueSound() takes its own copy, as the thread reads it after this call has returned.
        // True therefore means queued, and a failure shows in a later call.
        e.queueSound(buffer);
        return true;
    }
    if (!e.appendSound(buffer))
        return fail(QStringLiteral("the sound at %1 cannot be written").arg(buffer.time.toString()));
    return true;
}

// Turns a failure on the sound's thread into the writer's own. It belongs on the caller's thread,
// because fail() destroys the engine and so joins the other one.
bool AssetWriter::soundStillWrites() {
    WriterEngine& e = *engine_;
    if (!e.soundThread.joinable())
        return true;
    QString error;
    {
        const std::lock_guard lock(e.soundMutex);
        if (!e.soundFailed)
            return true;
        // Copied out so that the lock is released before fail(): stopSound() takes the same mutex,
        // and the mutex is destroyed with the engine.
        error = e.soundError;
    }
    return fail(error);
}

// Empties the sound queue, then the sound encoder, then the video encoder, and only then writes
// the trailer, which needs all packets in the file.
bool AssetWriter::finish(MediaTime endTime) {
    if (status_ != Status::Writing)
        return false;
    WriterEngine& e = *engine_;
    // What is queued is encoded first; from here on everything is on this thread.
    e.stopSound(true);
    // Read without the lock, as the thread has been joined.
    if (e.soundFailed)
        return fail(e.soundError);
    if (e.audio) {
        // The rest of the FIFO has to go in before the null frame, after which the encoder accepts
        // no more input.
        if (!e.encodeSound(true) || avcodec_send_frame(e.audio.get(), nullptr) < 0 ||
            !e.drain(e.audio.get(), e.audioStream))
            return fail(QStringLiteral("the sound cannot be finished"));
    }
    if (e.video) {
        if (e.lastPicture == AV_NOPTS_VALUE)
            return fail(QStringLiteral("no pictures were written"));
        std::int64_t end = endTime.isNumeric() ? endTime.convertScale(e.video->time_base.den).value() : 0;
        // Also taken when the end given is not after the last picture. Pictures at 0, 40 and 80
        // then end at 120.
        if (end <= e.lastPicture) {
            // Without an end, the last picture lasts as long as the one before it.
            const auto previous = e.pictureTimes.size() > 1 ? *std::prev(e.pictureTimes.end(), 2) : 0;
            end = e.lastPicture + std::max<std::int64_t>(1, e.lastPicture - previous);
        }
        if (avcodec_send_frame(e.video.get(), nullptr) < 0 || !e.drain(e.video.get(), e.videoStream, end))
            return fail(QStringLiteral("the pictures cannot be finished"));
    }
    int code = av_write_trailer(e.output.get());
    // Closing flushes what is still buffered, so a failed write may show only here. The pointer
    // becomes null, and OutputDeleter does not close it again.
    if (code >= 0)
        code = avio_closep(&e.output->pb);
    if (code < 0)
        return fail(QStringLiteral("the file cannot be finished: %1").arg(text(code)));
    std::error_code renamed;
    // Replaces a file already at the target, which has stayed untouched until now.
    std::filesystem::rename(e.aside.toStdString(), path_.toStdString(), renamed);
    if (renamed)
        return fail(
            QStringLiteral("%1 cannot be put in place: %2").arg(path_, QString::fromStdString(renamed.message())));
    engine_.reset();
    status_ = Status::Completed;
    return true;
}

// Also allowed before start(), which then refuses to run; Completed and Failed are left as they
// are. Destroying the engine drops the queued sound and closes the file, so the path is copied
// first and the file removed last.
void AssetWriter::cancel() {
    if (status_ != Status::Writing && status_ != Status::Unknown)
        return;
    if (engine_) {
        const QString aside = engine_->aside;
        engine_.reset();
        QFile::remove(aside);
    }
    status_ = Status::Cancelled;
}

} // namespace media_edit
