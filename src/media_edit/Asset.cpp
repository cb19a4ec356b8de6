/*
 * Probes a media file into a list of tracks on a timeline that starts at 0, and answers simple
 * queries over any asset's tracks. FileAsset::open() picks the video and audio streams, reads
 * every packet to find each stream's extent, corrects the extents for skipped samples and
 * container lengths, then shifts them all by the earliest start. That shift is kept as the asset's
 * origin, so that demuxed timestamps can be put on the same timeline. The resulting asset is
 * handed out as const.
 */
#include "media_edit/Asset.h"

#include "media_edit/internal/Decoders.h"

#include "platform/media/Decoding.h"

extern "C" {
#include <libavutil/intreadwrite.h>
}

#include <atomic>
#include <limits>
#include <map>

namespace media_edit {

// The atomic counter lets several threads open assets at once without sharing a number. Counting
// starts at 1.
std::uint64_t nextAssetIdentity() {
    static std::atomic<std::uint64_t> next = 1;
    return next++;
}

// The virtual tracks() returns its list by value, and that temporary lives until the loop ends.
// The asset's order is kept, which presentationSize() relies on to find the first video track.
std::vector<AssetTrack> Asset::tracks(TrackKind kind) const {
    std::vector<AssetTrack> found;
    for (AssetTrack& track : tracks())
        if (track.kind == kind)
            found.push_back(track);
    return found;
}

std::optional<AssetTrack> Asset::track(int trackId) const {
    for (AssetTrack& track : tracks())
        if (track.trackId == trackId)
            return track;
    return std::nullopt;
}

QSize Asset::presentationSize() const {
    const std::vector<AssetTrack> video = tracks(TrackKind::Video);
    if (video.empty())
        return {};
    // Only the size of the box is used, so the matrix's offset has no effect. A stored 1920x1080
    // picture with a quarter turn gives a box from x = -1080 to 0 and y = 0 to 1920, hence
    // 1080x1920.
    const QRectF box = video.front().preferredTransform.mapRect(QRectF(QPointF(), video.front().naturalSize));
    return box.size().toSize();
}

// Each object takes its own identity, so opening one path twice gives two assets that do not share
// audio-mix parameters.
FileAsset::FileAsset(QString path, std::vector<AssetTrack> tracks, MediaTime duration, MediaTime origin)
    : path_(std::move(path)), tracks_(std::move(tracks)), duration_(duration), origin_(origin),
      identity_(nextAssetIdentity()) {}

namespace {

// Running totals for one stream, with timestamps in that stream's time base. The extreme starting
// values make the first packet win both min and max; they mean nothing until seen is set.
struct StreamScan {
    std::int64_t first = std::numeric_limits<std::int64_t>::max();
    std::int64_t end = std::numeric_limits<std::int64_t>::min();
    std::int64_t skipStart = 0; ///< samples
    std::int64_t skipEnd = 0;   ///< samples
    std::int64_t packets = 0;
    bool seen = false;
};

// With a base of 1/90000, timestamp 45000 becomes 45000/90000, half a second, kept as a fraction
// and not rounded.
MediaTime timeIn(std::int64_t timestamp, AVRational base) {
    return {timestamp * base.num, base.den};
}

AffineTransform displayMatrix(const AVStream* stream) {
    size_t size = 0;
    const auto* matrix =
        reinterpret_cast<const std::int32_t*>(av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size));
    if (!matrix || size < 9 * sizeof(std::int32_t))
        return {};
    const auto fixed = [](std::int32_t value) { return value / 65536.0; };
    // The matrix is stored three to a row in 16.16 fixed point, so 65536 reads as 1.0. Entries 2,
    // 5 and 8 are the projective column, which an affine transform has no place for.
    return {fixed(matrix[0]), fixed(matrix[1]), fixed(matrix[3]), fixed(matrix[4]), fixed(matrix[6]), fixed(matrix[7])};
}

} // namespace

std::shared_ptr<const FileAsset> FileAsset::open(const QString& path, QString* error) {
    const auto failWith = [error](const QString& text) {
        if (error)
            *error = text;
        return nullptr;
    };
    AVFormatContext* raw = nullptr;
    AVDictionary* options = internal::localOnly();
    int code = avformat_open_input(&raw, internal::fileAddress(path).constData(), nullptr, &options);
    // The open call leaves options it did not use in the dictionary, so it is freed whether or not
    // opening worked.
    av_dict_free(&options);
    if (code < 0)
        return failWith(QString::fromStdString(ffmpeg::errorText(code)));
    // Ownership is taken only after success, because a failed open has already freed the context.
    ffmpeg::FormatContextPtr input(raw);
    if ((code = avformat_find_stream_info(input.get(), nullptr)) < 0)
        return failWith(QString::fromStdString(ffmpeg::errorText(code)));

    // Keyed by stream number, so extents and tracks later come out in the file's stream order.
    // Cover art is stored as a video stream and is left out here.
    std::map<int, StreamScan> scans;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVStream* stream = input->streams[i];
        const AVMediaType type = stream->codecpar->codec_type;
        if ((type == AVMEDIA_TYPE_VIDEO && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC)) ||
            type == AVMEDIA_TYPE_AUDIO)
            scans[static_cast<int>(i)] = {};
    }
    if (scans.empty())
        return failWith(QStringLiteral("no video or sound"));

    // The packets give exact extents where the container's figures are rounded or missing.
    ffmpeg::PacketPtr packet = ffmpeg::makePacket();
    while ((code = av_read_frame(input.get(), packet.get())) >= 0) {
        const auto found = scans.find(packet->stream_index);
        if (found != scans.end() && packet->pts != AV_NOPTS_VALUE) {
            StreamScan& scan = found->second;
            const AVStream* stream = input->streams[packet->stream_index];
            std::int64_t duration = packet->duration;
            // A video packet without a length counts as one frame at the average rate: at 25
            // frames a second and a base of 1/90000 that is 3600.
            if (duration <= 0 && stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && stream->avg_frame_rate.num)
                duration = av_rescale_q(1, av_inv_q(stream->avg_frame_rate), stream->time_base);
            // Samples to skip at the start are taken from the first timestamped packet alone.
            if (!scan.seen) {
                size_t size = 0;
                if (const std::uint8_t* skip = av_packet_get_side_data(packet.get(), AV_PKT_DATA_SKIP_SAMPLES, &size);
                    skip && size >= 8)
                    scan.skipStart = AV_RL32(skip);
            }
            // Overwritten or cleared by each packet, so that after the loop only the last packet's
            // end padding remains.
            size_t size = 0;
            if (const std::uint8_t* skip = av_packet_get_side_data(packet.get(), AV_PKT_DATA_SKIP_SAMPLES, &size);
                skip && size >= 8)
                scan.skipEnd = AV_RL32(skip + 4);
            else
                scan.skipEnd = 0;
            scan.seen = true;
            ++scan.packets;
            // Packets arrive in decoding order, which can differ from display order, so neither
            // the first nor the last packet need hold the extreme timestamp.
            scan.first = std::min(scan.first, packet->pts);
            scan.end = std::max(scan.end, packet->pts + duration);
        }
        av_packet_unref(packet.get());
    }
    // Reading also stops on errors; only a true end of file means the extents are complete.
    if (code != AVERROR_EOF)
        return failWith(QString::fromStdString(ffmpeg::errorText(code)));

    struct Extent {
        int index;
        MediaTime start;
        MediaTime end;
    };
    // MPEG-4 and QuickTime files say exactly how long each track lasts.
    const bool indexed = std::string_view(input->iformat->name).find("mp4") != std::string_view::npos ||
                         std::string_view(input->iformat->name).find("mov") != std::string_view::npos;
    std::vector<Extent> extents;
    MediaTime origin = MediaTime::positiveInfinity();
    for (const auto& [index, scan] : scans) {
        if (!scan.seen)
            continue;
        const AVStream* stream = input->streams[index];
        // The index promises more than the data holds: the file was cut short.
        if (stream->nb_frames > 0 && scan.packets < stream->nb_frames)
            return failWith(QStringLiteral("the file ends before its index does"));
        // For sound at 48000 Hz, a first timestamp of -1024 in a 1/48000 base with 1024 samples to
        // skip gives a start of exactly 0.
        MediaTime start = timeIn(scan.first, stream->time_base);
        MediaTime end = timeIn(scan.end, stream->time_base);
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO && stream->codecpar->sample_rate > 0) {
            // Priming and padding are decoded but never played.
            start += MediaTime(scan.skipStart, stream->codecpar->sample_rate);
            end -= MediaTime(scan.skipEnd, stream->codecpar->sample_rate);
        }
        if (indexed && stream->duration > 0) {
            // The index's own length is exact (priming left out), and keeps a last picture's length however the
            // packets' own durations ran.
            end = start + timeIn(stream->duration, stream->time_base);
        }
        // Empty streams are dropped before they can affect the origin.
        if (end <= start)
            continue;
        extents.push_back({index, start, end});
        origin = min(origin, start);
    }
    if (extents.empty())
        return failWith(QStringLiteral("no packets"));

    std::vector<AssetTrack> tracks;
    MediaTime duration = MediaTime::zero();
    for (const Extent& extent : extents) {
        const AVStream* stream = input->streams[extent.index];
        AssetTrack track;
        track.trackId = extent.index + 1;
        // If sound starts at 0.25 s and video at 0.5 s, the origin is 0.25 s: sound lies at 0 and
        // video at 0.25 s, so their offset survives.
        track.timeRange = TimeRange::fromStartEnd(extent.start - origin, extent.end - origin);
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            track.kind = TrackKind::Video;
            track.naturalSize = QSize(stream->codecpar->width, stream->codecpar->height);
            track.preferredTransform = displayMatrix(stream);
            // A zero denominator means the rate is unknown and is reported as 0, avoiding a
            // division by zero.
            track.nominalFrameRate = stream->avg_frame_rate.den ? av_q2d(stream->avg_frame_rate) : 0;
        } else {
            track.kind = TrackKind::Audio;
            track.sampleRate = stream->codecpar->sample_rate;
            track.channels = stream->codecpar->ch_layout.nb_channels;
        }
        duration = max(duration, track.timeRange.end());
        tracks.push_back(track);
    }
    return std::make_shared<const FileAsset>(path, std::move(tracks), duration, origin);
}

} // namespace media_edit
