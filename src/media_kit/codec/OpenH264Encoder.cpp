/*
 * Runs OpenH264 one picture at a time: open configures the encoder and stores its parameter sets,
 * send encodes at once into a single pending packet, and receive hands that packet over. With just
 * one slot, receive has to follow each send, because the next successful encode discards whatever
 * is still waiting. Pictures must have exactly the size given to open.
 */
#include "media_kit/codec/OpenH264Encoder.h"

#include <wels/codec_api.h>

#include <cstring>

void OpenH264Encoder::Deleter::operator()(ISVCEncoder* encoder) const {
    // Also runs for an encoder whose configuration failed, since open hands over ownership before
    // it initializes.
    encoder->Uninitialize();
    WelsDestroySVCEncoder(encoder);
}

OpenH264Encoder::~OpenH264Encoder() = default;

namespace {

void appendLayers(const SFrameBSInfo& info, std::vector<std::uint8_t>& out) {
    for (int layer = 0; layer < info.iLayerNum; ++layer) {
        const SLayerBSInfo& bits = info.sLayerInfo[layer];
        // The NAL units of a layer lie back to back from pBsBuf, so their summed lengths give one
        // range to copy: lengths 15, 8 and 900 copy 923 bytes.
        int size = 0;
        for (int nal = 0; nal < bits.iNalCount; ++nal)
            size += bits.pNalLengthInByte[nal];
        out.insert(out.end(), bits.pBsBuf, bits.pBsBuf + size);
    }
}

} // namespace

int OpenH264Encoder::open(const H264Settings& settings) {
    if (settings.width <= 0 || settings.height <= 0 || settings.fps <= 0 || settings.bitrate <= 0)
        return AVERROR(EINVAL);
    ISVCEncoder* raw = nullptr;
    if (WelsCreateSVCEncoder(&raw) != 0 || !raw)
        return AVERROR_UNKNOWN;
    // Owned from here on, so the error returns below leak nothing; an encoder from an earlier open
    // is destroyed at this point.
    encoder_.reset(raw);
    settings_ = settings;

    SEncParamExt param;
    raw->GetDefaultParams(&param);
    param.iUsageType = CAMERA_VIDEO_REAL_TIME;
    param.iPicWidth = settings.width;
    param.iPicHeight = settings.height;
    param.iTargetBitrate = settings.bitrate;
    // Leaves the rate control a little headroom: a target of 700000 allows 710000.
    param.iMaxBitrate = settings.bitrate + 10000;
    param.iRCMode = RC_BITRATE_MODE;
    param.fMaxFrameRate = static_cast<float>(settings.fps);
    // The clamp comes before the cast, which would turn a negative value into a huge period. A gop
    // of 0 becomes 1, making each picture an intra picture.
    param.uiIntraPeriod = static_cast<unsigned>(std::max(settings.gop, 1));
    param.bEnableFrameSkip = false;
    param.iMultipleThreadIdc = 1;
    param.iSpatialLayerNum = 1;
    // Parameter set ids stay the same at later IDR pictures, so the header stored below keeps
    // matching the stream.
    param.eSpsPpsIdStrategy = CONSTANT_ID;
    SSpatialLayerConfig& layer = param.sSpatialLayers[0];
    layer.iVideoWidth = settings.width;
    layer.iVideoHeight = settings.height;
    layer.fFrameRate = param.fMaxFrameRate;
    layer.iSpatialBitrate = settings.bitrate;
    layer.iMaxSpatialBitrate = param.iMaxBitrate;
    layer.uiProfileIdc = settings.mainProfile ? PRO_MAIN : PRO_BASELINE;
    layer.sSliceArgument.uiSliceMode = SM_SINGLE_SLICE;
    if (raw->InitializeExt(&param) != cmResultSuccess) {
        // Falls back to Baseline when the first setup is refused. The reference reaches into
        // param, so the second call sees the change.
        layer.uiProfileIdc = PRO_BASELINE;
        if (raw->InitializeExt(&param) != cmResultSuccess)
            return AVERROR_UNKNOWN;
    }
    int format = videoFormatI420;
    raw->SetOption(ENCODER_OPTION_DATAFORMAT, &format);

    SFrameBSInfo info;
    std::memset(&info, 0, sizeof info);
    // Produces SPS and PPS before any picture is encoded, so header() is usable as soon as open
    // returns; an empty result counts as a failure.
    if (raw->EncodeParameterSets(&info) != cmResultSuccess)
        return AVERROR_UNKNOWN;
    header_.clear();
    appendLayers(info, header_);
    return header_.empty() ? AVERROR_UNKNOWN : 0;
}

int OpenH264Encoder::send(const AVFrame& picture) {
    if (!encoder_)
        return AVERROR(EINVAL);
    // Rows shorter than the picture would be read beyond their end.
    const int chroma = (picture.width + 1) / 2;
    if (picture.width != settings_.width || picture.height != settings_.height ||
        picture.format != AV_PIX_FMT_YUV420P || picture.linesize[0] < picture.width || picture.linesize[1] < chroma ||
        picture.linesize[2] < chroma)
        return AVERROR(EINVAL);
    SSourcePicture source;
    std::memset(&source, 0, sizeof source);
    source.iColorFormat = videoFormatI420;
    source.iPicWidth = picture.width;
    source.iPicHeight = picture.height;
    for (int plane = 0; plane < 3; ++plane) {
        source.iStride[plane] = picture.linesize[plane];
        source.pData[plane] = picture.data[plane];
    }
    source.uiTimeStamp = picture.pts;
    SFrameBSInfo info;
    std::memset(&info, 0, sizeof info);
    if (encoder_->EncodeFrame(&source, &info) != cmResultSuccess)
        return AVERROR_UNKNOWN;
    // Cleared before the checks below, so a picture without output leaves the slot empty and
    // receive cannot return the previous packet again. After a failed encode the earlier packet
    // stays.
    av_packet_unref(ready_.get());
    if (info.eFrameType == videoFrameTypeSkip || info.eFrameType == videoFrameTypeInvalid)
        return 0;
    std::vector<std::uint8_t> bytes;
    appendLayers(info, bytes);
    if (bytes.empty())
        return 0;
    if (const int made = av_new_packet(ready_.get(), static_cast<int>(bytes.size())); made < 0)
        return made;
    std::memcpy(ready_->data, bytes.data(), bytes.size());
    ready_->pts = ready_->dts = picture.pts;
    if (info.eFrameType == videoFrameTypeIDR || info.eFrameType == videoFrameTypeI)
        ready_->flags |= AV_PKT_FLAG_KEY;
    return 0;
}

int OpenH264Encoder::receive(AVPacket* packet) {
    // A null data pointer marks the slot as empty. Moving the reference out resets it, so a second
    // call returns 0 until another picture is encoded.
    if (!ready_->data)
        return 0;
    av_packet_move_ref(packet, ready_.get());
    return 1;
}
