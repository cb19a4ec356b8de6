#pragma once

#include "platform/HandOver.h"

#include <QMetaObject>
#include <QObject>

#include <functional>
#include <memory>
#include <mutex>

/// Lets a worker post results to an object of the main thread that may die first: the owner closes the mailbox
/// when it goes, and a post after that is dropped.
class MainThreadMailbox {
public:
    explicit MainThreadMailbox(QObject* target) : target_(target) {}

    /// Runs `call` on the target's thread, unless the mailbox is closed by then.
    void post(std::function<void()> call) {
        std::lock_guard lock(mutex_);
        if (target_)
            handOver(target_, std::move(call));
    }

    void close() {
        std::lock_guard lock(mutex_);
        target_ = nullptr;
    }

private:
    std::mutex mutex_;
    QObject* target_;
};
