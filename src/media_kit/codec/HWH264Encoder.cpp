/*
 * Holds finished access units in a circular list of packet buffers until they are read, and adapts
 * such an encoder to the H264Encoder interface. A picture goes in through send; the concrete
 * encoder fills the node it gets from writeNode, and receive asks for the ready size before taking
 * that many bytes with GetPacket. The list, the time stamps and the released flag are shared under
 * one mutex. The free functions at the end build and split Annex-B data.
 */
#include "media_kit/codec/HWH264Encoder.h"

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {
std::atomic<int> iNodeCount = 0;
} // namespace

void SPacktBufNode::append(std::span<const std::uint8_t> bytes) {
    const std::size_t needed = static_cast<std::size_t>(iDataSize) + bytes.size();
    // At least doubling keeps repeated appends cheap. With 460000 of 460800 bytes used, adding
    // 1000 needs 461000, and the buffer grows to 921600.
    if (needed > pBuf.size())
        pBuf.resize(std::max(needed, pBuf.size() * 2));
    std::memcpy(pBuf.data() + iDataSize, bytes.data(), bytes.size());
    iDataSize = static_cast<int>(needed);
}

IHWH264Encoder::~IHWH264Encoder() = default;

int IHWH264Encoder::nodeCount() {
    return iNodeCount;
}

int IHWH264Encoder::Open(const SH264HWParam* param) {
    if (!param || param->iWidth <= 0 || param->iHeight <= 0)
        return -1;
    param_ = *param;
    std::lock_guard lock(mutex_);
    buildRing();
    frameCount_ = 0;
    return 0;
}

void IHWH264Encoder::Close() {
    std::lock_guard lock(mutex_);
    releaseRing();
}

void IHWH264Encoder::buildRing() {
    nodes_.clear();
    timestamps_.clear();
    // The size of one raw I420 picture, taken as a roomy first guess for an access unit: 640x480
    // gives 460800 bytes.
    nodeSize_ = param_.iWidth * param_.iHeight * 3 / 2;
    for (int i = 0; i < kRingSize; ++i) {
        auto node = std::make_unique<SPacktBufNode>();
        node->pBuf.resize(static_cast<std::size_t>(nodeSize_));
        if (!nodes_.empty())
            nodes_.back()->pNext = node.get();
        nodes_.push_back(std::move(node));
        ++iNodeCount;
    }
    // Closes the circle. The vector owns the nodes and pNext only borrows them; growth of the
    // vector moves the owning pointers, not the nodes, so the links stay valid.
    nodes_.back()->pNext = nodes_.front().get();
    // Reader and writer start on the same node, and bFilled alone tells the reader whether there
    // is something to take.
    write_ = read_ = nodes_.front().get();
    released_ = false;
}

void IHWH264Encoder::releaseRing() {
    // Makes a second release do nothing, so Close may follow a failed Open or another Close.
    if (released_)
        return;
    released_ = true;
    nodes_.clear();
    write_ = read_ = nullptr;
    timestamps_.clear();
    iNodeCount = 0;
}

SPacktBufNode* IHWH264Encoder::writeNode() {
    // A node still marked filled here was not advanced past, so the writer moves on instead of
    // overwriting unread output. The ring must be built: write_ is null after a release.
    if (write_->bFilled)
        advanceWriteNode();
    return write_;
}

void IHWH264Encoder::advanceWriteNode() {
    // The node after the newest output is the oldest unread one: when that is still filled the ring grows there,
    // so that outputs are read in the order they were written.
    if (!write_->pNext->bFilled) {
        write_ = write_->pNext;
        return;
    }
    auto node = std::make_unique<SPacktBufNode>();
    node->pBuf.resize(static_cast<std::size_t>(nodeSize_));
    // The new node must take over the old link before that link is overwritten, or the circle is
    // lost. With nodes 1 to 5 all unread and the writer on 5, node 6 goes between 5 and 1, so
    // reading still runs 1 to 6. Added nodes stay until the ring is released or rebuilt.
    node->pNext = write_->pNext;
    write_->pNext = node.get();
    write_ = node.get();
    nodes_.push_back(std::move(node));
    std::printf("================= SPacktBufNode::iNodeCount = %d ==========\n", ++iNodeCount);
}

int IHWH264Encoder::GetReadySize() {
    std::lock_guard lock(mutex_);
    return released_ ? 0 : readySize();
}

int IHWH264Encoder::readySize() const {
    return read_ && read_->bFilled ? read_->iDataSize : 0;
}

int IHWH264Encoder::GetPacket(std::uint8_t* buffer, int size, std::int64_t* pts, std::int64_t* dts, bool* keyFrame) {
    std::lock_guard lock(mutex_);
    // The released test has to come first, since read_ is null once the ring is gone.
    if (released_ || !read_->bFilled || size > read_->iDataSize || size < 0)
        return -1;
    std::memcpy(buffer, read_->pBuf.data(), static_cast<std::size_t>(size));
    *keyFrame = read_->bKeyFrame;
    std::int64_t stamp = 0;
    // Each packet read uses up one stamp, so the queue must gain one per picture that yields
    // output; with no stamp left the packet gets 0. Both times are equal, which fits output in
    // input order.
    if (!timestamps_.empty()) {
        stamp = timestamps_.front();
        timestamps_.pop_front();
    }
    *pts = *dts = stamp;
    // Emptying the node before moving on lets the writer reuse it, and the zero size makes the
    // next append start at the front of the buffer.
    read_->iDataSize = 0;
    read_->bFilled = false;
    read_->bKeyFrame = false;
    read_ = read_->pNext;
    return 0;
}

// The planes point into the caller's vector, which must outlive the picture and not be resized
// meanwhile. For 640x480 the planes start at 0, 307200 and 384000, with strides 640, 320 and 320.
I420Picture IHWH264Encoder::blankPicture(std::vector<std::uint8_t>& bytes) const {
    const int luma = param_.iWidth * param_.iHeight;
    bytes.assign(static_cast<std::size_t>(luma * 3 / 2), 0);
    I420Picture picture;
    picture.planes[0] = bytes.data();
    picture.planes[1] = bytes.data() + luma;
    picture.planes[2] = bytes.data() + luma + luma / 4;
    picture.strides[0] = param_.iWidth;
    picture.strides[1] = picture.strides[2] = param_.iWidth / 2;
    return picture;
}

HWH264Codec::~HWH264Codec() {
    if (open_)
        encoder_->Close();
}

int HWH264Codec::open(const H264Settings& settings) {
    SH264HWParam param;
    param.iWidth = settings.width;
    param.iHeight = settings.height;
    param.iFrameRate = settings.fps;
    param.iBitrate = settings.bitrate == 0 ? 700000 : settings.bitrate;
    param.iGopSize = settings.gop;
    if (encoder_->Open(&param) != 0) {
        encoder_->Close();
        return AVERROR_UNKNOWN;
    }
    open_ = true;
    // An encoder that does not know both parameter sets yet reports 0; the header then stays
    // empty, and open still succeeds.
    const int size = encoder_->GetHeaderSize();
    header_.resize(static_cast<std::size_t>(size));
    if (size > 0 && encoder_->GetHeader(header_.data(), size) != 0)
        header_.clear();
    return 0;
}

int HWH264Codec::send(const AVFrame& picture) {
    if (!open_ || picture.format != AV_PIX_FMT_YUV420P)
        return AVERROR(EINVAL);
    I420Picture planes;
    for (int i = 0; i < 3; ++i) {
        planes.planes[i] = picture.data[i];
        planes.strides[i] = picture.linesize[i];
    }
    planes.frame = &picture;
    int ready = 0;
    return encoder_->Encode(planes, picture.pts, &ready) == 0 ? 0 : AVERROR_UNKNOWN;
}

int HWH264Codec::receive(AVPacket* packet) {
    // No output and a failed allocation both come back as 0, which the caller sees as nothing to
    // read. The lock is free between the size query and GetPacket, so only one thread may read;
    // writeNode passes over filled nodes, so the size holds.
    const int ready = open_ ? encoder_->GetReadySize() : 0;
    if (ready <= 0 || av_new_packet(packet, ready) < 0)
        return 0;
    bool key = false;
    if (encoder_->GetPacket(packet->data, ready, &packet->pts, &packet->dts, &key) != 0) {
        av_packet_unref(packet);
        return 0;
    }
    if (key)
        packet->flags |= AV_PKT_FLAG_KEY;
    return 1;
}

int IHWH264Encoder::GetHeaderSize() {
    return sps_.empty() || pps_.empty() ? 0 : static_cast<int>(sps_.size() + pps_.size());
}

int IHWH264Encoder::GetHeader(std::uint8_t* buffer, int size) {
    if (size == 0 || size != GetHeaderSize())
        return -1;
    std::copy(sps_.begin(), sps_.end(), buffer);
    std::copy(pps_.begin(), pps_.end(), buffer + sps_.size());
    return 0;
}

std::vector<std::uint8_t> withStartCode(std::span<const std::uint8_t> unit) {
    std::vector<std::uint8_t> bytes(sizeof kStartCode + unit.size());
    std::memcpy(bytes.data(), kStartCode, sizeof kStartCode);
    // An empty span may carry a null pointer, which memcpy must not get even for zero bytes.
    if (!unit.empty())
        std::memcpy(bytes.data() + sizeof kStartCode, unit.data(), unit.size());
    return bytes;
}

// The units are views into the stream, so its bytes must outlive them. For 00 00 00 01 67 AA 00 00
// 01 68 the result is 67 AA and 68; bytes ahead of the first start code are skipped.
std::vector<std::span<const std::uint8_t>> annexBUnits(std::span<const std::uint8_t> stream) {
    std::vector<std::span<const std::uint8_t>> units;
    const std::size_t n = stream.size();
    std::size_t start = SIZE_MAX;
    std::size_t i = 0;
    // Written as a sum because n - 2 would wrap round for streams shorter than two bytes.
    while (i + 2 < n) {
        if (stream[i] == 0 && stream[i + 1] == 0 && stream[i + 2] == 1) {
            if (start != SIZE_MAX) {
                std::size_t end = i;
                // Zeros ahead of a start code, such as the first byte of the four-byte form,
                // belong to no unit.
                while (end > start && stream[end - 1] == 0)
                    --end;
                units.push_back(stream.subspan(start, end - start));
            }
            i += 3;
            start = i;
        } else {
            ++i;
        }
    }
    if (start != SIZE_MAX && start < n)
        units.push_back(stream.subspan(start));
    return units;
}
