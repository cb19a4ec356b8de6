/*
 * Weighs a title by the non-zero bytes of its UTF-16 units and replaces an edit that goes over the
 * limit with the last text that fitted.
 */
#include "going_live/publish/TitleRules.h"

namespace title_rules {

qsizetype countTheStrLength(const QString& text) {
    qsizetype bytes = 0;
    for (const QChar unit : text)
        bytes += (unit.unicode() & 0xff ? 1 : 0) + (unit.unicode() >> 8 ? 1 : 0);
    // “abc” has three non-zero bytes, so it weighs (3 + 1) / 2 = 2.
    return (bytes + 1) / 2;
}

QString Guard::afterChange(const QString& text) {
    const qsizetype weight = countTheStrLength(text);
    if (weight <= kMostWeight) {
        lastLongText_.reset();
        lastLongTempText_ = text;
        return text;
    }
    // Deleting while still too long is allowed.
    if (lastLongText_ && text.size() <= lastLongText_->size())
        return text;
    if (!lastLongText_)
        lastLongText_ = lastLongTempText_;
    return *lastLongText_;
}

} // namespace title_rules
