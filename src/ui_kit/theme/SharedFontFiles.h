#pragma once

#include <QString>

/// Opens the files of a font family once for the whole process.
///
/// The CJK fonts come as collections of some 20 MB, a face for each region in one file. Opened by path, each face
/// the text uses maps the whole file again, and the process's resident memory counts the pages of every mapping.
/// Lent to the font database from one mapping, every face made from the file reads the same pages. Only the family's
/// own faces are lent: the other regions' faces and the monospaced ones hold the same characters in their own forms,
/// and the font database would open each of them at start. The files stay out of the system's fonts, so text that
/// names another region's family is set in the lent faces too. The font database is told what each face holds (its
/// character set above all) from fontconfig's cache, which keeps it from one start to the next, rather than by
/// reading every face again.
namespace SharedFontFiles {

/// Registers the family's faces in the system's files from one mapping of each file; files shared already are left as
/// they are.
/// Returns how many files of the family are shared now, 0 when the system has none.
int share(const QString& family);
/// How many faces lent so far the font database learnt from fontconfig's cache instead of reading them.
int facesReadFromCache();

} // namespace SharedFontFiles
