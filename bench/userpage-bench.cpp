// Flings a member's page through 200 posts with covers in a real window and prints the frame times.
//
//   userpage-bench [SECONDS]
//
// Prints one line per run: "frames N p50 MS p99 MS", as feed-bench does for the home tab's grid, its peer.
#include "api/ZRLiveHttpClient.h"
#include "bench/Fling.h"
#include "platform/Platform.h"
#include "profiles/user/ZRLiveUserViewController.h"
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

// The server hands out all of these in one answer, and main() starts the fling only once the
// page's model holds this many rows.
constexpr int kPosts = 200;

// Wraps an answer's payload the way both API replies here are sent: {"result":1,"data":{...}}, in
// compact form.
QByteArray envelope(const QJsonObject& data) {
    return QJsonDocument(QJsonObject{{"result", 1}, {"data", data}}).toJson(QJsonDocument::Compact);
}

// The avatar is picture 299 and the three guards use 300 to 302, all above the cover numbers 0 to
// 199, so no cover shares a URL with them. Picture URLs are absolute and built from the server's
// own address, hence the parameter.
QByteArray memberInfo(const QUrl& server) {
    QJsonArray guards;
    for (int i = 0; i < 3; ++i)
        guards.append(QJsonObject{{"memberid", QString::number(2000 + i)},
                                  {"avatar", server.toString() + QString("/pictures/%1.jpg").arg(300 + i)},
                                  {"ytypevt", i % 2}});
    return envelope({{"memberid", "1001"},
                     {"nickname", "澄屿小鹿"},
                     {"avatar", server.toString() + "/pictures/299.jpg"},
                     {"desc", "每晚八点，海边见"},
                     {"sex", 2},
                     {"level", 12},
                     {"ytypevt", 1},
                     {"ytypename", "澄屿台认证主播"},
                     {"focustotal", 12},
                     {"fanstotal", 45678},
                     {"givegoldcoin", 2568},
                     {"watchmembers", guards}});
}

// Posts repeat in threes so that the list mixes kinds: i % 3 == 0 gives type 0 with status 10, 1
// gives type 0 with status 11, and 2 gives type 1 with status 11 and a description. Post 5, for
// example, is a photo with scid 10005, cover /pictures/5.jpg and 165 online. Each post has its own
// cover, so scrolling keeps meeting new pictures.
QByteArray posts(const QUrl& server) {
    QJsonArray list;
    for (int i = 0; i < kPosts; ++i) {
        const QString cover = server.toString() + QString("/pictures/%1.jpg").arg(i);
        const bool photo = i % 3 == 2;
        list.append(QJsonObject{{"scid", QString::number(10000 + i)},
                                {"type", photo ? 1 : 0},
                                {"status", photo ? 11 : (i % 3 == 0 ? 10 : 11)},
                                {"memberid", "1001"},
                                {"nickname", "澄屿小鹿"},
                                {"avatar", server.toString() + "/pictures/299.jpg"},
                                {"title", QString("#话题%1# 今晚一起看星星").arg(i % 7)},
                                {"desc", photo ? QString("#海边日落# 第%1张").arg(i) : QString()},
                                {"online", 100 + i * 13},
                                {"views", 2000 + i},
                                {"praise_count", 30 + i},
                                {"comment_count", i % 9},
                                {"width", 480},
                                {"height", 480},
                                {"createtime", 1700000000 + i * 60},
                                {"ytypevt", 1},
                                {"covers", QJsonObject{{"s", cover}, {"b", cover}}}});
    }
    // Count and total are equal, which tells the client that this single page is the whole list.
    return envelope({{"page", 1}, {"count", kPosts}, {"total", kPosts}, {"list", list}});
}

} // namespace

int main(int argc, char** argv) {
    VirtualDisplay display;
    // Qt reads this while QGuiApplication is constructed, so it has to be set before that line.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments().mid(1);
    // Without an argument the fling lasts 8 seconds; text that is not a number becomes 0.
    const int seconds = args.isEmpty() ? 8 : args.last().toInt();

    // Declared ahead of everything that is given a path inside it, because locals are destroyed in
    // reverse order and the folder is removed with this object.
    QTemporaryDir folder;
    Platform platform(Platform::Options::standIns(folder.path()));
    ZRLiveNotificationCenter centre;
    ui_kit::Services kit(folder.filePath("images"));

    // Pictures already drawn, by number. The handler holds a reference to this map, so it is
    // declared before the server and outlives it.
    std::map<int, QByteArray> pictures;
    TinyServer server;
    server.setHandler([&](const TinyServer::Request& request) -> std::optional<TinyServer::Answer> {
        if (request.path.startsWith("/pictures/")) {
            // The prefix is 10 characters long: "/pictures/42.jpg" leaves "42.jpg", which gives
            // 42.
            const int index = request.path.mid(10).split('.').value(0).toInt();
            if (!pictures.contains(index))
                pictures[index] = numberedPicture(index);
            return TinyServer::Answer{.body = pictures[index], .headers = {{"Content-Type", "image/jpeg"}}};
        }
        if (request.path == "/member/api/get_member_info")
            return TinyServer::deflated(memberInfo(server.url()));
        // Every other path gets the posts, whatever page or parameters were asked for.
        return TinyServer::deflated(posts(server.url()));
    });
    ServerSettings settings;
    // Every service address leads to the local server, which therefore has to exist before the
    // settings are filled in.
    settings.api = settings.pay = settings.upload = settings.playback = settings.cdn = server.url();
    settings.keys = {QByteArray(64, '1'), QByteArray(64, '2'), QByteArray(64, '3'), QByteArray(64, '4'),
                     QByteArray(64, '5')};
    ZRLiveAppEnvironment environment(SettingsByMode{{BuildMode::Release, settings}}, "1.0.0");
    ZRLiveHttpClient client(environment, folder.filePath("api"));
    // Lives on the stack and is handed to QML as a plain pointer, so it must stay declared before
    // the view, which is then destroyed first.
    ZRLiveUserViewController page(client, "1001");

    QQuickView view;
    ui_kit::install(*view.engine());
    // Initial properties are applied when the root object is created, so this must come before
    // setSource().
    view.setInitialProperties({{"controller", QVariant::fromValue(&page)}});
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(375, 667);
    view.setSource(page.view());
    view.show();
    QElapsedTimer wait;
    wait.start();
    // No exec() runs here, so this loop delivers the events that loading depends on. It waits for
    // the backdrop as well as the posts, but after 20 seconds only missing posts end the run.
    while ((page.posts()->rowCount() < kPosts || page.backdrop()->picture().isEmpty()) && wait.elapsed() < 20000)
        QGuiApplication::processEvents(QEventLoop::AllEvents, 50);
    if (page.posts()->rowCount() < kPosts) {
        std::fprintf(stderr, "userpage-bench: the posts did not arrive\n");
        return 1;
    }
    // Looked up by the objectName set in the page's QML; renaming it there ends the run with "no
    // list".
    auto* list = view.rootObject()->findChild<QQuickItem*>("userPosts");
    if (!list) {
        std::fprintf(stderr, "userpage-bench: no list\n");
        return 1;
    }

    const FlingFigures figures = fling(view, *list, seconds);
    // Taken after the fling, so that grabbing and saving the window adds nothing to the measured
    // frames.
    if (const QByteArray shot = qgetenv("USERPAGE_BENCH_SHOT"); !shot.isEmpty())
        view.grabWindow().save(QString::fromLocal8Bit(shot));
    std::printf("frames %zu p50 %.1f p99 %.1f\n", figures.frames, figures.p50, figures.p99);
    return 0;
}
