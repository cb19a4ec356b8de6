/*
 * Holds ShaderPattern to the answers of Qt's QRegularExpression, which serves as the reference for
 * every pattern and text in a table. For each pair it compares counting, searching, replacing,
 * removing, listing matches with their groups, and matching anchored at a given offset. A second
 * test covers a pattern that does not compile.
 */
#include "video_engine/gl/ShaderPattern.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* pattern;
    const char* text;
};

// The shader analyses' kinds of pattern: words at their edges, look-aheads, lazy and dot-all bodies, anchors, empty
// matches, overlapping matches, a group that takes no part, and text that is not ASCII.
const Case kCases[] = {
    {R"(\bvarying\b)", "varying vec2 a; varyings; xvarying varying"},
    {R"(//[^\n]*|/\*.*?\*/)", "a /* one\n two */ b // three\n/* four */ c"},
    {R"(\bx\s*(?:[-+*/]?=(?!=)|\.))", "x = 1; x == 2; x.y; x += 3; xx = 4"},
    {R"(aa)", "aaaaa"},
    {R"(a*)", "baaac"},
    {R"(^tex[2-8]$)", "tex3\n"},
    {R"((?:^|[;{}\s])(\w+)\s*=\s*(in)(?:\.xy)?\s*;)", "v = in.xy; w=in;"},
    {R"((a)|(b))", "b a"},
    {R"(\b\w+\b)", "色彩 tex1 调整"},
    {R"(([A-Za-z_]\w*|[0-9.][\w.]*|\S)(\s*))", "  vec4 c = texture2D(t, v) * 0.5e1;\n"},
};

TEST(ShaderPattern, answersAsQtsRegularExpression) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pattern);
        // Decoded from UTF-8 first, so offsets on both sides count QString characters and not
        // bytes.
        const QString pattern = QString::fromUtf8(c.pattern), text = QString::fromUtf8(c.text);
        const QRegularExpression qt(pattern, QRegularExpression::DotMatchesEverythingOption);
        const ShaderPattern ours(pattern, ShaderPattern::Option::DotMatchesEverything);
        ASSERT_TRUE(ours.isValid());
        // Qt counts overlapping matches here: "aa" is found 4 times in "aaaaa", though listing or
        // replacing takes only 2.
        EXPECT_EQ(ours.countIn(text), text.count(qt));
        EXPECT_EQ(ours.indexIn(text), text.indexOf(qt));
        EXPECT_EQ(ours.isIn(text), text.contains(qt));
        // Both calls work on the string they are given, so each gets its own copy and the text
        // stays whole for the checks below.
        QString replaced = text, removed = text;
        EXPECT_EQ(ours.replaceIn(replaced, QStringLiteral("<>")), QString(text).replace(qt, QStringLiteral("<>")));
        EXPECT_EQ(ours.removeFrom(removed), QString(text).remove(qt));
        std::vector<QStringList> expected, found;
        // Starting at 1 shows that the text before the offset still counts: "^tex[2-8]$" is found
        // in "tex3" from 0, but from 1 the anchor no longer holds.
        for (auto it = qt.globalMatch(text, 1); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            // A group that took no part is null and starts at -1, unlike one that matched nothing.
            // For "(a)|(b)" the "a" at 2 gives group 2 as -1 and null.
            expected.push_back({QString::number(m.capturedStart()), m.captured(0), m.captured(1),
                                QString::number(m.capturedStart(2)), m.captured(2).isNull() ? "null" : "set"});
        }
        for (const ShaderPattern::Match& m : ours.matches(text, 1))
            found.push_back({QString::number(m.capturedStart()), m.captured(0), m.captured(1),
                             QString::number(m.capturedStart(2)), m.captured(2).isNull() ? "null" : "set"});
        EXPECT_EQ(found, expected);
        // The end of the text is included because an empty match is possible there. With "a*" on
        // "baaac" the match ends at 0 from offset 0, at 4 from offset 1 and at 5 from offset 5.
        for (qsizetype at = 0; at <= text.size(); ++at) {
            const auto anchored =
                qt.match(text, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
            EXPECT_EQ(ours.match(text, at, true).capturedEnd(), anchored.capturedEnd()) << at;
        }
    }
}

TEST(ShaderPattern, anInvalidPatternMatchesNothing) {
    const ShaderPattern broken(QStringLiteral("(unclosed"));
    EXPECT_FALSE(broken.isValid());
    // The text equals the pattern, so falling back to a literal search would be noticed: it would
    // count one match and remove everything.
    QString text = QStringLiteral("(unclosed");
    EXPECT_EQ(broken.countIn(text), 0);
    EXPECT_EQ(broken.removeFrom(text), QStringLiteral("(unclosed"));
    EXPECT_TRUE(broken.matches(text).empty());
}

} // namespace
