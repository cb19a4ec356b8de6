#pragma once

#include "api/Records.h"

#include <QImage>
#include <QObject>

#include <functional>
#include <memory>

/// Makes the picture the publisher lays over the stream's top left corner: the server's watermark for the live,
/// downloaded once and kept, or the built-in logo, at the stream's width with today's date at its right edge.
class ZRLiveSenderWaterMark : public QObject {
    Q_OBJECT

public:
    /// Path of the PNG, its size in the stream's pixels, and where it goes (always 0, 0).
    using Ready = std::function<void(const QString& path, int width, int height, int x, int y)>;
    static constexpr std::chrono::seconds kDownloadWait{3};

    /// `streamWidth` is the sender's, used when the record names no `videowidth`.
    ZRLiveSenderWaterMark(const ZRLiveModel& live, int streamWidth, QObject* parent = nullptr);

    /// Calls `ready` once, never during the call: at once from the kept or built-in picture, else once the download
    /// is in or 3 seconds have passed.
    void setWaterMarkWithBlock(const Ready& ready);

    /// The base picture at the target width over a canvas at least 114 high, the date at (0, 100, T − 15, 14).
    static QImage buildWaterMarkWithTargetWidth(double width, const QImage& base, const QDate& today);
    /// The kept download of a server address, named by the address's digest.
    static QString keptFileFor(const QString& url);
    /// "watermark<version without dots>.png" in the documents folder.
    static QString outputPath();

private:
    void build(const QImage& base, const Ready& ready);
    QImage logo() const;

    ZRLiveModel live_;
    double targetWidth_ = 0;
    struct Race;
    std::shared_ptr<Race> race_;
};
