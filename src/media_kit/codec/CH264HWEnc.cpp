/*
 * Encodes I420 pictures to H.264 with libx264 through libavcodec and stores each packet in a ring
 * of buffers. Open runs blank pictures to learn the parameter sets, then replaces the session and
 * the ring before real input. Encode sends one picture, drains the encoder through onOutput, and
 * queues the caller's timestamp. The ring and the timestamps are guarded by mutex_, while the
 * session itself is used outside that lock.
 */
#include "media_kit/codec/CH264HWEnc.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <libyuv.h>

#include <algorithm>
#include <cstring>

CH264HWEnc::~CH264HWEnc() {
    Close();
}

// Returns null if the encoder is missing or refuses the settings. With globalHeader the parameter
// sets go to the context's extradata rather than into the key frames; createSession passes false
// because onOutput looks for them in the packets.
ffmpeg::CodecContextPtr openHardwareStandIn(const SH264HWParam& param, bool globalHeader) {
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    ffmpeg::CodecContextPtr session(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!session)
        return nullptr;
    // A rate of zero or less becomes 1, since it is the denominator of the time base.
    const int fps = std::max(param.iFrameRate, 1);
    session->width = param.iWidth;
    session->height = param.iHeight;
    session->pix_fmt = AV_PIX_FMT_YUV420P;
    session->time_base = {1, fps};
    session->framerate = {fps, 1};
    session->bit_rate = param.iBitrate;
    session->gop_size = param.iGopSize;
    // Without B-frames, packets leave in the order the pictures went in.
    session->max_b_frames = 0;
    session->level = 41;
    session->thread_count = 1;
    if (globalHeader)
        session->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(session->priv_data, "profile", "baseline", 0);
    av_opt_set(session->priv_data, "preset", "veryfast", 0);
    av_opt_set(session->priv_data, "tune", "zerolatency", 0);
    if (avcodec_open2(session.get(), codec, nullptr) < 0)
        return nullptr;
    return session;
}

// On failure session_ stays empty, which is what Encode tests before it tries to open a session
// again.
bool CH264HWEnc::createSession() {
    session_.reset();
    ffmpeg::CodecContextPtr session = openHardwareStandIn(param_, false);
    if (!session)
        return false;
    session_ = std::move(session);
    pixels_ = ffmpeg::makeFrame();
    pixels_->format = AV_PIX_FMT_YUV420P;
    pixels_->width = param_.iWidth;
    pixels_->height = param_.iHeight;
    if (av_frame_get_buffer(pixels_.get(), 32) < 0) {
        session_.reset();
        return false;
    }
    return true;
}

int CH264HWEnc::Open(const SH264HWParam* param) {
    if (IHWH264Encoder::Open(param) != 0 || !createSession())
        return -1;
    // Learn the parameter sets from blank pictures, then start over with a fresh session and ring.
    std::vector<std::uint8_t> blank;
    const I420Picture picture = blankPicture(blank);
    // Stops as soon as both sets are known, and after at most 11 pictures, stamps 0 to 10. An
    // error or a filled buffer reported as ready ends it early.
    for (std::int64_t stamp = 0; stamp <= 10 && (sps_.empty() || pps_.empty()); ++stamp) {
        int ready = 0;
        if (Encode(picture, stamp, &ready) != 0 || ready > 0)
            break;
    }
    if (sps_.empty() || pps_.empty() || !createSession())
        return -1;
    std::lock_guard lock(mutex_);
    // The blank pictures left packets in the ring, so it is rebuilt, and the frame count returns
    // to zero to match the new session.
    releaseRing();
    buildRing();
    frameCount_ = 0;
    return 0;
}

void CH264HWEnc::Close() {
    session_.reset();
    pixels_.reset();
    sps_.clear();
    pps_.clear();
    IHWH264Encoder::Close();
}

// The blank picture goes through Encode like any other, so it uses up a frame number and queues
// the timestamp 0.
int CH264HWEnc::Prime() {
    std::vector<std::uint8_t> blank;
    int ready = 0;
    return Encode(blankPicture(blank), 0, &ready);
}

int CH264HWEnc::Encode(const I420Picture& picture, std::int64_t timestamp, int* ready) {
    if (!session_ && !createSession())
        return -1;
    // Chroma rows round up for odd sizes: a width of 5 needs chroma strides of at least 3.
    const int width = param_.iWidth;
    const int height = param_.iHeight;
    if (!picture.planes[0] || !picture.planes[1] || !picture.planes[2] || picture.strides[0] < width ||
        picture.strides[1] < (width + 1) / 2 || picture.strides[2] < (width + 1) / 2)
        return -1;
    // A frame of the session's size and format whose buffers hold the planes is sent as it is, by reference; any
    // other picture is copied row by row at the picture's width, whatever the strides on either side.
    const AVFrame* frame = picture.frame;
    const bool byReference = frame && frame->buf[0] && frame->format == AV_PIX_FMT_YUV420P && frame->width == width &&
                             frame->height == height &&
                             std::equal(picture.planes, picture.planes + 3, frame->data,
                                        [](const std::uint8_t* a, const std::uint8_t* b) { return a == b; }) &&
                             std::equal(picture.strides, picture.strides + 3, frame->linesize);
    AVFrame* sent = pixels_.get();
    if (byReference) {
        sent = reference_.get();
        if (av_frame_ref(sent, frame) < 0)
            return -1;
        // Only the pixels: what else the caller's frame carries (a picture type, side data) the copy never took.
        sent->pict_type = AV_PICTURE_TYPE_NONE;
        while (sent->nb_side_data > 0)
            av_frame_remove_side_data(sent, sent->side_data[0]->type);
    } else {
        // The encoder may still hold a reference to the last picture's buffer; this call then
        // moves pixels_ to a buffer of its own, so the copy can't alter a picture in use.
        if (av_frame_make_writable(pixels_.get()) < 0)
            return -1;
        libyuv::I420Copy(picture.planes[0], picture.strides[0], picture.planes[1], picture.strides[1],
                         picture.planes[2], picture.strides[2], pixels_->data[0], pixels_->linesize[0],
                         pixels_->data[1], pixels_->linesize[1], pixels_->data[2], pixels_->linesize[2], width, height);
    }
    // The encoder gets a running count in units of one frame, which rises steadily whatever stamps
    // the caller passes; the caller's stamp is queued separately below.
    sent->pts = frameCount_++;
    const int sentResult = avcodec_send_frame(session_.get(), sent);
    if (byReference)
        av_frame_unref(sent);
    if (sentResult < 0) {
        // Dropping the failed session lets the next Encode call open a new one.
        session_.reset();
        return -1;
    }
    while (true) {
        const int received = avcodec_receive_packet(session_.get(), output_.get());
        // EAGAIN is the normal way out: the encoder wants another picture before it gives more.
        // Any other error drops the session.
        if (received == AVERROR(EAGAIN))
            break;
        if (received < 0) {
            session_.reset();
            return -1;
        }
        onOutput(*output_);
        av_packet_unref(output_.get());
    }
    // onOutput takes this mutex itself, so Encode locks it only once the drain loop is done.
    std::lock_guard lock(mutex_);
    timestamps_.push_back(timestamp);
    *ready = readySize();
    return 0;
}

void CH264HWEnc::onOutput(const AVPacket& packet) {
    const auto units = annexBUnits({packet.data, static_cast<std::size_t>(packet.size)});
    const bool key = packet.flags & AV_PKT_FLAG_KEY;
    bool newSets = false;
    if (key) {
        std::vector<std::uint8_t> sps, pps;
        for (const auto unit : units) {
            // The low five bits of a unit's first byte give its type: 0x67 yields 7, a sequence
            // parameter set, and 0x68 yields 8, a picture parameter set.
            const int type = unit.empty() ? 0 : unit[0] & 0x1F;
            if (type == 7 && sps.empty())
                sps = withStartCode(unit);
            else if (type == 8 && pps.empty())
                pps = withStartCode(unit);
        }
        // The sets are replaced as a pair, so the stored two come from the same key frame.
        if (!sps.empty() && !pps.empty()) {
            sps_ = std::move(sps);
            pps_ = std::move(pps);
            newSets = true;
        }
    }
    std::lock_guard lock(mutex_);
    if (released_)
        return;
    SPacktBufNode* node = writeNode();
    node->bKeyFrame = key;
    node->iDataSize = 0;
    // The sets go in first because a decoder needs them before the slices that refer to them. The
    // loop below skips types 7 and 8, or they would appear twice.
    if (newSets) {
        node->append(sps_);
        node->append(pps_);
    }
    for (const auto unit : units) {
        const int type = unit.empty() ? 0 : unit[0] & 0x1F;
        if (unit.empty() || type == 7 || type == 8)
            continue;
        node->append(kStartCode);
        node->append(unit);
    }
    // The node is marked filled only once its data is complete, and the write position moves on
    // after that.
    node->bFilled = true;
    advanceWriteNode();
}
