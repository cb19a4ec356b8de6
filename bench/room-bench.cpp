// The live room in the real application window under Xvfb, with a demo live playing and the backend pushing
// comments, praise, entrances and gifts into it at 10, 100, 1,000 and 10,000 a second.
//
//   room-bench [--short | --long]
//
// Prints one line per figure, "NAME VALUE": "p99@RATE" (the 99th percentile of the frame times in milliseconds at
// that rate), then the memory of the process in MB: "rss-soak-start", "rss-soak-end" and "rss-soak-max" over ten
// minutes at 1,000 pushes a second, and "rss-pages-10", "rss-pages-end" and "rss-pages-max" over 100 page changes;
// --long replaces the soak and the page changes by an hour at 10,000 pushes a second, drawing without pause all the
// while: "p99-hour" over all its frames, "p99-minute-worst" of its minutes, "rss-minute-10" and "rss-minute-60" (and
// "rss-minute-N" for each minute, with "private-minute-N", the part of it that is the process's own) and
// "comments-hour" of "sent-hour";
// "rss-launch" and "rss-room" are the memory before the room opened and once it plays; each "private-" figure beside
// an "rss-" one is the part of it that is the process's own, without the pages of mapped files (libraries, fonts)
// that the system shares and can drop.
// "frames@RATE" counts the frames measured. --short measures for less time (a minute of soak, 20 page changes) for a
// quick look. With ROOM_BENCH_SHOT=FILE it saves the window as it was at 1,000 a second; ROOM_BENCH_SOAK_MS and
// ROOM_BENCH_PAGES set the soak and the page changes, ROOM_BENCH_MINUTES the length of --long's run (60 unless
// set; its last minute's memory is then the one compared); ROOM_BENCH_TRACE=1 reports each page's memory on the error
// stream, and ROOM_BENCH_TRACE=FOLDER also keeps the process's memory map there at launch, in the room, after the
// soak and every fifth page.
//
// The frame time is the time between two frames while the window draws without pause, as it does while anything in
// the room moves: each frame asks for the next.
#include "api/ZRLiveHttpClient.h"
#include "app/AppDelegate.h"
#include "live_room/LiveRoomScreen.h"
#include "live_room/LiveVisit.h"
#include "live_room/RoomMedia.h"
#include "platform/ZRUserDefaultTool.h"
#include "tests/support/BackendFixture.h"
#include "tests/support/VirtualDisplay.h"
#include "ui_kit/navigation/NavigationStack.h"
#include "ui_kit/navigation/Navigator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRates[] = {10, 100, 1000};
/// Measured last, after the memory figures, so that what its backlog holds does not count in them.
constexpr int kBusiest = 10000;

double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())))];
}

double residentMegabytes(bool privateOnly = false) {
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    const double pages = fields.value(1).toDouble() - (privateOnly ? fields.value(2).toDouble() : 0);
    return pages * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

/// Runs the event loop for the time given.
void run(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

/// Does what a tap or a swipe does: from the event loop, as the application's own input is. What is deleted later on
/// the way (views, delegates) goes once it has returned there; called straight from main(), it would stay for good.
void fromEventLoop(std::function<void()> action) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(action), Qt::QueuedConnection);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

bool runUntil(const std::function<bool()>& done, int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

LiveRoomScreen* topRoom() {
    NavigationStack* stack = Navigator::sharedInstance().topStack();
    return stack ? qobject_cast<LiveRoomScreen*>(stack->top()) : nullptr;
}

bool isPlaying(LiveRoomScreen* room) {
    return room && room->visit() && room->media() && room->media()->showingVideo();
}

/// Asks the backend to push `rate` events a second into the live's room; 0 stops them.
bool setLoad(const QString& scid, int rate) {
    QObject owner;
    std::optional<bool> done;
    ZRLiveHttpClient::sharedInstance().call(
        ApiRequest{.path = "/_room_load", .fields = {{"scid", scid}, {"rate", QString::number(rate)}}},
        Callbacks<bool>{.context = &owner,
                        .success = [&](bool) { done = true; },
                        .failure = [&](const ApiError&) { done = false; }},
        [](const Envelope&) { return std::optional(true); });
    return runUntil([&] { return done.has_value(); }, 10000) && *done;
}

QString firstRunningLive() {
    QObject owner;
    std::optional<QString> scid;
    ZRLiveHttpClient::sharedInstance().call(
        ApiRequest{.path = "/live/api/get_new_live_videos"},
        Callbacks<QString>{.context = &owner,
                           .success = [&](const QString& found) { scid = found; },
                           .failure = [&](const ApiError&) { scid = QString(); }},
        [](const Envelope& envelope) { return std::optional(envelope.data["list"][0]["scid"].text()); });
    runUntil([&] { return scid.has_value(); }, 10000);
    return scid.value_or(QString());
}

/// With ROOM_BENCH_TRACE=FOLDER, keeps the process's memory map there under the name given.
void keepMemoryMap(const QString& name) {
    const QString folder = qEnvironmentVariable("ROOM_BENCH_TRACE");
    if (!folder.startsWith('/'))
        return;
    QFile maps("/proc/self/smaps");
    QFile copy(QStringLiteral("%1/smaps-%2.txt").arg(folder, name));
    if (maps.open(QIODevice::ReadOnly) && copy.open(QIODevice::WriteOnly))
        copy.write(maps.readAll());
}

/// The frame times while the window draws without pause, for the time given. Each frame is timed where it is swapped,
/// on the render thread: were it timed where the window's own thread hears of it, a stall of that thread would show
/// as a burst of short frames instead of one long one.
class FrameClock {
public:
    explicit FrameClock(QQuickWindow& window) : window_(window) {
        clock_.start();
        QObject::connect(
            &window, &QQuickWindow::frameSwapped, &window,
            [this] {
                const qint64 now = clock_.nsecsElapsed();
                {
                    std::lock_guard lock(mutex_);
                    if (measuring_ && last_ >= 0)
                        frames_.push_back(static_cast<double>(now - last_) / 1e6);
                    last_ = now;
                }
                QMetaObject::invokeMethod(&window_, &QQuickWindow::update, Qt::QueuedConnection);
            },
            Qt::DirectConnection);
    }

    std::vector<double> measure(int milliseconds) {
        {
            std::lock_guard lock(mutex_);
            frames_.clear();
            last_ = -1;
            measuring_ = true;
        }
        window_.update();
        run(milliseconds);
        std::lock_guard lock(mutex_);
        measuring_ = false;
        return frames_;
    }

private:
    QQuickWindow& window_;
    QElapsedTimer clock_;
    std::mutex mutex_;
    qint64 last_ = -1;
    bool measuring_ = false;
    std::vector<double> frames_;
};

int fail(const char* why) {
    std::fprintf(stderr, "room-bench: %s\n", why);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    VirtualDisplay display;
    qputenv("QT_QPA_PLATFORM", "xcb");
    const QTemporaryDir home;
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        qputenv(variable, home.path().toUtf8());
    QGuiApplication application(argc, argv);
    QQuickStyle::setStyle("Basic");
    const bool quick = QGuiApplication::arguments().contains("--short");
    const bool hour = QGuiApplication::arguments().contains("--long");
    const int measureMs = quick ? 10000 : 30000;
    const int soakMs = qEnvironmentVariableIntValue("ROOM_BENCH_SOAK_MS") > 0
                           ? qEnvironmentVariableIntValue("ROOM_BENCH_SOAK_MS")
                           : (quick ? 60000 : 600000);
    const int pages = qEnvironmentVariableIntValue("ROOM_BENCH_PAGES") > 0
                          ? qEnvironmentVariableIntValue("ROOM_BENCH_PAGES")
                          : (quick ? 20 : 100);

    QTemporaryDir folder;
    Platform platform(Platform::Options::standIns(folder.path()));
    BackendProcess backend(folder.filePath("backend"));
    if (!backend.start())
        return fail("the backend did not start");
    QDir().mkpath(folder.filePath("settings"));
    QFile file(folder.filePath("settings/release.ini"));
    if (!file.open(QIODevice::WriteOnly) || file.write(backend.settingsFile()) <= 0)
        return fail("cannot write the settings");
    file.close();

    QString error;
    const std::optional<SettingsByMode> settings = loadSettingsFolder(folder.filePath("settings"), &error);
    if (!settings)
        return fail("cannot read the settings");
    ZRUserDefaultTool::setKeyOn("kRemoveLoginWhenFirst110", true);
    AppDelegate delegate(*settings, "1.0.0");
    if (!delegate.applicationDidFinishLaunching() || !delegate.window())
        return fail("the application did not start");
    QQuickWindow& window = *delegate.window();
    if (!signInThroughApi(ZRLiveHttpClient::sharedInstance(), "13800000005"))
        return fail("cannot sign in");
    emit ZRLiveNotificationCenter::sharedInstance().userInfoDidChange();

    run(2000);
    std::printf("rss-launch %.0f\nprivate-launch %.0f\n", residentMegabytes(), residentMegabytes(true));
    keepMemoryMap("launch");
    QString scid = firstRunningLive();
    if (scid.isEmpty())
        return fail("no live is running");
    fromEventLoop([&scid] { ZRLiveAppEnvironment::sharedInstance().open(route::LiveRoom{scid}); });
    if (!runUntil([] { return isPlaying(topRoom()); }, 60000))
        return fail("the room does not play");
    run(3000);
    std::printf("rss-room %.0f\nprivate-room %.0f\n", residentMegabytes(), residentMegabytes(true));
    keepMemoryMap("room");

    FrameClock frames(window);
    // What reached the room, to tell a room that keeps up from one that was cut off.
    qint64 comments = 0;
    QObject::connect(topRoom()->visit(), &LiveVisit::commentArrived, [&comments] { ++comments; });
    const auto measureAt = [&](int rate) {
        if (!setLoad(scid, rate))
            return false;
        run(3000); // the room fills up first
        const qint64 before = comments;
        const std::vector<double> times = frames.measure(measureMs);
        std::printf("p99@%d %.1f\nframes@%d %zu\n", rate, percentile(times, 0.99), rate, times.size());
        // A third of the pushes are comments.
        std::printf("comments@%d %lld\nsent@%d %d\n", rate, comments - before, rate, rate * measureMs / 1000 / 3);
        std::fflush(stdout);
        return true;
    };
    for (const int rate : kRates)
        if (!measureAt(rate))
            return fail("the backend refused the load");
    if (const QByteArray shot = qgetenv("ROOM_BENCH_SHOT"); !shot.isEmpty())
        window.grabWindow().save(QString::fromLocal8Bit(shot));

    if (hour) {
        // An hour at the busiest rate, the frames measured a minute at a time and the memory after each minute.
        if (!setLoad(scid, kBusiest))
            return fail("the backend refused the load");
        std::vector<double> all;
        double worstMinute = 0;
        const qint64 before = comments;
        const int minutes = qEnvironmentVariableIntValue("ROOM_BENCH_MINUTES") > 0
                                ? qEnvironmentVariableIntValue("ROOM_BENCH_MINUTES")
                                : 60;
        for (int minute = 1; minute <= minutes; ++minute) {
            const std::vector<double> times = frames.measure(60000);
            worstMinute = std::max(worstMinute, percentile(times, 0.99));
            all.insert(all.end(), times.begin(), times.end());
            std::printf("rss-minute-%d %.0f\nprivate-minute-%d %.0f\n", minute, residentMegabytes(), minute,
                        residentMegabytes(true));
            std::fflush(stdout);
            // A backend that stopped leaves a quiet room, whose frames would pass for the busy room's.
            if (!backend.isRunning()) {
                std::fprintf(stderr, "the backend stopped in minute %d; its log ends:\n%s\n", minute,
                             backend.readLog().right(8000).constData());
                return fail("the backend stopped");
            }
        }
        setLoad(scid, 0);
        std::printf("p99-hour %.1f\nframes-hour %zu\np99-minute-worst %.1f\ncomments-hour %lld\nsent-hour %d\n",
                    percentile(all, 0.99), all.size(), worstMinute, comments - before, kBusiest * minutes * 60 / 3);
        return 0;
    }

    // Memory over a long busy time, sampled every ten seconds after the first minute's warm-up of caches.
    double soakStart = 0, soakMax = 0;
    QElapsedTimer soak;
    soak.start();
    while (soak.elapsed() < soakMs) {
        run(10000);
        const double rss = residentMegabytes();
        if (soakStart == 0)
            soakStart = rss;
        soakMax = std::max(soakMax, rss);
    }
    std::printf("rss-soak-start %.0f\nrss-soak-end %.0f\nrss-soak-max %.0f\n", soakStart, residentMegabytes(), soakMax);
    keepMemoryMap("soak");
    std::fflush(stdout);
    setLoad(scid, 0);

    // Page through the lives, each under a light load while it shows.
    double pagesTenth = 0, pagesMax = 0;
    QString loaded = scid;
    for (int page = 1; page <= pages; ++page) {
        LiveRoomScreen* room = topRoom();
        if (!room)
            return fail("the room went away");
        fromEventLoop([room] { room->page(1); });
        runUntil([] { return isPlaying(topRoom()); }, 15000);
        if (LiveRoomScreen* now = topRoom(); now && now->visit()) {
            setLoad(loaded, 0);
            loaded = now->visit()->scid();
            setLoad(loaded, 100);
        }
        run(1000);
        const double rss = residentMegabytes();
        if (qEnvironmentVariableIsSet("ROOM_BENCH_TRACE"))
            std::fprintf(stderr, "page %d %s rss %.0f heap %.0f free %.0f\n", page, qPrintable(loaded), rss,
                         double(mallinfo2().uordblks) / (1024.0 * 1024.0),
                         double(mallinfo2().fordblks) / (1024.0 * 1024.0));
        if (page % 5 == 0)
            keepMemoryMap(QString::number(page));
        if (page == 10)
            pagesTenth = rss;
        pagesMax = std::max(pagesMax, rss);
    }
    setLoad(loaded, 0);
    std::printf("rss-pages-10 %.0f\nrss-pages-end %.0f\nrss-pages-max %.0f\nprivate-pages-end %.0f\n", pagesTenth,
                residentMegabytes(), pagesMax, residentMegabytes(true));

    // The busiest rate, in the live the paging ended in.
    LiveRoomScreen* last = topRoom();
    if (!last || !last->visit())
        return fail("the room went away");
    QObject::connect(last->visit(), &LiveVisit::commentArrived, [&comments] { ++comments; });
    scid = loaded;
    if (!measureAt(kBusiest))
        return fail("the backend refused the load");
    setLoad(scid, 0);
    return 0;
}
