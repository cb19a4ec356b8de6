/*
 * Copies camera pictures into Qt video frames on the calling thread, then hands them to the main
 * thread for display. A picture whose view or sink is gone by then is dropped.
 */
#include "media_kit/publisher/CamPreviewView.h"

#include "platform/HandOver.h"
#include "platform/media/Signals.h"

#include <QCoreApplication>
#include <QVideoFrame>

#include <cstring>

void CamPreviewView::setVideoSink(QObject* object) {
    QVideoSink* sink = media_signals::videoSink(object);
    if (sink_ == sink)
        return;
    sink_ = sink;
    emit videoSinkChanged();
}

void CamPreviewView::show(const QPointer<CamPreviewView>& view, const std::uint8_t* bgra, int width, int height) {
    QVideoFrame frame(QVideoFrameFormat(QSize(width, height), QVideoFrameFormat::Format_BGRA8888));
    if (!frame.map(QVideoFrame::WriteOnly))
        return;
    // Copied row by row because the mapped frame may pad its lines: 368 pixels take 1472 bytes,
    // but bytesPerLine can be larger.
    for (int y = 0; y < height; ++y)
        std::memcpy(frame.bits(0) + static_cast<qsizetype>(y) * frame.bytesPerLine(0),
                    bgra + static_cast<qsizetype>(y) * width * 4, static_cast<std::size_t>(width) * 4);
    frame.unmap();
    // The view is looked at on the main thread only, where it lives and dies.
    handOver(QCoreApplication::instance(), [view, frame] {
        if (view && view->videoSink())
            view->videoSink()->setVideoFrame(frame);
    });
}
