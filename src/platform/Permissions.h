#pragma once

#include "platform/Service.h"

#include <QObject>

#include <functional>
#include <map>

/// Access rights that a phone asks its user for. A desktop grants them all when first asked; tests can refuse.
class Permissions : public Service<Permissions> {
public:
    enum class Kind { Camera, Microphone, Photos, Location, Push };
    enum class Status { NotDetermined, Granted, Denied };

    Status status(Kind kind) const {
        const auto found = statuses_.find(kind);
        return found == statuses_.end() ? Status::NotDetermined : found->second;
    }

    void setStatus(Kind kind, Status status) { statuses_[kind] = status; }

    /// Answers from the event loop, unless the context has died by then.
    void request(Kind kind, QObject* context, std::function<void(bool granted)> answer) {
        if (status(kind) == Status::NotDetermined)
            setStatus(kind, Status::Granted);
        const bool granted = status(kind) == Status::Granted;
        QMetaObject::invokeMethod(
            context, [answer = std::move(answer), granted] { answer(granted); }, Qt::QueuedConnection);
    }

private:
    std::map<Kind, Status> statuses_;
};
