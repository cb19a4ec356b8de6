/*
 * Feeds drawn pictures to the H.264 encoders and decodes what comes out, so that a broken stream
 * shows up as a decoding error. The decoding tests build a Decoder from the encoder's header, then
 * follow each send with receives until no packet is ready, because output lags behind input. A
 * picture's pts is its index, so loss or reordering shows as a gap in the stamps. The last two
 * tests need no encoder and give hand-made bytes to the box walk and the slice reader.
 */
#include "media_kit/codec/CH264HWEncEx.h"
#include "media_kit/codec/H264Encoder.h"
#include "tests/support/Waiting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <gmock/gmock.h>

#include <optional>

namespace {

constexpr int kWidth = 368;
constexpr int kHeight = 640;

/// A picture with a bar that moves, so that every picture differs from the last.
ffmpeg::FramePtr picture(int index) {
    ffmpeg::FramePtr frame = ffmpeg::makeFrame();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = kWidth;
    frame->height = kHeight;
    av_frame_get_buffer(frame.get(), 32);
    // The bar is 39 pixels wide and moves 6 to the right per picture, wrapping at the width: index
    // 62 puts its centre at 372 % 368 = 4. The gradient behind it ends at (367 + 639) / 8 = 125,
    // well below 235. Rows are padded to the alignment of 32, so pixels are addressed through
    // linesize.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            frame->data[0][y * frame->linesize[0] + x] =
                static_cast<std::uint8_t>(std::abs(x - index * 6 % kWidth) < 20 ? 235 : (x + y) / 8);
    for (int plane = 1; plane < 3; ++plane)
        for (int y = 0; y < kHeight / 2; ++y)
            std::memset(frame->data[plane] + y * frame->linesize[plane], 128, kWidth / 2);
    frame->pts = index;
    return frame;
}

/// Decodes Annex-B access units with FFmpeg's decoder; the pictures it made, or -1 on an error.
class Decoder {
public:
    explicit Decoder(const std::vector<std::uint8_t>& header) {
        const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
        context_.reset(avcodec_alloc_context3(codec));
        // The context frees extradata itself, so it must come from FFmpeg's allocator. The zeroed
        // padding is needed because the bitstream reader may read past the header's end.
        context_->extradata = static_cast<std::uint8_t*>(av_mallocz(header.size() + AV_INPUT_BUFFER_PADDING_SIZE));
        std::memcpy(context_->extradata, header.data(), header.size());
        context_->extradata_size = static_cast<int>(header.size());
        // Makes the decoder report damage instead of concealing it, which would let a bad stream
        // pass.
        context_->err_recognition = AV_EF_EXPLODE;
        // Frame threading would delay pictures and report an error later than the packet that
        // caused it.
        context_->thread_count = 1;
        avcodec_open2(context_.get(), codec, nullptr);
    }

    // True means that the decoder has handed out all it can for now, even if that is no picture. A
    // null packet starts the flush: the loop then ends on AVERROR_EOF, and the decoder takes no
    // further packets.
    bool decode(const AVPacket* packet) {
        if (avcodec_send_packet(context_.get(), packet) < 0)
            return false;
        while (true) {
            const int received = avcodec_receive_frame(context_.get(), frame_.get());
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
                return true;
            if (received < 0 || frame_->decode_error_flags)
                return false;
            ++pictures;
        }
    }

    int pictures = 0;

private:
    ffmpeg::CodecContextPtr context_;
    ffmpeg::FramePtr frame_ = ffmpeg::makeFrame();
};

const H264Settings kSettings{.width = kWidth, .height = kHeight, .fps = 25, .bitrate = 800000, .gop = 25};

} // namespace

class EachH264Encoder : public testing::TestWithParam<std::string_view> {};

TEST_P(EachH264Encoder, MakesDecodableAccessUnitsWithTheirPicturesStampsAndKeyFrames) {
    std::unique_ptr<H264Encoder> encoder = h264_encoders::create(GetParam());
    ASSERT_TRUE(encoder);
    ASSERT_EQ(encoder->open(kSettings), 0);
    const std::vector<std::uint8_t> header = encoder->header();
    ASSERT_THAT(annexBUnits(header), testing::SizeIs(2)) << "SPS and PPS";
    // The low five bits of a unit's first byte are its type: 0x67 & 0x1F is 7.
    EXPECT_EQ(annexBUnits(header)[0][0] & 0x1F, 7);
    EXPECT_EQ(annexBUnits(header)[1][0] & 0x1F, 8);

    Decoder decoder(header);
    ffmpeg::PacketPtr packet = ffmpeg::makePacket();
    std::vector<std::int64_t> stamps;
    int keys = 0;
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(encoder->send(*picture(i)), 0);
        while (encoder->receive(packet.get()) > 0) {
            stamps.push_back(packet->pts);
            keys += packet->flags & AV_PKT_FLAG_KEY ? 1 : 0;
            if (stamps.size() == 1) {
                EXPECT_TRUE(packet->flags & AV_PKT_FLAG_KEY) << "the stream begins with a key frame";
            }
            EXPECT_TRUE(decoder.decode(packet.get())) << "picture " << i;
            av_packet_unref(packet.get());
        }
    }
    // Brings out pictures the decoder still holds back; without it the count below could fall
    // short of the stamps.
    EXPECT_TRUE(decoder.decode(nullptr));
    EXPECT_GE(stamps.size(), 90u) << "at most a few pictures are still on their way";
    for (std::size_t i = 0; i < stamps.size(); ++i)
        EXPECT_EQ(stamps[i], static_cast<std::int64_t>(i)) << "first in, first out";
    // Keys are due at pictures 0, 25, 50 and 75, all among the first 90, so this tolerates one
    // fewer.
    EXPECT_GE(keys, 3) << "a key frame every 25 pictures";
    EXPECT_EQ(decoder.pictures, static_cast<int>(stamps.size()));

    // A picture whose rows are shorter than the width is refused, not read beyond its end.
    ffmpeg::FramePtr narrow = picture(0);
    narrow->linesize[0] = kWidth / 2;
    EXPECT_LT(encoder->send(*narrow), 0);
}

INSTANTIATE_TEST_SUITE_P(H264, EachH264Encoder,
                         testing::Values(h264_encoders::kSoftware, h264_encoders::kSession,
                                         h264_encoders::kMovieWriter),
                         [](const testing::TestParamInfo<std::string_view>& info) { return std::string(info.param); });

TEST(SessionEncoder, TakesAFrameByReferenceForTheSameStreamAndKeepsNoHoldOnIt) {
    // One encoder gets each picture's frame, which it may take by reference; the other only its planes, which it
    // copies. The frames also ask for key pictures now and then, which neither may take from them.
    std::unique_ptr<H264Encoder> byFrame = h264_encoders::create(h264_encoders::kSession);
    std::unique_ptr<H264Encoder> byPlanes = h264_encoders::create(h264_encoders::kSession);
    ASSERT_EQ(byFrame->open(kSettings), 0);
    ASSERT_EQ(byPlanes->open(kSettings), 0);
    ffmpeg::PacketPtr packet = ffmpeg::makePacket();
    const auto drain = [&](H264Encoder& encoder, std::vector<std::vector<std::uint8_t>>& units) {
        while (encoder.receive(packet.get()) > 0) {
            units.emplace_back(packet->data, packet->data + packet->size);
            av_packet_unref(packet.get());
        }
    };
    std::vector<std::vector<std::uint8_t>> fromFrames, fromPlanes;
    for (int i = 0; i < 40; ++i) {
        ffmpeg::FramePtr frame = picture(i);
        // Pictures 3, 10, 17 and so on ask for a key picture. Only byFrame sees the request, as
        // pict_type is not copied to planes below; if it obeyed, its units would differ.
        frame->pict_type = i % 7 == 3 ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
        ASSERT_EQ(byFrame->send(*frame), 0);
        // A count of 1 means that only this frame holds the buffer, so a reference taken by the
        // encoder must be gone when send() returns.
        EXPECT_EQ(av_buffer_get_ref_count(frame->buf[0]), 1) << "picture " << i << " is still held";
        drain(*byFrame, fromFrames);

        // Has no buf of its own: it borrows the planes of frame, which must outlive the send.
        ffmpeg::FramePtr planes = ffmpeg::makeFrame();
        planes->format = frame->format;
        planes->width = frame->width;
        planes->height = frame->height;
        planes->pts = frame->pts;
        for (int plane = 0; plane < 3; ++plane) {
            planes->data[plane] = frame->data[plane];
            planes->linesize[plane] = frame->linesize[plane];
        }
        ASSERT_EQ(byPlanes->send(*planes), 0);
        drain(*byPlanes, fromPlanes);
    }
    EXPECT_GE(fromFrames.size(), 35u);
    EXPECT_TRUE(fromFrames == fromPlanes) << "the same access units either way";
}

TEST(MovieWriterEncoder, ChangesDataFilesInARingInAFolderOfItsOwnAndLosesNoPicture) {
    QTemporaryDir unrelated(QDir::tempPath() + "/tavenc_data_elsewhere-XXXXXX");
    // Named like the encoder's own files, yet unique, so that another run of this test beside it leaves it alone.
    QTemporaryFile other(QDir::tempPath() + "/tavenc_para_someone_else-XXXXXX.mp4");
    ASSERT_TRUE(other.open());
    const QString otherPath = other.fileName(); // an unnamed file gets its name on disk here
    other.close();

    auto movie = std::make_unique<CH264HWEncEx>(60000);
    // Ownership moves to the codec, so raw is valid only until encoder.reset(); the folder's name
    // is copied before that.
    CH264HWEncEx* raw = movie.get();
    std::optional<HWH264Codec> encoder;
    encoder.emplace(std::move(movie));
    ASSERT_EQ(encoder->open(kSettings), 0);
    const QString folder = raw->folder();
    ASSERT_FALSE(folder.isEmpty());

    Decoder decoder(encoder->header());
    ffmpeg::PacketPtr packet = ffmpeg::makePacket();
    std::int64_t next = 0;
    // Gathers names over the whole run, since finished files vanish and a single listing would
    // miss them.
    QSet<QString> names;
    for (int i = 0; i < 400; ++i) {
        ASSERT_EQ(encoder->send(*picture(i)), 0);
        while (encoder->receive(packet.get()) > 0) {
            EXPECT_EQ(packet->pts, next++);
            EXPECT_TRUE(decoder.decode(packet.get())) << "picture " << i;
            av_packet_unref(packet.get());
        }
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            names.insert(name);
    }
    // The reader follows the files on a thread of its own; only the last picture waits for the one after it.
    EXPECT_TRUE(waitUntil([&] {
        while (encoder->receive(packet.get()) > 0) {
            EXPECT_EQ(packet->pts, next++);
            EXPECT_TRUE(decoder.decode(packet.get()));
            av_packet_unref(packet.get());
        }
        // At 399, pictures 0 to 398 have come out and only the last is waiting.
        return next == 399;
    })) << next;
    EXPECT_GE(names.size(), 6) << "the header and five data files: " << names.values().join(" ").toStdString();
    EXPECT_LE(QDir(folder).entryList(QDir::Files).size(), 3) << "a finished file is deleted once read";

    encoder.reset();
    EXPECT_FALSE(QDir(folder).exists()) << "the folder goes with the encoder";
    EXPECT_TRUE(QFile::exists(otherPath)) << "nobody else's files are touched";
    EXPECT_TRUE(QDir(unrelated.path()).exists());
}

TEST(MovieWriterEncoder, BoxWalkReadsLargeSizesBoxesToTheEndAndUuidHeaders) {
    QTemporaryDir folder;
    // Builds one box; form chooses how its size is written: 0 as a 32-bit number, 1 as the marker
    // 1 with a 64-bit size after the type, 2 as 0, meaning up to the end of the file. The size
    // includes the header: a uuid box with one byte of payload has 1 + 8 + 16 = 25.
    const auto box = [](const char(&type)[5], const QByteArray& payload, int form = 0) {
        QByteArray bytes;
        const auto be = [&bytes](quint64 value, int count) {
            for (int i = count - 1; i >= 0; --i)
                bytes.append(static_cast<char>(value >> (8 * i)));
        };
        const quint64 size = payload.size() + (form == 1 ? 16 : 8) + (QByteArray(type) == "uuid" ? 16 : 0);
        be(form == 1 ? 1 : form == 2 ? 0 : size, 4);
        bytes.append(type, 4);
        if (form == 1)
            be(size, 8);
        if (QByteArray(type) == "uuid")
            bytes.append(QByteArray(16, 'u'));
        return bytes + payload;
    };
    const QByteArray avcC = QByteArray::fromHex("0142c029ffe1000467424029010004"
                                                "68ce3c80");
    // Fixed fields come before the child boxes, 78 bytes here and 8 in stsd, and the walk has to
    // step over them.
    const QByteArray sampleEntry = QByteArray(78, '\0') + box("avcC", avcC);
    const QByteArray stsd = QByteArray::fromHex("0000000000000001") + box("avc1", sampleEntry);
    const QByteArray track = box("tkhd", QByteArray::fromHex("00000003") + QByteArray(80, '\0')) +
                             box("mdia", box("minf", box("stbl", box("stsd", stsd))));
    const QByteArray disabled = box("tkhd", QByteArray(84, '\0'));
    // The first trak holds only a header, so the walk must go on to the second to find the record.
    const QByteArray movie = box("uuid", "x") + box("trak", disabled) + box("trak", track, 1);
    QFile file(folder.filePath("boxes.mov"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // moov has the open-ended size, so it must come last.
    file.write(box("ftyp", "qt  ") + box("free", {}, 1) + box("moov", movie, 2));
    file.close();

    const auto record = readAvcC(file.fileName());
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(record->data()), static_cast<int>(record->size())), avcC);
}

// The first byte is the unit's header, and the number starts after it. In the long case, 24 zeros
// and a one call for 24 more bits: seven from 0x80, sixteen zeros and the top bit of the last
// 0x80. They make 1, hence 2^24 - 1 + 1.
TEST(MovieWriterEncoder, SliceStartIsReadPastEmulationPrevention) {
    // ue(v) "1" is the code 010: first_mb_in_slice 1. 0x88 begins "1": 0.
    EXPECT_EQ(firstMbInSlice(std::vector<std::uint8_t>{0x65, 0x88}), 0u);
    EXPECT_EQ(firstMbInSlice(std::vector<std::uint8_t>{0x41, 0x40}), 1u);
    // 24 leading zero bits, then a one: the 0x03 after two zero bytes is not part of the number.
    EXPECT_EQ(firstMbInSlice(std::vector<std::uint8_t>{0x41, 0x00, 0x00, 0x03, 0x00, 0x80, 0x00, 0x00, 0x80}),
              (1u << 24) - 1 + 1);
    // A truncated unit must give a large number, as 0 would pass for the first slice of a picture.
    EXPECT_GT(firstMbInSlice(std::vector<std::uint8_t>{0x41}), 1000u) << "past the end every bit is 0";
}
