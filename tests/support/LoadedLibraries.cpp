/*
 * Searches the text of /proc/self/maps, read anew on each call; an unreadable file counts as
 * nothing loaded.
 */
#include "tests/support/LoadedLibraries.h"

#include <QFile>

namespace {
QByteArray maps() {
    QFile file("/proc/self/maps");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

bool multimediaBackEndLoaded() {
    return maps().contains("/plugins/multimedia/");
}

bool libraryMapped(const char* name) {
    return maps().contains(QByteArray("/") + name);
}
