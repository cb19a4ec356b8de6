#include "api/ZRLiveHttpClient.h"
#include "comments/replay/ZRPlayBackClass.h"
#include "comments/tests/ScriptedServer.h"
#include "shell/ZRLiveAppEnvironment.h"
#include "tests/support/PlatformTest.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <map>

namespace {

using namespace std::chrono_literals;

/// A replay's events as the server keeps them, answered window by window.
class Replay : public PlatformTest {
protected:
    Replay() {
        server.setHandler([this](const TinyServer::Request& request) {
            const qint64 from = request.fields.at("ts").toLongLong();
            if (failing.contains(from) && failing[from]-- != 0)
                return TinyServer::Answer{.body = "busy", .status = 503};
            QJsonArray list;
            for (const auto& [ts, id] : events)
                if (ts >= from && ts < from + 5000)
                    list.append(QJsonObject{{"ts", ts}, {"id", id}, {"type", 0}, {"content", QString::number(id)}});
            return successWith({{"list", list}});
        });
        environment.emplace(scriptedSettings(server), "1.0.0");
        api.emplace(*environment, folder.filePath("api"));
        loader.emplace(*api, "live-1");
        QObject::connect(&*loader, &ZRPlayBackClass::playBackInfo,
                         [this](const ReplayEvent& event) { delivered << event.id; });
        QObject::connect(&*loader, &ZRPlayBackClass::windowLoaded, [this] { ++loaded; });
        QObject::connect(&*loader, &ZRPlayBackClass::windowFailed, [this] { ++failed; });
    }

    /// A progress tick at the position, with the replies it asks for.
    void tick(double position) {
        const double window = loader->dataLoadTime();
        const int before = loaded + failed;
        loader->rollingAt(position);
        if (loader->dataLoadTime() != window) {
            EXPECT_TRUE(waitUntil([&] { return loaded + failed > before; }));
        }
        // The reply's events are looked at from the next tick on; what is due now goes.
        advance(0ms);
    }

    /// Moves the clock past a pause after which a window is asked for again, and waits for its answer.
    void advanceToRetry(std::chrono::milliseconds time) {
        const int before = loaded + failed;
        advance(time);
        EXPECT_TRUE(waitUntil([&] { return loaded + failed > before; }));
    }

    qsizetype requestsFor(qint64 ts) const {
        return std::ranges::count_if(server.requests, [ts](const TinyServer::Request& request) {
            return request.fields.at("ts").toLongLong() == ts;
        });
    }

    std::vector<std::pair<qint64, qint64>> events{{1500, 1}, {2000, 2}, {2300, 3}, {2700, 4}, {12999, 5}, {30000, 6}};
    /// How many more requests for the window at that start fail.
    std::map<qint64, int> failing;
    TinyServer server;
    std::optional<ZRLiveAppEnvironment> environment;
    std::optional<ZRLiveHttpClient> api;
    std::optional<ZRPlayBackClass> loader;
    QList<qint64> delivered;
    int loaded = 0;
    int failed = 0;
};

TEST_F(Replay, DeliversEventsAtTheirTimesStaggeredWhenTheyFallDueTogether) {
    tick(0);
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_EQ(loader->dataLoadTime(), 5);
    tick(0);
    EXPECT_EQ(delivered, QList<qint64>{}) << "nothing is due at 0";
    tick(1);
    EXPECT_EQ(delivered, QList<qint64>{1});
    tick(2);
    EXPECT_EQ(delivered, (QList<qint64>{1, 2})) << "the first due goes at once";
    advance(150ms);
    EXPECT_EQ(delivered, (QList<qint64>{1, 2, 3}));
    advance(150ms);
    EXPECT_EQ(delivered, (QList<qint64>{1, 2, 3, 4}));
    tick(3);
    EXPECT_EQ(server.requests.size(), 1);
    tick(4);
    EXPECT_EQ(server.requests.size(), 2) << "the next window a second ahead";
    for (double at : {5.0, 9.0, 10.0, 11.0, 12.0})
        tick(at);
    EXPECT_EQ(delivered.last(), 5) << "12999 ms is second 12";
}

TEST_F(Replay, PausesAndSeeksBothWays) {
    tick(0);
    tick(1);
    loader->pause();
    tick(2);
    EXPECT_EQ(delivered, QList<qint64>{1}) << "paused: nothing is delivered";
    loader->goOn();
    tick(2);
    advance(1s);
    EXPECT_EQ(delivered, (QList<qint64>{1, 2, 3, 4}));

    // Forward: what lies more than five seconds behind is skipped; what is due is shown.
    delivered.clear();
    loader->resetDataLoadTime();
    tick(30);
    tick(30);
    EXPECT_EQ(delivered, QList<qint64>{6});

    // Back: the entries held from later no longer block the scan.
    delivered.clear();
    loader->resetDataLoadTime();
    tick(12);
    tick(13);
    EXPECT_EQ(delivered, QList<qint64>{5});
    delivered.clear();
    loader->resetDataLoadTime();
    tick(2);
    tick(2.5);
    advance(1s);
    EXPECT_EQ(delivered, (QList<qint64>{2, 3, 4}));
}

TEST_F(Replay, DropsWhatASeekLeftBehind) {
    tick(1);
    tick(1);
    tick(2);
    // Three due together; the seek comes before the second is handed out.
    loader->resetDataLoadTime();
    advance(1s);
    EXPECT_EQ(delivered, (QList<qint64>{1, 2})) << "deliveries scheduled before the seek are dropped";
}

TEST_F(Replay, AsksAgainForAFailedWindowAfterGrowingPausesAndShowsItInItsPlace) {
    events.emplace_back(6500, 7);
    failing[5000] = 2;
    tick(0);
    tick(4);
    EXPECT_EQ(failed, 1);
    advance(999ms);
    EXPECT_EQ(requestsFor(5000), 1) << "asked again only after the first pause";
    advanceToRetry(1ms);
    EXPECT_EQ(requestsFor(5000), 2);
    EXPECT_EQ(failed, 2);

    // The next window arrives before the failed one does.
    tick(9);
    EXPECT_EQ(requestsFor(10000), 1);
    advance(1999ms);
    EXPECT_EQ(requestsFor(5000), 2) << "the second pause is twice the first";
    advanceToRetry(1ms);
    EXPECT_EQ(requestsFor(5000), 3);
    tick(9);
    tick(12);
    advance(1s);
    EXPECT_EQ(delivered, (QList<qint64>{1, 2, 3, 4, 7, 5})) << "the late window's event shows before the next window's";
}

TEST_F(Replay, StopsAskingForAWindowLeftBehindOrBeforeASeek) {
    failing[30000] = 100;
    loader->resetDataLoadTime();
    tick(30);
    EXPECT_EQ(failed, 1);
    // Its events could no longer show once play is more than a window past its end.
    tick(41);
    advance(1s);
    tick(41);
    EXPECT_EQ(requestsFor(30000), 1);

    failing[0] = 100;
    loader->resetDataLoadTime();
    tick(0);
    EXPECT_EQ(requestsFor(0), 1);
    loader->resetDataLoadTime();
    failing.clear();
    tick(2);
    advance(2s);
    tick(6);
    EXPECT_EQ(requestsFor(0), 1) << "the seek's own window is asked for afresh; the failed one is not asked again";
    EXPECT_EQ(requestsFor(2000), 1);
}

} // namespace
