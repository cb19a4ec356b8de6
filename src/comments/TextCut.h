#pragma once

#include <QString>

namespace text_cut {

/// The number of characters as a reader counts them (grapheme clusters).
qsizetype characters(const QString& text);
/// The first `count` characters; never splits a surrogate pair or a combined character.
QString first(const QString& text, qsizetype count);
/// The text less its last `count` characters, bounded by what the text has.
QString dropLast(const QString& text, qsizetype count);

} // namespace text_cut
