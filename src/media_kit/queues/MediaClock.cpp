/*
 * Reads the system's wall clock, which can jump when the system time is changed.
 */
#include "media_kit/queues/MediaClock.h"

#include <sys/time.h>

std::int64_t currentTimeMillis() {
    timeval now{};
    gettimeofday(&now, nullptr);
    return millisFrom(now.tv_sec, now.tv_usec);
}
