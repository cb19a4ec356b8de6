#pragma once

#include <QString>

#include <optional>

/// The weight of a live's title and the guard that keeps it at most 45.
namespace title_rules {

constexpr qsizetype kMostWeight = 45;

/// Each UTF-16 unit weighs its non-zero bytes as halves; a final half counts whole.
qsizetype countTheStrLength(const QString& text);

/// Remembers the last text under the limit, and brings it back when an edit goes over.
class Guard {
public:
    /// The text to show after an edit that produced `text`.
    QString afterChange(const QString& text);

private:
    std::optional<QString> lastLongText_;
    QString lastLongTempText_;
};

} // namespace title_rules
