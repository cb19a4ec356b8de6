/*
 * Reads and writes one shared settings store through static methods, which encode each key and
 * ignore an empty one.
 */
#include "platform/ZRUserDefaultTool.h"

namespace {

/// Some keys are addresses, whose slashes the store would take for groups.
QString storedKey(const QString& key) {
    // "a/b" becomes "a%2Fb", one flat key.
    return key.toUtf8().toPercentEncoding();
}

} // namespace

QVariant ZRUserDefaultTool::getObjectFor(const QString& key) {
    return key.isEmpty() ? QVariant() : sharedInstance().store_.value(storedKey(key));
}

void ZRUserDefaultTool::addObject(const QVariant& value, const QString& key) {
    if (!key.isEmpty())
        sharedInstance().store_.setValue(storedKey(key), value);
}

void ZRUserDefaultTool::removeObjectFor(const QString& key) {
    if (!key.isEmpty())
        sharedInstance().store_.remove(storedKey(key));
}

bool ZRUserDefaultTool::isKeyOn(const QString& key) {
    // A missing key yields an invalid variant, whose text is empty, so it reads as off.
    return getObjectFor(key).toString() == u"on";
}

void ZRUserDefaultTool::setKeyOn(const QString& key, bool on) {
    addObject(QString(on ? "on" : "off"), key);
}
