/*
 * Compiles a pattern once at construction and searches texts with it. Every search ends in run(),
 * which copies the offsets out of PCRE2's match data into a Match that keeps the text too, so it
 * stands on its own afterwards. match() starts a search and next() goes on from an earlier match;
 * matches() and replaceIn() build on the two. Where compiling failed, code_ is null and run()
 * answers with an empty Match.
 */
#include "video_engine/gl/ShaderPattern.h"

#include "video_engine/gl/EngineLog.h"

#include <QRegularExpression>

// pcre2.h needs this width set before it is included; 16 bits is the unit that QString stores.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

namespace {

struct MatchDataFree {
    void operator()(pcre2_match_data_16* data) const { pcre2_match_data_free_16(data); }
};

} // namespace

void ShaderPattern::Free::operator()(pcre2_real_code_16* code) const {
    pcre2_code_free_16(code);
}

ShaderPattern::ShaderPattern(const QString& pattern, Option option) {
    // As QRegularExpression compiles it: UTF-16, and the options asked for.
    uint32_t options = PCRE2_UTF;
    if (option == Option::DotMatchesEverything)
        options |= PCRE2_DOTALL;
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    code_.reset(pcre2_compile_16(reinterpret_cast<PCRE2_SPTR16>(pattern.utf16()), PCRE2_SIZE(pattern.size()), options,
                                 &error, &errorOffset, nullptr));
    if (!code_)
        qCWarning(lcEngine) << "Invalid pattern" << pattern << "at" << errorOffset;
}

ShaderPattern::~ShaderPattern() = default;
ShaderPattern::ShaderPattern(ShaderPattern&&) noexcept = default;
ShaderPattern& ShaderPattern::operator=(ShaderPattern&&) noexcept = default;

QString ShaderPattern::escape(const QString& text) {
    return QRegularExpression::escape(text); // a text function: it compiles nothing
}

// Group g lies at 2g and 2g + 1, so group 1 starts at offsets_[2]. A negative group, one the
// pattern lacks or a Match that found nothing gives -1.
qsizetype ShaderPattern::Match::capturedStart(int group) const {
    const std::size_t at = 2 * std::size_t(group);
    return group >= 0 && at + 1 < offsets_.size() ? offsets_[at] : -1;
}

qsizetype ShaderPattern::Match::capturedEnd(int group) const {
    const std::size_t at = 2 * std::size_t(group) + 1;
    return group >= 0 && at < offsets_.size() ? offsets_[at] : -1;
}

QString ShaderPattern::Match::captured(int group) const {
    const qsizetype start = capturedStart(group);
    return start < 0 ? QString() : subject_.mid(start, capturedEnd(group) - start);
}

ShaderPattern::Match ShaderPattern::run(const QString& text, qsizetype offset, unsigned options) const {
    Match found;
    // The offset may equal the size: an empty match can still lie at the very end.
    if (!code_ || offset < 0 || offset > text.size())
        return found;
    const std::unique_ptr<pcre2_match_data_16, MatchDataFree> data(
        pcre2_match_data_create_from_pattern_16(code_.get(), nullptr));
    const int result = pcre2_match_16(code_.get(), reinterpret_cast<PCRE2_SPTR16>(text.utf16()),
                                      PCRE2_SIZE(text.size()), PCRE2_SIZE(offset), options, data.get(), nullptr);
    if (result < 0) // no match, or a text that is no valid UTF-16: neither matches
        return found;
    const uint32_t groups = pcre2_get_ovector_count_16(data.get());
    const PCRE2_SIZE* vector = pcre2_get_ovector_pointer_16(data.get());
    found.subject_ = text;
    found.offsets_.reserve(2 * groups);
    // result is one more than the highest group that matched. With (a)|(b) on "b" it is 3: groups
    // 0 and 2 have offsets, while group 1 is PCRE2_UNSET and becomes -1.
    for (uint32_t i = 0; i < 2 * groups; ++i)
        found.offsets_.push_back(i < 2 * uint32_t(result) && vector[i] != PCRE2_UNSET ? qsizetype(vector[i]) : -1);
    return found;
}

ShaderPattern::Match ShaderPattern::match(const QString& text, qsizetype offset, bool anchored) const {
    return run(text, offset, anchored ? PCRE2_ANCHORED : 0);
}

ShaderPattern::Match ShaderPattern::next(const QString& text, const Match& previous) const {
    const qsizetype end = previous.capturedEnd();
    if (previous.capturedStart() != end)
        return run(text, end, 0);
    // After an empty match: a match that is not empty at the same place, else the search goes on past it.
    Match found = run(text, end, PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED);
    if (found.hasMatch())
        return found;
    // One unit on, or two where that would land inside a surrogate pair: PCRE2 refuses such an
    // offset and the search would end early. For a* on "ba" the empty match at 0 leads to 1, where
    // "a" is found.
    qsizetype from = end + 1;
    if (from < text.size() && text.at(from).isLowSurrogate())
        ++from;
    return run(text, from, 0);
}

std::vector<ShaderPattern::Match> ShaderPattern::matches(const QString& text, qsizetype offset) const {
    std::vector<Match> out;
    // found has been moved into out by the time the step runs, so next() takes the previous match
    // from there.
    for (Match found = match(text, offset); found.hasMatch(); found = next(text, out.back()))
        out.push_back(std::move(found));
    return out;
}

qsizetype ShaderPattern::indexIn(const QString& text) const {
    return match(text).capturedStart();
}

// Overlapping matches count: aa in "aaa" gives 2, where matches() finds one.
qsizetype ShaderPattern::countIn(const QString& text) const {
    qsizetype count = 0;
    for (Match found = match(text); found.hasMatch(); found = match(text, found.capturedStart() + 1))
        ++count;
    return count;
}

QString& ShaderPattern::replaceIn(QString& text, const QString& replacement) const {
    // All matches are found before the text changes, so their offsets stay right and the
    // replacement is not searched itself.
    const std::vector<Match> found = matches(text);
    if (found.empty())
        return text;
    QString out;
    qsizetype from = 0;
    for (const Match& m : found) {
        out += QStringView(text).mid(from, m.capturedStart() - from);
        out += replacement;
        from = m.capturedEnd();
    }
    out += QStringView(text).mid(from);
    text = out;
    return text;
}
