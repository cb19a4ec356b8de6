#pragma once

#include "media_kit/codec/HWH264Encoder.h"

#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

/// A box of a movie file: its payload's place in the file, and a walk over its children.
class MP4Atom {
public:
    /// Null when the box does not lie within the file.
    static std::unique_ptr<MP4Atom> atomAt(std::int64_t offset, std::int64_t size, std::uint32_t type, std::FILE* file);

    /// Bytes at an offset within the payload; fewer when the file ends first.
    std::vector<std::uint8_t> readAt(std::int64_t offset, std::int64_t size) const;
    void setChildOffset(std::int64_t offset) { nextChild_ = offset; }
    /// The next child box, or null at the end of the payload.
    std::unique_ptr<MP4Atom> nextChild();
    /// The first child of that type from an offset within the payload on, or null.
    std::unique_ptr<MP4Atom> childOfType(std::uint32_t type, std::int64_t startAt);

    std::int64_t offset() const { return offset_; }
    std::int64_t length() const { return length_; }
    std::uint32_t type() const { return type_; }

private:
    MP4Atom(std::FILE* file, std::int64_t offset, std::int64_t length, std::uint32_t type)
        : file_(file), offset_(offset), length_(length), type_(type) {}

    std::FILE* file_;
    std::int64_t offset_;
    std::int64_t length_;
    std::uint32_t type_;
    std::int64_t nextChild_ = 0;
};

constexpr std::uint32_t fourCC(const char (&code)[5]) {
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(code[0])) << 24 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(code[1])) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(code[2])) << 8 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(code[3]));
}

/// The avcC configuration record of the first enabled video track of a finished movie file, or nothing.
std::optional<std::vector<std::uint8_t>> readAvcC(const QString& path);

/// Reads first_mb_in_slice, the first Exp-Golomb number after a slice's header byte, with emulation prevention
/// bytes taken out; past the end every bit reads 0.
unsigned firstMbInSlice(std::span<const std::uint8_t> unit);

/// One movie writer: FFmpeg's QuickTime muxer over libx264, which writes each picture's NAL units into the media
/// data box as soon as it has them, so that the growing file can be read back while it is written.
class VideoEncoder {
public:
    VideoEncoder(const QString& path, const SH264HWParam& param);
    ~VideoEncoder();

    /// True when the picture was written, or skipped as the first; false when the writer has failed.
    bool encodeFrame(const I420Picture& picture, std::int64_t time);
    void DiscardFirst() { bDiscardFirst_ = true; }
    /// Writes the rest and the movie's index, and closes the file.
    void finish();
    bool hasFailed() const { return failed_; }
    const QString& path() const { return path_; }

private:
    bool start();

    const QString path_;
    const SH264HWParam param_;
    ffmpeg::CodecContextPtr codec_;
    std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> output_{nullptr, nullptr};
    ffmpeg::FramePtr pixels_;
    ffmpeg::PacketPtr packet_ = ffmpeg::makePacket();
    bool bIsFirst_ = true;
    bool bDiscardFirst_ = false;
    bool failed_ = false;
    bool finished_ = false;
};

/// Runs the writers and follows the data file as it grows: the NAL units of its media data box are grouped into
/// access units and handed on. Every file lives in a folder of its own, removed at shutdown. Data files are
/// changed every `fileLimit` bytes, in a ring of five names.
class AVEncoder {
public:
    using OutputBlock = std::function<void(const std::vector<std::vector<std::uint8_t>>& units)>;
    using ParamsBlock = std::function<void(const std::vector<std::uint8_t>& avcC)>;

    static constexpr std::int64_t kFileLimit = 52428800;

    explicit AVEncoder(const SH264HWParam& param, std::int64_t fileLimit = kFileLimit);
    ~AVEncoder();

    void encodeWithBlock(OutputBlock output, ParamsBlock params);
    /// False when the folder or a writer cannot be made.
    bool encodeFrame(const I420Picture& picture, std::int64_t time);
    void shutdown();

    QString folder() const { return folder_.path(); }

private:
    void readThread(std::stop_token stop);
    bool onFileUpdate();
    void readAndDeliver(std::int64_t budget);
    void onNALU(std::vector<std::uint8_t> unit);
    void swapFiles();
    QString dataPath(int index) const;
    void poke();

    const SH264HWParam param_;
    const std::int64_t fileLimit_;
    QTemporaryDir folder_;
    QString ParamM4Title;
    QString DataM4Title;

    std::mutex mutex_;
    std::unique_ptr<VideoEncoder> headerWriter_;
    std::unique_ptr<VideoEncoder> writer_;
    bool needParams_ = false;
    int currentFile_ = 1;
    OutputBlock outputBlock_;
    ParamsBlock paramsBlock_;

    // The reader's: it follows `readPath_` until told to move on to `nextPath_`.
    std::mutex readMutex_;
    QString readPath_;
    QString nextPath_;
    bool following_ = false;
    std::FILE* inputFile_ = nullptr;
    std::int64_t position_ = 0;
    bool foundMDAT_ = false;
    std::int64_t posMDAT_ = 0;
    std::int64_t bytesToNextAtom_ = 0;
    int lengthSize_ = 4;
    int prev_nal_idc_ = 0;
    int prev_nal_type_ = 0;
    std::vector<std::vector<std::uint8_t>> pendingNALU_;
    int inotify_ = -1;
    int watch_ = -1;
    int wake_ = -1;
    std::jthread reader_;
};

/// The movie writer's encoder for old systems, behind the kit's encoder interface.
class CH264HWEncEx : public IHWH264Encoder {
public:
    explicit CH264HWEncEx(std::int64_t fileLimit = AVEncoder::kFileLimit) : fileLimit_(fileLimit) {}
    ~CH264HWEncEx() override;

    int Open(const SH264HWParam* param) override;
    void Close() override;
    int Encode(const I420Picture& picture, std::int64_t timestamp, int* ready) override;
    int Prime() override;

    /// For tests: where the movie files are written.
    QString folder() const;

private:
    void onParams(const std::vector<std::uint8_t>& avcC);
    void onOutput(const std::vector<std::vector<std::uint8_t>>& units);

    const std::int64_t fileLimit_;
    std::unique_ptr<AVEncoder> encoder_;
    std::atomic<bool> known_ = false;
};
