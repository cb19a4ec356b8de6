#pragma once

#include <QString>
#include <QVariant>

/// Reads an XML property list (dictionaries, arrays, strings, numbers, booleans) into variants: maps, lists,
/// texts, numbers. Nothing for a file that is missing or no property list.
namespace property_list {

QVariant read(const QString& path);

} // namespace property_list
