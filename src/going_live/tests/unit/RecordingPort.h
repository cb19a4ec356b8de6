/*
 * Stands in for a publisher by writing requests as short lines of text into a log shared with the
 * test. Because both sides hold the log, it can still be read after the sender that owns the port
 * is gone. The test raises events through the stored sinks.
 */
#pragma once

#include "going_live/broadcast/ZRLiveSender.h"

#include <QFileInfo>
#include <QStringList>

/// A publisher that notes what it is asked, and whose events the test sends.
class RecordingPort : public PublisherPort {
public:
    struct Log {
        QStringList calls;
        Video video;
        // Follows startPublish and stopPublish, and a test may also clear it itself to act out a
        // run that ended without a stop call.
        bool running = false;
        Sinks sinks;
    };

    explicit RecordingPort(std::shared_ptr<Log> log) : log_(std::move(log)) {}

    void setSinks(Sinks sinks) override { log_->sinks = std::move(sinks); }
    void setAudio(int bitrate, int profile) override { note(QString("audio %1 %2").arg(bitrate).arg(profile)); }
    void setVideo(const Video& video) override {
        // Kept whole, since the line in `calls` says only that settings came, not which.
        log_->video = video;
        note("video");
    }
    void setDenoise(bool enable) override { note(QString("denoise %1").arg(enable)); }
    void startPreview(CamPreviewView*, int camId) override { note(QString("preview %1").arg(camId)); }
    void stopPreview() override { note("stop preview"); }
    void startPublish(const QString& url) override {
        log_->running = true;
        note("start " + url);
    }
    void updateUrl(const QString& url) override { note("update " + url); }
    void stopPublish() override {
        log_->running = false;
        note("stop");
    }
    bool isRunning() const override { return log_->running; }
    void switchCamera() override { note("switch"); }
    void setMirror(bool enable) override { note(QString("mirror %1").arg(enable)); }
    void setWaterMark(const QString& path, int width, int height, int x, int y) override {
        // Only the file name is logged, so the line does not depend on the folder: "a.png 360x114
        // 0,0" after the word watermark.
        note(QString("watermark %1 %2x%3 %4,%5").arg(QFileInfo(path).fileName()).arg(width).arg(height).arg(x).arg(y));
    }
    bool capturePicture(const QString&) override { return false; }

private:
    void note(const QString& call) { log_->calls << call; }
    std::shared_ptr<Log> log_;
};
