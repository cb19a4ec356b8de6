#pragma once

#include <QObject>
#include <QPointer>
#include <QVideoSink>
#include <qqmlintegration.h>

/// Shows what the camera sees, as the stream will show it: a view binds a VideoOutput's sink here.
class CamPreviewView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A plain object for the views, see media_signals::videoSink.
    Q_PROPERTY(QObject* videoSink READ videoSink WRITE setVideoSink NOTIFY videoSinkChanged)

public:
    using QObject::QObject;

    QVideoSink* videoSink() const { return sink_; }
    void setVideoSink(QObject* object);

    /// From any thread: shows a copy of a BGRA picture, rows packed, on the view that the pointer still names.
    static void show(const QPointer<CamPreviewView>& view, const std::uint8_t* bgra, int width, int height);

signals:
    void videoSinkChanged();

private:
    QPointer<QVideoSink> sink_;
};
