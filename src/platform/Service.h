#pragma once

#include <QtGlobal>

/// Base of a process-wide service. The object has an ordinary owner, which decides when it lives;
/// while it does, anyone reaches it through sharedInstance().
template <typename T>
class Service {
public:
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    static T& sharedInstance() {
        Q_ASSERT_X(instance_, Q_FUNC_INFO, "no owner has created this service");
        return *static_cast<T*>(instance_);
    }

    static bool hasSharedInstance() { return instance_ != nullptr; }

protected:
    Service() {
        Q_ASSERT_X(!instance_, Q_FUNC_INFO, "this service exists already");
        instance_ = this;
    }
    ~Service() { instance_ = nullptr; }

private:
    static inline Service* instance_ = nullptr;
};
