// Flings the photo picker's grid through a library of 2,000 generated photos in a real window and prints the frame
// times, with the upper area slid away as a user does to browse.
//
//   photos-bench [SECONDS]
//
// Prints one line: "frames N p50 MS p99 MS".
#include "bench/Fling.h"
#include "creation/photo/ZRPhotoPickerViewController.h"
#include "platform/Platform.h"
#include "platform/ThreadReaper.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "tests/support/VirtualDisplay.h"
#include "ui_kit/UiKit.h"
#include "ui_kit/navigation/Navigator.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kPhotos = 2000;

/// The library: numbered pictures a minute apart, newest first, in a hundred distinct ones reused under new names.
void fillLibrary(const QString& root) {
    QDir().mkpath(root);
    std::vector<QByteArray> pictures;
    pictures.reserve(100);
    for (int i = 0; i < 100; ++i)
        pictures.push_back(numberedPicture(i));
    const QDateTime start = QDateTime::currentDateTime();
    for (int i = 0; i < kPhotos; ++i) {
        QFile file(QString("%1/IMG_%2.jpg").arg(root).arg(i, 4, 10, QChar('0')));
        if (!file.open(QIODevice::WriteOnly))
            continue;
        file.write(pictures[i % pictures.size()]);
        file.setFileTime(start.addSecs(-60 * i), QFileDevice::FileModificationTime);
    }
}

} // namespace

int main(int argc, char** argv) {
    VirtualDisplay display;
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments().mid(1);
    const int seconds = args.isEmpty() ? 8 : args.last().toInt();

    QTemporaryDir folder;
    Platform platform(Platform::Options::standIns(folder.path()));
    platform.permissions.setStatus(Permissions::Kind::Photos, Permissions::Status::Granted);
    fillLibrary(platform.photos.root());
    ZRLiveNotificationCenter centre;
    ui_kit::Services kit(folder.filePath("images"));

    auto* picker = ZRPhotoPickerViewController::forPicturePost();
    kit.navigator.present(picker, false);
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    ui_kit::install(*view.engine());
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setInitialProperties({{"controller", QVariant::fromValue(static_cast<CKBaseViewController*>(picker))}});
    view.setSource(picker->view());
    view.resize(375, 667);
    view.show();
    QElapsedTimer wait;
    wait.start();
    while (picker->grid()->rowCount() < kPhotos && wait.elapsed() < 20000)
        QGuiApplication::processEvents(QEventLoop::AllEvents, 50);
    auto* grid = view.rootObject()->findChild<QQuickItem*>("photoGrid");
    if (picker->grid()->rowCount() < kPhotos || !grid) {
        std::fprintf(stderr, "photos-bench: the library did not load\n");
        return 1;
    }
    picker->dragTapped();
    wait.restart();
    while (wait.elapsed() < 800)
        QGuiApplication::processEvents(QEventLoop::AllEvents, 20);

    const FlingFigures figures = fling(view, *grid, seconds);
    if (const QByteArray shot = qgetenv("PHOTOS_BENCH_SHOT"); !shot.isEmpty())
        view.grabWindow().save(QString::fromLocal8Bit(shot));
    std::printf("frames %zu p50 %.1f p99 %.1f\n", figures.frames, figures.p50, figures.p99);
    kit.navigator.dismissAll(false);
    ThreadReaper::shared().joinAll();
    return 0;
}
