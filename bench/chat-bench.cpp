// The cost of one chat row as the room's comment list takes it, in a fresh room and in one that has been
// chatting for an hour; the bounded list should make the two the same.

#include "comments/table/ZRLiveCommentTable.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int kHourOfRows = 30 * 3600; // a busy room: thirty rows a second

RoomPerson writer(int i) {
    return {.memberId = QString::number(100000 + i % 500),
            .nickname = QStringLiteral("观众%1").arg(i % 500),
            .avatar = QStringLiteral("http://127.0.0.1:8080/avatars/%1.png").arg(i % 500),
            .level = i % 18,
            .ytypevt = i % 3};
}

void appendRows(benchmark::State& state, int before) {
    ZRLiveCommentTable table;
    for (int i = 0; i < before; ++i)
        table.appendComment(writer(i), QStringLiteral("主播好厉害 👍 第%1条").arg(i));
    int i = before;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the loop's value is a token, never read
        table.appendComment(writer(i), QStringLiteral("主播好厉害 👍 第%1条").arg(i));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}

void rowInTheFirstMinute(benchmark::State& state) {
    appendRows(state, 0);
}

void rowAfterAnHour(benchmark::State& state) {
    appendRows(state, kHourOfRows);
}

BENCHMARK(rowInTheFirstMinute);
BENCHMARK(rowAfterAnHour);

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
