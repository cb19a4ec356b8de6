#pragma once

#include "media_edit/AffineTransform.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace media_edit::testing {

/// A clip made with FFmpeg's own sources and encoders.
struct ClipSpec {
    QSize size{480, 480};
    double seconds = 3;
    int framesPerSecond = 30;
    int keyFrameInterval = 60;
    /// An FFmpeg source filter for the picture; the default is four coloured quarters (see quarterColour).
    QString picture;
    /// A source filter for the sound, or none.
    QString sound = QStringLiteral("sine=frequency=440:sample_rate=44100");
    /// A display matrix to store with the video, or none.
    std::optional<AffineTransform> displayMatrix;
    /// H.264 at ultrafast unless changed.
    QString preset = QStringLiteral("ultrafast");
};

/// The colours of the four quarters: top left yellow, top right green, bottom left red, bottom right blue.
QColor quarterColour(bool right, bool bottom);

/// Writes the clip to the path; fails the test when FFmpeg does.
QString makeClip(const QString& path, const ClipSpec& spec);
/// A sound file of a sine at the amplitude (AAC in .m4a, or MP3 by the path's suffix).
QString makeSound(const QString& path, double frequency, double seconds, double amplitude);

/// The pictures of a file as FFmpeg decodes them, as premultiplied ARGB.
std::vector<QImage> decodePictures(const QString& path);
/// Peak signal-to-noise ratio of the brightness of two pictures of one size, in decibels.
double psnr(const QImage& a, const QImage& b);
/// What ffprobe says of a stream: "codec_name=h264,width=480,...", one key=value a line.
std::string probe(const QString& path, const QString& stream, const QString& entries);

/// Whether the colour is within the tolerance in each channel.
bool near(QColor actual, QColor expected, int tolerance = 40);

} // namespace media_edit::testing
