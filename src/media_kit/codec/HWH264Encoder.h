#pragma once

#include "media_kit/codec/H264Encoder.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

/// The settings of the kit's own H.264 encoders.
struct SH264HWParam {
    int iWidth = 0;
    int iHeight = 0;
    int iColor = 0;
    int iFrameRate = 0;
    int iUseBaseLine = 1;
    int iBitrate = 0;
    int iGopSize = 0;
};

/// One packet buffer of the ring: an access unit waiting to be read.
struct SPacktBufNode {
    std::vector<std::uint8_t> pBuf;
    int iDataSize = 0;
    bool bFilled = false;
    bool bKeyFrame = false;
    SPacktBufNode* pNext = nullptr;

    /// Appends bytes, growing the buffer when an access unit outgrows one raw picture.
    void append(std::span<const std::uint8_t> bytes);
};

/// Three I420 planes handed to an encoder.
struct I420Picture {
    const std::uint8_t* planes[3] = {};
    int strides[3] = {};
    /// The reference-counted frame the planes lie in, where they have one: an encoder that works with frames may
    /// take a reference to it instead of copying the rows.
    const AVFrame* frame = nullptr;
};

/// The kit's own H.264 encoders: pictures go in, access units come out later into a ring of packet buffers, and
/// each is read with the time stamp of the picture given at the same position (first in, first out).
class IHWH264Encoder {
public:
    static constexpr int kRingSize = 5;

    virtual ~IHWH264Encoder();

    /// 0, or -1.
    virtual int Open(const SH264HWParam* param);
    virtual void Close();
    /// SPS plus PPS in Annex-B form; 0 while either is unknown.
    virtual int GetHeaderSize();
    /// Copies SPS then PPS; -1 unless `size` is what GetHeaderSize() says.
    virtual int GetHeader(std::uint8_t* buffer, int size);
    /// Takes one picture; `readySize` is the size of the oldest finished access unit, or 0. 0, or -1.
    virtual int Encode(const I420Picture& picture, std::int64_t timestamp, int* readySize) = 0;
    /// Moves the oldest finished access unit into the buffer; -1 when none is ready or it does not fit.
    virtual int GetPacket(std::uint8_t* buffer, int size, std::int64_t* pts, std::int64_t* dts, bool* keyFrame);
    /// Encodes one blank picture.
    virtual int Prime() = 0;
    /// The size of the oldest finished access unit, or 0.
    int GetReadySize();

    /// Nodes made by every ring so far; back to 0 when a ring is released.
    static int nodeCount();

protected:
    void buildRing();
    void releaseRing();
    /// The node for the next output; the ring grows when the reader has fallen behind. Call with the mutex held,
    /// and advanceWriteNode() once the node is filled.
    SPacktBufNode* writeNode();
    void advanceWriteNode();
    /// The read node's size when it is filled, else 0. Call with the mutex held.
    int readySize() const;
    /// One blank picture of the settings' size, and the planes over it.
    I420Picture blankPicture(std::vector<std::uint8_t>& bytes) const;

    SH264HWParam param_;
    /// Each behind a start code, once known.
    std::vector<std::uint8_t> sps_;
    std::vector<std::uint8_t> pps_;
    std::recursive_mutex mutex_;
    std::deque<std::int64_t> timestamps_;
    std::int64_t frameCount_ = 0;
    bool released_ = true;

private:
    std::vector<std::unique_ptr<SPacktBufNode>> nodes_;
    SPacktBufNode* write_ = nullptr;
    SPacktBufNode* read_ = nullptr;
    int nodeSize_ = 0;
};

/// Offers one of the kit's encoders to the publisher as an H264Encoder, as FFmpeg's encoder interface did.
class HWH264Codec : public H264Encoder {
public:
    explicit HWH264Codec(std::unique_ptr<IHWH264Encoder> encoder) : encoder_(std::move(encoder)) {}
    ~HWH264Codec() override;

    int open(const H264Settings& settings) override;
    std::vector<std::uint8_t> header() const override { return header_; }
    int send(const AVFrame& picture) override;
    int receive(AVPacket* packet) override;

private:
    std::unique_ptr<IHWH264Encoder> encoder_;
    std::vector<std::uint8_t> header_;
    bool open_ = false;
};

/// One NAL unit behind a start code.
std::vector<std::uint8_t> withStartCode(std::span<const std::uint8_t> unit);

/// Splits an Annex-B byte stream into its NAL units, start codes left out.
std::vector<std::span<const std::uint8_t>> annexBUnits(std::span<const std::uint8_t> stream);

inline constexpr std::uint8_t kStartCode[] = {0, 0, 0, 1};
