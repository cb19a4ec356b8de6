// Comment frames as the room server sends them, from stream bytes to typed replies, beside the cost of parsing
// their JSON bodies alone.

#include "room_channel/packet/SXPacket.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>

namespace {

// Builds one in-memory stream of kFrames comment frames and feeds it in slices to a Reader,
// passing each accepted frame to SXBasicFamilyParser. The second benchmark parses the same bodies
// with no framing around them. Both count kFrames items per pass, so their items-per-second
// figures compare directly.
constexpr int kFrames = 1000;

// The body depends on nothing but i, so both benchmarks parse identical bytes. For i = 41 it has
// memberid 100041, level 1 and ytypevt 2.
QByteArray commentBody(int i) {
    return QJsonDocument(QJsonObject{{"scid", "1767000000123"},
                                     {"memberid", 100000 + i},
                                     {"nickname", QString("观众%1").arg(i)},
                                     {"avatar", QString("http://127.0.0.1:8080/avatars/%1.png").arg(i)},
                                     {"content", QString("主播好厉害 👍 第%1条").arg(i)},
                                     {"level", i % 40},
                                     {"ytypevt", i % 3},
                                     {"isDanmaku", false},
                                     {"iscontrol", 0}})
        .toJson(QJsonDocument::Compact);
}

std::string commentStream() {
    std::string stream;
    for (int i = 0; i < kFrames; ++i) {
        const QByteArray body = commentBody(i);
        room_frame::appendFrame(stream, {.command = 200, .sendTime = 1767000000000ULL + std::uint64_t(i)},
                                std::string_view(body.constData(), std::size_t(body.size())));
    }
    return stream;
}

void commentFramesToTypedReplies(benchmark::State& state) {
    const std::string stream = commentStream();
    constexpr std::size_t kRead = 64 * 1024; // what one read from the socket gives at most
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the loop's value is a token, never read
        // A fresh Reader for each pass keeps bytes left from one pass out of the next.
        room_frame::Reader reader;
        int comments = 0;
        for (std::size_t at = 0; at < stream.size(); at += kRead) {
            // substr cuts the last slice short at the end of the stream. A slice may end inside a
            // frame, so the inner loop takes what is complete and the rest waits for the next
            // append.
            reader.append(std::string_view(stream).substr(at, kRead));
            while (const auto frame = reader.next()) {
                if (!SXBasicFamilyParser::accept(*frame))
                    continue;
                const auto packet = SXBasicFamilyParser::parseIncoming(*frame);
                // The cast is unchecked: it rests on commentStream writing command 200 and nothing
                // else. The packet stays in a local while the reference is used.
                const auto& comment = static_cast<const SXCommentReplyPacket&>(*packet).comment();
                benchmark::DoNotOptimize(comment);
                comments += comment.has_value();
            }
        }
        // has_value() adds 0 or 1, so a frame that yields no comment also leaves the total short.
        if (comments != kFrames)
            state.SkipWithError("frames lost");
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

void jsonParseAlone(benchmark::State& state) {
    // Bodies are made before the loop, which keeps building them out of the measured time.
    std::vector<QByteArray> bodies;
    bodies.reserve(kFrames);
    for (int i = 0; i < kFrames; ++i)
        bodies.push_back(commentBody(i));
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): the loop's value is a token, never read
        for (const QByteArray& body : bodies)
            benchmark::DoNotOptimize(QJsonDocument::fromJson(body).object());
    state.SetItemsProcessed(state.iterations() * kFrames);
}

} // namespace

BENCHMARK(commentFramesToTypedReplies);
BENCHMARK(jsonParseAlone);
BENCHMARK_MAIN();
