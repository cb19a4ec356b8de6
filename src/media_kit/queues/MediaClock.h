#pragma once

#include <cstdint>

/// Wall-clock milliseconds since 1970; the media kit's threads stamp and pace with it.
std::int64_t currentTimeMillis();

/// Whole seconds times 1000 plus the microseconds divided by 1000, truncated.
constexpr std::int64_t millisFrom(std::int64_t seconds, std::int64_t microseconds) {
    return seconds * 1000 + microseconds / 1000;
}
