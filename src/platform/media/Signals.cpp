/*
 * Connects signals that are named by text: the signature is looked up in the sender's own
 * meta-object at run time and joined to a slot of a relay that holds the caller's action. Both
 * connect functions fill the relay before the helper links it, so an early signal finds its action
 * in place.
 */
#include "platform/media/Signals.h"

#include <QMetaMethod>
#include <QVideoSink>

namespace media_signals {
namespace {

QMetaObject::Connection connectTo(QObject* sender, const char* signal, detail::Relay* relay, const char* slot,
                                  Qt::ConnectionType type) {
    const QMetaObject* senderType = sender->metaObject();
    // Normalizing drops spaces and const references, so "f(const QVideoFrame &)" and
    // "f(QVideoFrame)" find the same signal.
    const int index = senderType->indexOfSignal(QMetaObject::normalizedSignature(signal).constData());
    Q_ASSERT_X(index >= 0, "media_signals::connect", signal);
    const QMetaMethod handler = relay->metaObject()->method(relay->metaObject()->indexOfSlot(slot));
    // The relay goes with the sender too, so that a sender made and let go many times leaves nothing behind.
    QObject::connect(sender, &QObject::destroyed, relay, &QObject::deleteLater);
    return QObject::connect(sender, senderType->method(index), relay, handler, type);
}

} // namespace

QMetaObject::Connection connect(QObject* sender, const char* signal, QObject* context, std::function<void()> action,
                                Qt::ConnectionType type) {
    auto* relay = new detail::Relay(context);
    relay->action = std::move(action);
    return connectTo(sender, signal, relay, "call()", type);
}

QMetaObject::Connection connectFrames(QVideoSink* sink, QObject* context,
                                      std::function<void(const QVideoFrame&)> action, Qt::ConnectionType type) {
    auto* relay = new detail::Relay(context);
    relay->frameAction = std::move(action);
    return connectTo(sink, "videoFrameChanged(QVideoFrame)", relay, "callWithFrame(QVideoFrame)", type);
}

QVideoSink* videoSink(QObject* object) {
    // The class is matched by name, since qobject_cast would need the meta-object of QVideoSink.
    return object && object->inherits("QVideoSink") ? static_cast<QVideoSink*>(object) : nullptr;
}

} // namespace media_signals
