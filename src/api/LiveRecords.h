#pragma once

#include <QString>

#include <optional>

class JsonView;

/// A live's figures at its end, as the finish call answers them; a missing figure is empty.
struct LiveStatistics {
    std::optional<qint64> goldcoins;
    std::optional<qint64> incrFans;
    std::optional<qint64> comments;
    std::optional<qint64> hits;
    std::optional<qint64> maxOnline;

    static LiveStatistics fromJson(const JsonView& json);
    bool operator==(const LiveStatistics&) const = default;
};
