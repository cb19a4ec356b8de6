#include "backend/streams/ReplayEvents.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>

using namespace backend;

namespace {

/// The "ts" of each event in the window, checking on the way that ids are distinct and never 0.
std::vector<qint64> times(const QJsonArray& window, std::set<qint64>& ids) {
    std::vector<qint64> ts;
    for (const auto event : window) {
        const qint64 id = event.toObject()["id"].toInteger();
        EXPECT_NE(id, 0);
        EXPECT_TRUE(ids.insert(id).second) << "id " << id << " twice";
        ts.push_back(event.toObject()["ts"].toInteger());
    }
    return ts;
}

} // namespace

// Events come back in 5 s windows sorted by their time in the live, with distinct ids, also after a restart; the
// payload's own id and ts are overruled.
TEST(ReplayEvents, servesSortedWindowsWithDistinctIds) {
    QTemporaryDir folder;
    {
        ReplayEvents events(folder.path());
        EXPECT_EQ(events.record("a", 1000, {{"content", "before the start"}}), 0);
        events.begin("a", 100000);
        events.begin("a", 200000); // a live keeps its first time 0
        EXPECT_EQ(events.startOf("a"), 100000);
        for (const qint64 at : {106000, 101000, 104999, 100000, 105000, 99000})
            EXPECT_GT(events.record("a", at, {{"type", 0}, {"id", 0}, {"ts", 77}}), 0);
    }
    ReplayEvents events(folder.path());
    events.recordAt("a", 3000, {{"type", 1}});

    std::set<qint64> ids;
    EXPECT_EQ(times(events.window("a", 0), ids), (std::vector<qint64>{0, 0, 1000, 3000, 4999}));
    EXPECT_EQ(times(events.window("a", 5000), ids), (std::vector<qint64>{5000, 6000}));
    EXPECT_TRUE(events.window("a", 10000).isEmpty());
    EXPECT_EQ(ids.size(), 7u);
}

// A live id that is not a stream name reaches no file; a torn last line is skipped.
TEST(ReplayEvents, refusesBadNamesAndSurvivesATornFile) {
    QTemporaryDir folder;
    ReplayEvents events(folder.path());
    events.begin("../b", 0);
    EXPECT_EQ(events.recordAt("../b", 0, {}), 0);
    EXPECT_EQ(events.recordAt("", 0, {}), 0);

    {
        ReplayEvents writer(folder.path());
        writer.begin("c", 0);
        writer.record("c", 10, {});
    }
    QFile file(folder.path() + "/c/events.jsonl");
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(R"({"id":9,"ts":)");
    file.close();
    ReplayEvents reader(folder.path());
    EXPECT_EQ(reader.window("c", 0).size(), 1);
    EXPECT_EQ(reader.recordAt("c", 20, {}), 2);
}
