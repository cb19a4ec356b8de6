#include "tests/support/LoadedLibraries.h"

#include <QFile>

bool multimediaBackEndLoaded() {
    QFile maps("/proc/self/maps");
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/plugins/multimedia/");
}
