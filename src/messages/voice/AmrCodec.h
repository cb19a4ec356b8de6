#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <vector>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

/// Voice clips as AMR-NB storage files: a 6-byte "#!AMR\n" header, then one 12.2 kbit/s frame per 20 ms of 8 kHz
/// mono sound. WAV files of the same sound are plain 16-bit PCM.
namespace amr {

inline constexpr int kSampleRate = 8000;
inline constexpr int kFrameSamples = 160;
inline constexpr std::chrono::milliseconds kFrameDuration{20};
inline constexpr char kMagic[] = "#!AMR\n";

/// Encodes sound as it arrives: whole frames are written at once, a last partial frame is padded with silence.
class Encoder {
public:
    Encoder();
    ~Encoder();
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    /// The storage file's header followed by the frames of the samples given so far.
    void push(std::span<const std::int16_t> samples);
    /// Pads the last frame and hands back everything not taken yet.
    QByteArray finish();
    /// Encoded bytes not taken yet (the header first).
    QByteArray take();
    std::int64_t frames() const { return frames_; }

private:
    struct State;
    std::unique_ptr<State> state_;
    QByteArray out_;
    std::vector<std::int16_t> partial_;
    std::int64_t frames_ = 0;
};

/// The samples of a storage file; nothing when it is no AMR-NB file. A damaged frame decodes as concealed sound.
std::optional<std::vector<std::int16_t>> decode(const QByteArray& file);

/// A WAV file's header for 8 kHz mono 16-bit sound of `dataBytes` bytes.
QByteArray wavHeader(std::uint32_t dataBytes);
/// The 16-bit samples of a WAV file of any rate: nothing when it is no PCM WAV.
struct Wav {
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;
};
std::optional<Wav> readWav(const QByteArray& file);

/// Converts a whole WAV file (8 kHz mono) into an AMR-NB file, written aside and renamed. False on any failure.
bool wavToAmr(const QString& wavPath, const QString& amrPath);
/// Converts an AMR-NB file into a WAV file, written aside and renamed. False on any failure.
bool amrToWav(const QString& amrPath, const QString& wavPath);

} // namespace amr
