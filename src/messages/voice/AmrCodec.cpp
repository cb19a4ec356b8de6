/*
 * Converts voice sound between 16-bit PCM and AMR-NB, as a stream or as whole files. Encoder
 * gathers pushed samples into frames of 160 and appends the encoded bytes to a buffer that take()
 * empties, so a caller can write output piece by piece and close with finish(). In the other
 * direction decode walks a storage file frame by frame, while wavHeader and readWav handle the WAV
 * side. The two converters at the end chain these steps with file reading and writing.
 */
#include "messages/voice/AmrCodec.h"

#include "platform/Files.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

extern "C" {
#include <opencore-amrnb/interf_dec.h>
#include <opencore-amrnb/interf_enc.h>
}

namespace amr {

namespace {

// sizeof counts the literal's closing NUL, so 7 - 1 leaves the 6 bytes stored in the file.
constexpr std::size_t kMagicBytes = sizeof(kMagic) - 1;
/// Payload bytes after the table-of-contents byte, by frame type (RFC 4867, 5.3).
constexpr std::array<int, 16> kPayloadBytes{12, 13, 15, 17, 19, 20, 26, 31, 5, 0, 0, 0, 0, 0, 0, 0};
// One table-of-contents byte plus the largest payload in the table, 31 bytes.
constexpr int kLargestFrame = 32;

struct EncoderDeleter {
    void operator()(void* state) const { Encoder_Interface_exit(state); }
};
struct DecoderDeleter {
    void operator()(void* state) const { Decoder_Interface_exit(state); }
};

} // namespace

struct Encoder::State {
    std::unique_ptr<void, EncoderDeleter> handle{Encoder_Interface_init(0)};
};

Encoder::Encoder() : state_(std::make_unique<State>()) {
    out_.append(kMagic, kMagicBytes);
    partial_.reserve(kFrameSamples);
}

Encoder::~Encoder() = default;

void Encoder::push(std::span<const std::int16_t> samples) {
    unsigned char frame[kLargestFrame];
    while (!samples.empty()) {
        // Between calls partial_ holds fewer than 160 samples, so this is at least 1. With 100
        // held and 400 pushed, the loop takes 60, 160 and 160, encodes three frames and keeps the
        // last 20.
        const std::size_t wanted = kFrameSamples - partial_.size();
        const std::size_t taken = std::min(wanted, samples.size());
        partial_.insert(partial_.end(), samples.begin(), samples.begin() + std::ptrdiff_t(taken));
        samples = samples.subspan(taken);
        if (partial_.size() < std::size_t(kFrameSamples))
            break;
        const int bytes = Encoder_Interface_Encode(state_->handle.get(), MR122, partial_.data(), frame, 0);
        if (bytes > 0)
            out_.append(reinterpret_cast<const char*>(frame), bytes);
        ++frames_;
        partial_.clear();
    }
}

QByteArray Encoder::finish() {
    // With 20 samples held, 140 zeros complete exactly one frame and leave partial_ empty. Sound
    // that ended on a frame boundary gets no extra frame.
    if (!partial_.empty()) {
        std::vector<std::int16_t> silence(kFrameSamples - partial_.size(), 0);
        push(silence);
    }
    return take();
}

QByteArray Encoder::take() {
    return std::exchange(out_, {});
}

std::optional<std::vector<std::int16_t>> decode(const QByteArray& file) {
    if (!file.startsWith(QByteArray(kMagic, kMagicBytes)))
        return std::nullopt;
    std::unique_ptr<void, DecoderDeleter> decoder(Decoder_Interface_init());
    if (!decoder)
        return std::nullopt;
    std::vector<std::int16_t> samples;
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.constData());
    std::size_t at = kMagicBytes;
    short frame[kFrameSamples];
    while (at < std::size_t(file.size())) {
        // The frame type sits in bits 3 to 6 of the byte: 0x3C gives type 7, whose payload is 31
        // bytes, so the whole frame is 32.
        const int type = (bytes[at] >> 3) & 0x0f;
        const std::size_t size = 1 + std::size_t(kPayloadBytes[std::size_t(type)]);
        // A frame cut off by the end of the file is dropped, and the samples before it are still
        // returned. A file holding just the header gives an empty vector, not nullopt.
        if (at + size > std::size_t(file.size()))
            break;
        // The pointer includes the table-of-contents byte, since the decoder reads the frame type
        // from it.
        Decoder_Interface_Decode(decoder.get(), bytes + at, frame, 0);
        samples.insert(samples.end(), frame, frame + kFrameSamples);
        at += size;
    }
    return samples;
}

QByteArray wavHeader(std::uint32_t dataBytes) {
    QByteArray header(44, '\0');
    header.replace(0, 4, "RIFF");
    header.replace(8, 8, "WAVEfmt ");
    header.replace(36, 4, "data");
    char* h = header.data();
    const auto put32 = [&](int at, std::uint32_t value) { qToLittleEndian(value, h + at); };
    const auto put16 = [&](int at, std::uint16_t value) { qToLittleEndian(value, h + at); };
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, so 320 bytes of sound give 356.
    put32(4, 36 + dataBytes);
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, kSampleRate);
    put32(28, kSampleRate * 2);
    put16(32, 2);
    put16(34, 16);
    put32(40, dataBytes);
    return header;
}

std::optional<Wav> readWav(const QByteArray& file) {
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE")
        return std::nullopt;
    Wav wav;
    bool format = false;
    qsizetype at = 12;
    while (at + 8 <= file.size()) {
        const QByteArray id = file.mid(at, 4);
        const auto size = qFromLittleEndian<std::uint32_t>(file.constData() + at + 4);
        const qsizetype body = at + 8;
        // The declared size may run past the end of the file, so reads are bounded by what is
        // really there.
        const qsizetype available = std::min<qsizetype>(size, file.size() - body);
        if (id == "fmt " && available >= 16) {
            const char* f = file.constData() + body;
            format = qFromLittleEndian<std::uint16_t>(f) == 1 && qFromLittleEndian<std::uint16_t>(f + 14) == 16;
            wav.channels = qFromLittleEndian<std::uint16_t>(f + 2);
            wav.sampleRate = int(qFromLittleEndian<std::uint32_t>(f + 4));
        } else if (id == "data" && format) {
            wav.samples.resize(std::size_t(available / 2));
            for (std::size_t i = 0; i < wav.samples.size(); ++i)
                wav.samples[i] = qFromLittleEndian<std::int16_t>(file.constData() + body + qsizetype(i) * 2);
            return wav.channels > 0 ? std::optional(std::move(wav)) : std::nullopt;
        }
        // Chunks start at even offsets, so a chunk of 5 bytes is followed by one padding byte.
        at = body + qsizetype(size) + (size & 1);
    }
    return std::nullopt;
}

bool wavToAmr(const QString& wavPath, const QString& amrPath) {
    const auto content = files::read(wavPath);
    const auto wav = content ? readWav(*content) : std::nullopt;
    // Nothing here resamples or mixes channels, so sound of another rate or layout is refused.
    if (!wav || wav->sampleRate != kSampleRate || wav->channels != 1)
        return false;
    Encoder encoder;
    encoder.push(wav->samples);
    return files::write(amrPath, encoder.finish());
}

bool amrToWav(const QString& amrPath, const QString& wavPath) {
    const auto content = files::read(amrPath);
    const auto samples = content ? decode(*content) : std::nullopt;
    if (!samples)
        return false;
    const auto bytes = std::uint32_t(samples->size() * 2);
    QByteArray file = wavHeader(bytes);
    file.reserve(file.size() + qsizetype(bytes));
    for (const std::int16_t sample : *samples) {
        char le[2];
        qToLittleEndian(sample, le);
        file.append(le, 2);
    }
    return files::write(wavPath, file);
}

} // namespace amr
