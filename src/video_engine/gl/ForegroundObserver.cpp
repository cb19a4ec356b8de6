/*
 * Holds up to two connections from the system events to the shared GL context and replaces them
 * together when the events object or the wanted behaviour changes.
 */
#include "video_engine/gl/ForegroundObserver.h"

#include "platform/SystemEvents.h"
#include "video_engine/gl/QNTVBGPUContext.h"

void QNTVBForegroundObserver::follow(bool enablesOnBecomingActive) {
    if (!SystemEvents::hasSharedInstance())
        return;
    SystemEvents* events = &SystemEvents::sharedInstance();
    // become_ is connected only when enabling was asked for, so it doubles as the record of the
    // last request.
    if (events_ == events && static_cast<bool>(become_) == enablesOnBecomingActive)
        return;
    stop();
    events_ = events;
    resign_ = QObject::connect(events, &SystemEvents::willResignActive, events,
                               [] { QNTVBGPUContext::sharedImageProcessingContext().disable(); });
    if (enablesOnBecomingActive)
        become_ = QObject::connect(events, &SystemEvents::didBecomeActive, events,
                                   [] { QNTVBGPUContext::sharedImageProcessingContext().enable(); });
}

// Disconnecting an empty connection does nothing, so this may be called repeatedly.
void QNTVBForegroundObserver::stop() {
    QObject::disconnect(resign_);
    QObject::disconnect(become_);
    resign_ = {};
    become_ = {};
    events_.clear();
}
