/*
 * One forward-only reader walks the file while value, dictionary and array call one another to
 * build nested variants. Each leaves the reader at the end of its own element, because the
 * caller's loop looks for the next sibling from there.
 */
#include "ui_kit/text/PropertyList.h"

#include <QFile>
#include <QXmlStreamReader>

namespace property_list {

namespace {

QVariant value(QXmlStreamReader& xml);

QVariant dictionary(QXmlStreamReader& xml) {
    QVariantMap map;
    QString key;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"key") {
            key = xml.readElementText();
            continue;
        }
        map.insert(key, value(xml));
    }
    return map;
}

QVariant array(QXmlStreamReader& xml) {
    QVariantList list;
    while (xml.readNextStartElement())
        list.append(value(xml));
    return list;
}

/// The element the reader stands on, read to its end.
QVariant value(QXmlStreamReader& xml) {
    const auto name = xml.name();
    if (name == u"dict")
        return dictionary(xml);
    if (name == u"array")
        return array(xml);
    if (name == u"string")
        return xml.readElementText();
    if (name == u"integer")
        return xml.readElementText().toLongLong();
    if (name == u"real")
        return xml.readElementText().toDouble();
    if (name == u"true" || name == u"false") {
        const bool truth = name == u"true";
        xml.skipCurrentElement();
        return truth;
    }
    // Types not handled above become an invalid variant, but are still read past so that the
    // siblings after them are found.
    xml.skipCurrentElement();
    return {};
}

} // namespace

QVariant read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    if (!xml.readNextStartElement() || xml.name() != u"plist" || !xml.readNextStartElement())
        return {};
    QVariant root = value(xml);
    // An error met on the way discards what was built before it, so half a tree is not returned.
    return xml.hasError() ? QVariant() : root;
}

} // namespace property_list
