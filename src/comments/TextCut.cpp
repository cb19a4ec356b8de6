/*
 * Counts and cuts text by grapheme cluster: both cuts go through one list of cluster ends, so they
 * agree with the count.
 */
#include "comments/TextCut.h"

#include <QList>
#include <QTextBoundaryFinder>

namespace text_cut {

namespace {

/// The position after each character, in order.
QList<qsizetype> boundaries(const QString& text) {
    // For "a" followed by an emoji stored as a surrogate pair the list is 1, 3. Empty text gives
    // an empty list.
    QList<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() > 0)
        ends << finder.position();
    return ends;
}

} // namespace

qsizetype characters(const QString& text) {
    return boundaries(text).size();
}

QString first(const QString& text, qsizetype count) {
    if (count <= 0)
        return {};
    const QList<qsizetype> ends = boundaries(text);
    // Returning the whole text here also keeps the index in range, empty text included.
    return count >= ends.size() ? text : text.left(ends.at(count - 1));
}

QString dropLast(const QString& text, qsizetype count) {
    // Dropping more than there is makes the count negative, which first() answers with an empty
    // string.
    return first(text, characters(text) - count);
}

} // namespace text_cut
