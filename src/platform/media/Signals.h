#pragma once

#include <QObject>
#include <QVideoFrame>

#include <functional>

class QVideoSink;

/// Connections to the signals of Qt Multimedia's and the keyring's classes. Their libraries open on the first call
/// into them, and until then the program may not name their data, which a connection made with a signal's member
/// function does (the class's meta-object). These connect by the signal's name instead: each hands the call on to a
/// small object that the context owns, in the context's thread, so that the connection behaves as one made to the
/// context directly.
namespace media_signals {

/// The signal, named as by SIGNAL() without it ("finished(QKeychain::Job*)"), calls the action with no arguments.
QMetaObject::Connection connect(QObject* sender, const char* signal, QObject* context, std::function<void()> action,
                                Qt::ConnectionType type = Qt::AutoConnection);

/// A sink's videoFrameChanged calls the action with the frame.
QMetaObject::Connection connectFrames(QVideoSink* sink, QObject* context,
                                      std::function<void(const QVideoFrame&)> action,
                                      Qt::ConnectionType type = Qt::AutoConnection);

/// The object as a video sink, or null when it is none. Views hand their sinks over as plain objects.
QVideoSink* videoSink(QObject* object);

} // namespace media_signals

namespace media_signals::detail {

class Relay : public QObject {
    Q_OBJECT
public:
    explicit Relay(QObject* context) : QObject(context) {}

    std::function<void()> action;
    std::function<void(const QVideoFrame&)> frameAction;

public slots:
    void call() { action(); }
    void callWithFrame(const QVideoFrame& frame) { frameAction(frame); }
};

} // namespace media_signals::detail
