/*
 * Encodes H.264 by writing pictures into growing QuickTime files and reading the NAL units back
 * from them on a second thread. Pictures go from CH264HWEncEx through AVEncoder to a VideoEncoder,
 * which muxes them to disk; the reader thread wakes on file changes, groups units into access
 * units and hands them back for the packet ring. Parameter sets come from a separate one-picture
 * file, finished first because its index exists only then, and the reader follows the data file
 * only after that. In AVEncoder mutex_ guards the writers and readMutex_ the reading state; where
 * both are held, mutex_ is taken first.
 */
#include "media_kit/codec/CH264HWEncEx.h"

#include "media_kit/codec/CH264HWEnc.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <libyuv.h>

#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/// No NAL unit of a picture this size comes near it; a longer length means the file is not what it seems.
constexpr std::int64_t kLongestUnit = 16 << 20;

// Puts the most significant byte first: 00 00 01 02 gives 258. With more than 8 bytes the leading
// ones would be shifted out.
std::uint64_t bigEndian(const std::uint8_t* bytes, int count) {
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
}

// Checked before a copy, which reads a full row from each plane. Chroma width rounds up, so a
// width of 5 needs chroma strides of at least 3; a negative stride is refused too.
bool planesFit(const I420Picture& picture, int width) {
    const int chroma = (width + 1) / 2;
    return picture.planes[0] && picture.planes[1] && picture.planes[2] && picture.strides[0] >= width &&
           picture.strides[1] >= chroma && picture.strides[2] >= chroma;
}

} // namespace

// ---- Boxes ----

std::unique_ptr<MP4Atom> MP4Atom::atomAt(std::int64_t offset, std::int64_t size, std::uint32_t type, std::FILE* file) {
    // A failed ftello() gives -1 as the size and so ends here as null.
    if (!file || offset < 0 || size < 0)
        return nullptr;
    return std::unique_ptr<MP4Atom>(new MP4Atom(file, offset, size, type));
}

// The request is cut to the payload: with a length of 100, asking for 8 bytes at 96 gives 4.
// Callers must check the size they get back.
std::vector<std::uint8_t> MP4Atom::readAt(std::int64_t offset, std::int64_t size) const {
    if (offset < 0 || size <= 0 || offset >= length_)
        return {};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min(size, length_ - offset)));
    if (fseeko(file_, offset_ + offset, SEEK_SET) != 0)
        return {};
    // A short read shrinks the result, so its size tells how much was really read.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file_));
    return bytes;
}

// Reads the header at the cursor and moves the cursor past the box only on success. After a
// malformed or cut-off box, further calls return null at the same place, which ends a caller's
// loop.
std::unique_ptr<MP4Atom> MP4Atom::nextChild() {
    if (nextChild_ + 8 > length_)
        return nullptr;
    const std::vector<std::uint8_t> header = readAt(nextChild_, 8);
    if (header.size() < 8)
        return nullptr;
    auto size = static_cast<std::int64_t>(bigEndian(header.data(), 4));
    const auto type = static_cast<std::uint32_t>(bigEndian(header.data() + 4, 4));
    std::int64_t headerSize = 8;
    // A size of 1 means that the real size follows as 64 bits, which makes the header 16 bytes
    // long; a size of 0 means that the box runs to the end of its parent.
    if (size == 1) {
        const std::vector<std::uint8_t> large = readAt(nextChild_ + 8, 8);
        if (large.size() < 8)
            return nullptr;
        size = static_cast<std::int64_t>(bigEndian(large.data(), 8));
        headerSize = 16;
    } else if (size == 0) {
        size = length_ - nextChild_;
    }
    // A uuid box carries a 16-byte extended type before its payload.
    if (type == fourCC("uuid"))
        headerSize += 16;
    // The size counts the header, so a smaller one is malformed. Refusing it also makes every
    // successful step move forward by at least 8 bytes.
    if (size < headerSize || nextChild_ + size > length_)
        return nullptr;
    auto child = atomAt(offset_ + nextChild_ + headerSize, size - headerSize, type, file_);
    nextChild_ += size;
    return child;
}

// Resets the cursor that nextChild() uses, so children can be looked up in any order. Afterwards
// the cursor stands behind the match.
std::unique_ptr<MP4Atom> MP4Atom::childOfType(std::uint32_t type, std::int64_t startAt) {
    setChildOffset(startAt);
    while (auto child = nextChild())
        if (child->type() == type)
            return child;
    return nullptr;
}

// Descends moov, trak, mdia, minf, stbl, stsd, avc1 to avcC. The muxer writes moov with the
// trailer, so the file must have been finished first.
std::optional<std::vector<std::uint8_t>> readAvcC(const QString& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(QFile::encodeName(path).constData(), "rb"),
                                                         &std::fclose);
    if (!file || fseeko(file.get(), 0, SEEK_END) != 0)
        return std::nullopt;
    // The whole file is treated as the payload of one outer box; its type is only a label and is
    // not compared with anything.
    auto root = MP4Atom::atomAt(0, ftello(file.get()), fourCC("file"), file.get());
    auto movie = root ? root->childOfType(fourCC("moov"), 0) : nullptr;
    if (!movie)
        return std::nullopt;
    movie->setChildOffset(0);
    while (auto track = movie->nextChild()) {
        if (track->type() != fourCC("trak"))
            continue;
        const auto header = track->childOfType(fourCC("tkhd"), 0);
        const std::vector<std::uint8_t> flags = header ? header->readAt(0, 4) : std::vector<std::uint8_t>();
        // The payload of tkhd starts with a version byte and three flag bytes; the lowest flag bit
        // marks an enabled track.
        if (flags.size() < 4 || !(flags[3] & 1))
            continue;
        auto box = track->childOfType(fourCC("mdia"), 0);
        box = box ? box->childOfType(fourCC("minf"), 0) : nullptr;
        box = box ? box->childOfType(fourCC("stbl"), 0) : nullptr;
        box = box ? box->childOfType(fourCC("stsd"), 0) : nullptr;
        // Child boxes do not start at 0 here: stsd has 8 bytes of version, flags and entry count
        // first, and a video sample entry such as avc1 has 78 bytes of fixed fields.
        box = box ? box->childOfType(fourCC("avc1"), 8) : nullptr;
        box = box ? box->childOfType(fourCC("avcC"), 78) : nullptr;
        // The first enabled track decides; no later track is tried when this one has no avcC.
        if (!box)
            return std::nullopt;
        std::vector<std::uint8_t> record = box->readAt(0, box->length());
        // The minimum lets the caller read the length-size byte at index 4 without a check of its
        // own.
        if (record.size() < 7)
            return std::nullopt;
        return record;
    }
    return std::nullopt;
}

// Counts n leading zero bits, skips the 1, reads n more bits and returns 2^n - 1 plus their value.
// Bits 00101 give n = 2 and a rest of 1, so 3 + 1 = 4; a first bit of 1 gives 0, the start of a
// picture.
unsigned firstMbInSlice(std::span<const std::uint8_t> unit) {
    std::size_t index = 1;
    int zeros = 0;
    int bitsLeft = 0;
    std::uint8_t byte = 0;
    const auto nextBit = [&]() -> unsigned {
        if (bitsLeft == 0) {
            // A 3 after two zero bytes was put in by the encoder and is not data: 00 00 03 01 is
            // read as 00 00 01.
            if (index < unit.size() && zeros >= 2 && unit[index] == 3) {
                ++index;
                zeros = 0;
            }
            byte = index < unit.size() ? unit[index++] : 0;
            zeros = byte == 0 ? zeros + 1 : 0;
            bitsLeft = 8;
        }
        --bitsLeft;
        return (byte >> bitsLeft) & 1;
    };
    int leadingZeros = 0;
    // The limit ends the loop where only zeros follow. A unit cut off after its header byte gives
    // 2147483647, so it does not pass for a picture's first slice.
    while (nextBit() == 0 && leadingZeros < 31)
        ++leadingZeros;
    std::uint64_t value = 0;
    for (int i = 0; i < leadingZeros; ++i)
        value = value << 1 | nextBit();
    return static_cast<unsigned>((std::uint64_t{1} << leadingZeros) - 1 + value);
}

// ---- One writer ----

VideoEncoder::VideoEncoder(const QString& path, const SH264HWParam& param) : path_(path), param_(param) {
    // Clears a leftover under this name. The new file appears only when start() runs, at the first
    // picture.
    QFile::remove(path);
}

VideoEncoder::~VideoEncoder() {
    finish();
}

bool VideoEncoder::start() {
    // With a global header the parameter sets go into the movie's avcC record and not into the
    // stream, which is why onOutput() has to put them back in front of key frames.
    codec_ = openHardwareStandIn(param_, true);
    if (!codec_)
        return false;

    AVFormatContext* raw = nullptr;
    const QByteArray path = QFile::encodeName(path_);
    if (avformat_alloc_output_context2(&raw, nullptr, "mov", path.constData()) < 0 || !raw)
        return false;
    // avformat_free_context() does not close the file, so the deleter closes it first.
    output_ = {raw, [](AVFormatContext* context) {
                   if (context->pb)
                       avio_closep(&context->pb);
                   avformat_free_context(context);
               }};
    AVStream* stream = avformat_new_stream(raw, nullptr);
    if (!stream || avcodec_parameters_from_context(stream->codecpar, codec_.get()) < 0)
        return false;
    // Only a wish: avformat_write_header() may choose another time base, so packets are rescaled
    // to the value the stream holds afterwards.
    stream->time_base = codec_->time_base;
    // Every packet reaches the file at once, for the reader that follows it.
    raw->flush_packets = 1;
    if (avio_open(&raw->pb, path.constData(), AVIO_FLAG_WRITE) < 0 || avformat_write_header(raw, nullptr) < 0)
        return false;
    pixels_ = ffmpeg::makeFrame();
    pixels_->format = AV_PIX_FMT_YUV420P;
    pixels_->width = param_.iWidth;
    pixels_->height = param_.iHeight;
    return av_frame_get_buffer(pixels_.get(), 32) >= 0;
}

// Opens the file on the first call. A failure to open, encode or write is final for this writer,
// while a picture with bad planes is refused and the next one may still succeed.
bool VideoEncoder::encodeFrame(const I420Picture& picture, std::int64_t time) {
    if (failed_ || finished_)
        return false;
    if (!output_ && !start()) {
        failed_ = true;
        return false;
    }
    // The skipped picture has already made start() run, so the file exists with its header but
    // holds no picture.
    if (bIsFirst_) {
        bIsFirst_ = false;
        if (bDiscardFirst_)
            return true;
    }
    // The encoder may still hold the last picture's buffer; making the frame writable gives it a
    // fresh one in that case, so the copy does not change a picture in use.
    if (!planesFit(picture, param_.iWidth) || av_frame_make_writable(pixels_.get()) < 0)
        return false;
    libyuv::I420Copy(picture.planes[0], picture.strides[0], picture.planes[1], picture.strides[1], picture.planes[2],
                     picture.strides[2], pixels_->data[0], pixels_->linesize[0], pixels_->data[1], pixels_->linesize[1],
                     pixels_->data[2], pixels_->linesize[2], param_.iWidth, param_.iHeight);
    pixels_->pts = time;
    if (avcodec_send_frame(codec_.get(), pixels_.get()) < 0) {
        failed_ = true;
        return false;
    }
    AVStream* stream = output_->streams[0];
    // One picture in may give no packet or several, so the encoder is emptied until it has nothing
    // more to give.
    while (avcodec_receive_packet(codec_.get(), packet_.get()) >= 0) {
        av_packet_rescale_ts(packet_.get(), codec_->time_base, stream->time_base);
        packet_->stream_index = 0;
        const int written = av_write_frame(output_.get(), packet_.get());
        av_packet_unref(packet_.get());
        if (written < 0) {
            failed_ = true;
            return false;
        }
    }
    return true;
}

// Runs once, however often shutdown, a file change or the destructor calls it; afterwards
// encodeFrame() refuses pictures.
void VideoEncoder::finish() {
    if (finished_)
        return;
    finished_ = true;
    if (!output_)
        return;
    // A null frame tells the encoder that no more input comes, so it gives out what it still
    // holds.
    if (!failed_ && avcodec_send_frame(codec_.get(), nullptr) >= 0) {
        AVStream* stream = output_->streams[0];
        while (avcodec_receive_packet(codec_.get(), packet_.get()) >= 0) {
            av_packet_rescale_ts(packet_.get(), codec_->time_base, stream->time_base);
            av_write_frame(output_.get(), packet_.get());
            av_packet_unref(packet_.get());
        }
    }
    // Writes the index that readAvcC() needs and fills in the final size of the media data box
    // that swapFiles() reads.
    av_write_trailer(output_.get());
    output_.reset();
    codec_.reset();
}

// ---- Writers and the reader that follows them ----

AVEncoder::AVEncoder(const SH264HWParam& param, std::int64_t fileLimit)
    : param_(param), fileLimit_(fileLimit), folder_(QDir::tempPath() + "/chengyutai-movie-XXXXXX") {
    const QString stamp = QDateTime::currentDateTime().toString("HH-mm-ss");
    ParamM4Title = QStringLiteral("tavenc_para_%1").arg(stamp);
    DataM4Title = QStringLiteral("tavenc_data_%1").arg(stamp);
    // Without a folder there is no writer and no thread: encodeFrame() returns false and
    // shutdown() finds nothing to join.
    if (!folder_.isValid())
        return;
    headerWriter_ = std::make_unique<VideoEncoder>(folder_.filePath(ParamM4Title + ".mp4"), param_);
    currentFile_ = 1;
    writer_ = std::make_unique<VideoEncoder>(dataPath(currentFile_), param_);
    // The first picture serves only the header file, so it must not come out of the data file as
    // an access unit.
    writer_->DiscardFirst();
    // Both descriptors are non-blocking, so the reader can empty them without getting stuck; they
    // are made before the thread that polls them.
    inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    reader_ = std::jthread([this](std::stop_token stop) { readThread(stop); });
}

AVEncoder::~AVEncoder() {
    // The reader must have been joined before its descriptors are closed.
    shutdown();
    if (inotify_ >= 0)
        ::close(inotify_);
    if (wake_ >= 0)
        ::close(wake_);
}

QString AVEncoder::dataPath(int index) const {
    return folder_.filePath(QStringLiteral("%1_%2.mp4").arg(DataM4Title).arg(index));
}

void AVEncoder::encodeWithBlock(OutputBlock output, ParamsBlock params) {
    std::lock_guard lock(mutex_);
    outputBlock_ = std::move(output);
    paramsBlock_ = std::move(params);
    // Makes the next picture go to the header file as well. Until that has happened, the data file
    // is not changed.
    needParams_ = true;
    std::lock_guard reading(readMutex_);
    pendingNALU_.clear();
}

// Wakes the reader where no file event would: before a watch exists, when the next file is ready,
// and at shutdown. Several pokes may merge into one wake-up.
void AVEncoder::poke() {
    const std::uint64_t one = 1;
    if (wake_ >= 0) [[maybe_unused]]
        const auto written = ::write(wake_, &one, sizeof one);
}

bool AVEncoder::encodeFrame(const I420Picture& picture, std::int64_t time) {
    std::lock_guard lock(mutex_);
    if (!writer_)
        return false;
    // A full data file, or a writer that failed, makes way for the next file of the ring once the reader has
    // moved on from the last change.
    const bool full = QFileInfo(writer_->path()).size() > fileLimit_;
    bool idle;
    {
        std::lock_guard reading(readMutex_);
        idle = nextPath_.isEmpty() && !needParams_;
    }
    bool taken;
    // The limit is soft: while the reader still has a change to make, the current file goes on
    // growing beyond it.
    if ((full || writer_->hasFailed()) && idle) {
        // Counts 1 to 5 and round again: 1 % 5 + 1 = 2, and 5 % 5 + 1 = 1.
        currentFile_ = currentFile_ % 5 + 1;
        auto previous = std::move(writer_);
        writer_ = std::make_unique<VideoEncoder>(dataPath(currentFile_), param_);
        // Finished before nextPath_ is set, because swapFiles() relies on the old file's final box
        // size.
        previous->finish();
        // The new file exists once it has its first picture; only then does the reader move over.
        taken = writer_->encodeFrame(picture, time);
        {
            std::lock_guard reading(readMutex_);
            nextPath_ = writer_->path();
        }
        poke();
    } else {
        taken = writer_->encodeFrame(picture, time);
    }

    if (needParams_ && headerWriter_) {
        needParams_ = false;
        // The header file holds just this picture; its index gives the parameter sets.
        if (headerWriter_->encodeFrame(picture, time)) {
            headerWriter_->finish();
            if (const auto avcC = readAvcC(headerWriter_->path())) {
                {
                    std::lock_guard reading(readMutex_);
                    // The low two bits hold the size of the length prefix minus one: 3 means
                    // 4-byte prefixes.
                    lengthSize_ = ((*avcC)[4] & 3) + 1;
                    readPath_ = writer_->path();
                    following_ = true;
                }
                // Runs with mutex_ held. At the first picture the data file has no units yet, as
                // its writer skipped that picture, so the parameter sets are stored before an
                // access unit can need them.
                if (paramsBlock_)
                    paramsBlock_(*avcC);
                poke();
            }
            headerWriter_.reset();
        }
    }
    // Speaks for the data writer alone; what became of the header file shows only through
    // paramsBlock_.
    return taken;
}

// May run twice, as Close() and the destructor both lead here. The reader does not start another
// read once it sees the stop request, so units it has not reached are not delivered.
void AVEncoder::shutdown() {
    {
        std::lock_guard lock(mutex_);
        headerWriter_.reset();
        if (writer_)
            writer_->finish();
    }
    reader_.request_stop();
    // The reader polls without a timeout and would not notice the stop request by itself.
    poke();
    if (reader_.joinable())
        reader_.join();
    std::lock_guard reading(readMutex_);
    if (inputFile_)
        std::fclose(inputFile_);
    inputFile_ = nullptr;
}

void AVEncoder::readThread(std::stop_token stop) {
    while (!stop.stop_requested()) {
        // poll() skips a negative descriptor, so the loop still works with only one of the two.
        pollfd fds[] = {{inotify_, POLLIN, 0}, {wake_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            return;
        char events[4096];
        // The events are only drained, as otherwise poll() would return at once. What is new
        // follows from the file's size, so merged events do no harm.
        while (inotify_ >= 0 && ::read(inotify_, events, sizeof events) > 0) {
        }
        std::uint64_t count = 0;
        [[maybe_unused]] const auto drained = ::read(wake_, &count, sizeof count);
        if (stop.stop_requested())
            return;
        std::lock_guard reading(readMutex_);
        if (!following_)
            continue;
        if (!inputFile_) {
            inputFile_ = std::fopen(QFile::encodeName(readPath_).constData(), "rb");
            // following_ stays set, so the next wake-up tries to open the file again.
            if (!inputFile_)
                continue;
            // Watched before the size is taken below, so that a write in between is either counted
            // there or raises an event.
            watch_ = inotify_add_watch(inotify_, QFile::encodeName(readPath_).constData(), IN_MODIFY);
            position_ = 0;
        }
        onFileUpdate();
        if (!nextPath_.isEmpty())
            swapFiles();
    }
}

// Needs readMutex_ held and an open file. Steps over top-level boxes until the media data box,
// keeping its place between calls: with 16 bytes of a 20-byte box present, position_ becomes 16
// and bytesToNextAtom_ 4.
bool AVEncoder::onFileUpdate() {
    struct stat status {};
    if (fstat(fileno(inputFile_), &status) != 0)
        return false;
    std::int64_t n = status.st_size - position_;
    const auto read = [this](std::int64_t at, std::uint8_t* into, std::size_t size) {
        return fseeko(inputFile_, at, SEEK_SET) == 0 && std::fread(into, 1, size, inputFile_) == size;
    };
    while (!foundMDAT_ && n > 8) {
        if (bytesToNextAtom_ == 0) {
            std::uint8_t header[8];
            if (!read(position_, header, sizeof header))
                return false;
            position_ += 8;
            n -= 8;
            const auto size = static_cast<std::int64_t>(bigEndian(header, 4));
            if (bigEndian(header + 4, 4) == fourCC("mdat")) {
                foundMDAT_ = true;
                // Points at the box's size field, which is final only after the trailer;
                // swapFiles() comes back to read it.
                posMDAT_ = position_ - 8;
                break;
            }
            bytesToNextAtom_ = std::max<std::int64_t>(size - 8, 0);
        }
        const std::int64_t skip = std::min(n, bytesToNextAtom_);
        position_ += skip;
        n -= skip;
        bytesToNextAtom_ -= skip;
    }
    if (foundMDAT_)
        readAndDeliver(n);
    return true;
}

// The budget is the number of bytes that may be read from position_ on. With 4-byte prefixes, a
// budget of 100 and a unit of 90 leave 6; if the next prefix then says 16, the loop stops with
// position_ still at that prefix.
void AVEncoder::readAndDeliver(std::int64_t budget) {
    std::uint8_t prefix[4];
    while (budget > lengthSize_) {
        if (fseeko(inputFile_, position_, SEEK_SET) != 0 ||
            std::fread(prefix, 1, static_cast<std::size_t>(lengthSize_), inputFile_) !=
                static_cast<std::size_t>(lengthSize_))
            return;
        const auto length = static_cast<std::int64_t>(bigEndian(prefix, lengthSize_));
        if (length > kLongestUnit) {
            // Not a length: stop following this file rather than read garbage as pictures.
            following_ = false;
            return;
        }
        // A unit not yet written whole is read again on a later update.
        if (length > budget - lengthSize_)
            return;
        std::vector<std::uint8_t> unit(static_cast<std::size_t>(length));
        if (length > 0 && std::fread(unit.data(), 1, unit.size(), inputFile_) != unit.size())
            return;
        position_ += lengthSize_ + length;
        budget -= lengthSize_ + length;
        // Empty units are dropped because onNALU() and onOutput() read the first byte of each
        // unit.
        if (!unit.empty())
            onNALU(std::move(unit));
    }
}

// Collects units until one arrives that starts a new picture, so an access unit is handed on only
// when the next one begins. For types 6, 5, 1 the 5 joins the 6, and the 1, with first macroblock
// 0, sends both out.
void AVEncoder::onNALU(std::vector<std::uint8_t> unit) {
    const int type = unit[0] & 0x1F;
    const int ref = unit[0] & 0x60;
    // Only a slice can end a picture's units. After a leading unit such as SEI, type 6, the next
    // one belongs to the same picture.
    if (!pendingNALU_.empty() && prev_nal_type_ <= 5) {
        const bool slice = type >= 1 && type <= 5;
        // The reference bits stay unshifted, as only zero against non-zero matters. Further slices
        // of the same picture have a first macroblock above 0 and so do not begin a new one.
        const bool begins = type > 5 || (ref != prev_nal_idc_ && (ref == 0 || prev_nal_idc_ == 0)) ||
                            (type == 5 && prev_nal_type_ != 5) || (slice && firstMbInSlice(unit) == 0);
        if (begins) {
            // Set before the reader starts to follow, and never changed while it does.
            if (outputBlock_)
                outputBlock_(pendingNALU_);
            pendingNALU_.clear();
        }
    }
    prev_nal_type_ = type;
    prev_nal_idc_ = ref;
    pendingNALU_.push_back(std::move(unit));
}

// Called with readMutex_ held. pendingNALU_ is kept across the change: the old file's last picture
// goes out when the new file's first unit arrives.
void AVEncoder::swapFiles() {
    // The old file is finished: read its media data box to the end, then follow the new one.
    std::uint8_t size[4];
    if (foundMDAT_ && fseeko(inputFile_, posMDAT_, SEEK_SET) == 0 && std::fread(size, 1, 4, inputFile_) == 4) {
        // With the box at 28 and a size of 1000 the end is 1028; from position 900 that leaves a
        // budget of 128, which keeps this last read out of the index behind the box.
        const std::int64_t end = posMDAT_ + static_cast<std::int64_t>(bigEndian(size, 4));
        if (end > position_)
            readAndDeliver(end - position_);
    }
    std::fclose(inputFile_);
    inputFile_ = nullptr;
    if (watch_ >= 0)
        inotify_rm_watch(inotify_, watch_);
    watch_ = -1;
    // Frees the disk space and the name, which the ring uses again four changes later.
    QFile::remove(readPath_);
    foundMDAT_ = false;
    bytesToNextAtom_ = 0;
    position_ = 0;
    readPath_ = nextPath_;
    // An empty nextPath_ is the sign that lets encodeFrame() change files again.
    nextPath_.clear();
    inputFile_ = std::fopen(QFile::encodeName(readPath_).constData(), "rb");
    if (!inputFile_)
        return;
    watch_ = inotify_add_watch(inotify_, QFile::encodeName(readPath_).constData(), IN_MODIFY);
    // The first picture was written before this watch existed, so no event would announce it.
    onFileUpdate();
}

// ---- The encoder interface ----

CH264HWEncEx::~CH264HWEncEx() {
    // Stops the reader while this object is still whole, since the blocks given to AVEncoder hold
    // a pointer to it.
    Close();
}

QString CH264HWEncEx::folder() const {
    return encoder_ ? encoder_->folder() : QString();
}

int CH264HWEncEx::Open(const SH264HWParam* param) {
    if (IHWH264Encoder::Open(param) != 0)
        return -1;
    encoder_ = std::make_unique<AVEncoder>(param_, fileLimit_);
    encoder_->encodeWithBlock([this](const auto& units) { onOutput(units); },
                              [this](const std::vector<std::uint8_t>& avcC) { onParams(avcC); });
    if (Prime() != 0)
        return -1;
    // onParams() runs inside Prime(), so known_ is normally set already. Otherwise this waits 251
    // times 20 ms, about 5 seconds, before giving up.
    for (int check = 0; check < 251 && !known_; ++check)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return known_ ? 0 : -1;
}

void CH264HWEncEx::Close() {
    // The reader has to stop before sps_ and pps_ are cleared, because onOutput() reads them on
    // its thread.
    if (encoder_)
        encoder_->shutdown();
    encoder_.reset();
    sps_.clear();
    pps_.clear();
    known_ = false;
    IHWH264Encoder::Close();
}

// As the first picture after Open(), the blank one yields the parameter sets through the header
// file and is skipped by the data file.
int CH264HWEncEx::Prime() {
    if (!encoder_)
        return -1;
    std::vector<std::uint8_t> blank;
    return encoder_->encodeFrame(blankPicture(blank), 0) ? 0 : -1;
}

int CH264HWEncEx::Encode(const I420Picture& picture, std::int64_t timestamp, int* ready) {
    if (!encoder_ || !planesFit(picture, param_.iWidth))
        return -1;
    // A picture the writer does not take leaves no time stamp behind, so later ones keep their own.
    if (encoder_->encodeFrame(picture, frameCount_)) {
        std::lock_guard lock(mutex_);
        timestamps_.push_back(timestamp);
    }
    // Counts pictures the writer did not take as well, which leaves a gap in the encoder's time
    // but keeps it rising.
    ++frameCount_;
    std::lock_guard lock(mutex_);
    *ready = readySize();
    return 0;
}

// Takes the first SPS and the first PPS. With one SPS of 25 bytes, its length is at 6, its data at
// 8 and the PPS count at 33; the PPS length is then at 34 and its data at 36. A length beyond the
// record leaves known_ false.
void CH264HWEncEx::onParams(const std::vector<std::uint8_t>& avcC) {
    if (known_ || avcC.size() < 8)
        return;
    std::size_t at = 6;
    const int spsCount = avcC[5] & 0x1F;
    std::vector<std::uint8_t> sps, pps;
    for (int i = 0; i < spsCount && at + 2 <= avcC.size(); ++i) {
        const std::size_t length = bigEndian(&avcC[at], 2);
        if (at + 2 + length > avcC.size())
            return;
        if (sps.empty())
            sps = withStartCode({&avcC[at + 2], length});
        at += 2 + length;
    }
    if (at < avcC.size() && avcC[at] != 0) {
        ++at;
        if (at + 2 <= avcC.size()) {
            const std::size_t length = bigEndian(&avcC[at], 2);
            if (at + 2 + length <= avcC.size())
                pps = withStartCode({&avcC[at + 2], length});
        }
    }
    if (sps.empty() || pps.empty())
        return;
    sps_ = std::move(sps);
    pps_ = std::move(pps);
    // Set last, so whoever sees known_ true also finds both parameter sets in place.
    known_ = true;
}

// Runs on the reader thread and builds one ring node per access unit, replacing the length
// prefixes with start codes.
void CH264HWEncEx::onOutput(const std::vector<std::vector<std::uint8_t>>& units) {
    std::lock_guard lock(mutex_);
    if (released_)
        return;
    SPacktBufNode* node = writeNode();
    node->bKeyFrame = false;
    node->iDataSize = 0;
    for (const std::vector<std::uint8_t>& unit : units) {
        // The parameter sets go in once, before the first IDR slice, even when the picture has
        // several. They already carry start codes.
        if ((unit[0] & 0x1F) == 5 && !node->bKeyFrame) {
            node->append(sps_);
            node->append(pps_);
            node->bKeyFrame = true;
        }
        node->append(kStartCode);
        node->append(unit);
    }
    // Still under mutex_, so Encode() does not count a node that is half written.
    node->bFilled = true;
    advanceWriteNode();
}
