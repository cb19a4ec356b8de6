// Flings the hot grid of the home tab through 200 tiles in a real window and prints the frame times.
//
//   feed-bench [--no-covers] [SECONDS]
//
// Prints one line per run: "frames N p50 MS p99 MS". With --no-covers the tiles carry no pictures: the peer that
// shows what the covers cost.
#include "api/ZRLiveHttpClient.h"
#include "bench/Fling.h"
#include "home/ZRLiveHotView.h"
#include "platform/Platform.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "shell/ZRLiveNotificationCenter.h"
#include "tests/support/TinyServer.h"
#include "tests/support/VirtualDisplay.h"
#include "ui_kit/UiKit.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Serves a made-up tile list and its cover pictures from an in-process TinyServer, and points a
// real client, hot view and QML page at it. The page is flung only once all the tiles have
// arrived, so loading the list stays out of the frame times. The server's handler and the settings
// must be ready before the client is built on them.
constexpr int kTiles = 200;

// Without covers the two picture addresses are empty and every other field stays the same, so the
// two runs differ in pictures alone. Tile 12, for example, gets scid 10012, status 11, topic 5, an
// address and 256 online.
QByteArray rankList(const QUrl& server, bool covers) {
    QJsonArray list;
    for (int i = 0; i < kTiles; ++i) {
        const QString cover = covers ? server.toString() + QString("/covers/%1.jpg").arg(i) : QString();
        list.append(QJsonObject{{"scid", QString::number(10000 + i)},
                                {"type", 0},
                                {"status", i % 3 == 0 ? 11 : 10},
                                {"nickname", QString("主播%1").arg(i)},
                                {"title", QString("#话题%1# 今晚一起看星星").arg(i % 7)},
                                {"address", i % 4 == 0 ? QString("厦门") : QString()},
                                {"online", 100 + i * 13},
                                {"views", 2000 + i},
                                {"ytypevt", i % 3},
                                {"covers", QJsonObject{{"s", cover}, {"b", cover}}}});
    }
    // The count equals the length of the list, so one answer carries all the tiles.
    const QJsonObject data{{"page", 1}, {"count", kTiles}, {"expire", 0}, {"list", list}};
    return QJsonDocument(QJsonObject{{"result", 1}, {"data", data}}).toJson(QJsonDocument::Compact);
}

} // namespace

int main(int argc, char** argv) {
    // The display and the platform variable must both be set up before QGuiApplication, which
    // picks its platform plugin as it is constructed. Declared first, the display is also
    // destroyed last.
    VirtualDisplay display;
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments().mid(1);
    const bool covers = !args.contains("--no-covers");
    // Only the last argument can give the seconds: "--no-covers 5" runs for 5, while "5
    // --no-covers" falls back to 8.
    const int seconds = args.isEmpty() || args.last().startsWith("--") ? 8 : args.last().toInt();

    // Declared ahead of everything that is given a path in it, so the directory is removed after
    // they are gone.
    QTemporaryDir folder;
    Platform platform(Platform::Options::standIns(folder.path()));
    ZRLiveNotificationCenter centre;
    ui_kit::Services kit(folder.filePath("images"));

    // Each picture is made on its first request and kept, so asking again costs no drawing. The
    // handler holds the map by reference, hence its place before the server.
    std::map<int, QByteArray> pictures;
    TinyServer server;
    server.setHandler([&](const TinyServer::Request& request) -> std::optional<TinyServer::Answer> {
        if (request.path.startsWith("/covers/")) {
            // mid(8) drops "/covers/", so "/covers/17.jpg" leaves "17.jpg" and gives index 17.
            const int index = request.path.mid(8).split('.').value(0).toInt();
            if (!pictures.contains(index))
                pictures[index] = numberedPicture(index);
            return TinyServer::Answer{.body = pictures[index], .headers = {{"Content-Type", "image/jpeg"}}};
        }
        // Any path outside /covers/ gets the tile list, whatever was asked for.
        return TinyServer::deflated(rankList(server.url(), covers));
    });
    ServerSettings settings;
    // All five addresses lead to the local server, so whichever one a request uses, the handler
    // above answers it.
    settings.api = settings.pay = settings.upload = settings.playback = settings.cdn = server.url();
    settings.keys = {QByteArray(64, '1'), QByteArray(64, '2'), QByteArray(64, '3'), QByteArray(64, '4'),
                     QByteArray(64, '5')};
    ZRLiveAppEnvironment environment(SettingsByMode{{BuildMode::Release, settings}}, "1.0.0");
    ZRLiveHttpClient client(environment, folder.filePath("api"));
    ZRLiveHotView hot(client);

    QQuickView view;
    ui_kit::install(*view.engine());
    // Has to precede setSource(), which creates the root object and takes the initial properties
    // then.
    view.setInitialProperties({{"hot", QVariant::fromValue(&hot)}});
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(375, 667 - 64 - 49);
    view.setSource(QUrl("qrc:/qt/qml/Chengyutai/Home/HotView.qml"));
    view.show();
    QElapsedTimer wait;
    wait.start();
    // Pumping events lets the request and its answer move forward. The loop ends on a full list or
    // after 20 seconds, so the count is tested again below to tell which.
    while (hot.tiles()->rowCount() < kTiles && wait.elapsed() < 20000)
        QGuiApplication::processEvents(QEventLoop::AllEvents, 50);
    if (hot.tiles()->rowCount() < kTiles) {
        std::fprintf(stderr, "feed-bench: the tiles did not arrive\n");
        return 1;
    }
    // Found by objectName, so the name has to match the one in HotView.qml.
    auto* grid = view.rootObject()->findChild<QQuickItem*>("hotGrid");
    if (!grid) {
        std::fprintf(stderr, "feed-bench: no grid\n");
        return 1;
    }

    const FlingFigures figures = fling(view, *grid, seconds);
    // The picture is taken after the fling, so grabbing the window adds nothing to the frame
    // times. An unset or empty variable skips it.
    if (const QByteArray shot = qgetenv("FEED_BENCH_SHOT"); !shot.isEmpty())
        view.grabWindow().save(QString::fromLocal8Bit(shot));
    std::printf("frames %zu p50 %.1f p99 %.1f\n", figures.frames, figures.p50, figures.p99);
    return 0;
}
