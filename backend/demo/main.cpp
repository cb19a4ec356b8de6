// Fills a stock folder with the demo media that does not depend on a backend's members, for backends started with
// --demo-media to copy instead of making it again. The folder is replaced whole, and holds a file "made" at the end.

#include "backend/demo/DemoMedia.h"
#include "backend/streams/StreamService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: chengyutai-demo-media FOLDER\n");
        return 2;
    }
    const QString folder = QDir::cleanPath(QDir::current().absoluteFilePath(arguments[1]));
    const QString part = folder + ".part";
    QDir(part).removeRecursively();
    bool made = false;
    QString error;
    {
        backend::StreamService streams({.dataFolder = part});
        backend::demo::DemoMedia media(streams);
        made = media.prepareStock();
        error = media.error();
    }
    QFile stamp(part + "/made");
    made = made && stamp.open(QIODevice::WriteOnly) && stamp.write("demo media\n") > 0;
    stamp.close();
    if (made) {
        QDir(folder).removeRecursively();
        made = QDir().rename(part, folder);
        error = "cannot rename " + part;
    }
    if (!made) {
        QDir(part).removeRecursively();
        std::fprintf(stderr, "chengyutai-demo-media: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
