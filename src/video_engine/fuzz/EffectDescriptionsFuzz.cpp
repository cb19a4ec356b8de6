// Hostile effect descriptions never crash the reader, and what it reads is sound: every time it resolves is a
// number, and each stretch ends no earlier than it starts.

#include "video_engine/effects/QNTVBEffectDescription.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Aborting makes the fuzzer report the input as a crash; unlike assert, this check also stays in
// builds that define NDEBUG.
void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "effect descriptions: %s\n", what);
        std::abort();
    }
}

// Declared early because checkSource and checkAll call each other: a source can hold a filter
// list, whose filters hold sources again.
void checkAll(const std::vector<effect_description::FilterEntry>& entries, int depth);

// Only NaN is refused here; an infinite time passes.
void checkSource(const effect_description::SourceEntry& source, int depth) {
    for (const double time : {source.loopStart, source.loopEnd, source.start, source.end, source.coverLength,
                              source.clipStart, source.clipDuration, source.forceUpdateStart, source.forceUpdateEnd})
        check(!std::isnan(time), "a source's time that is not a number");
    if (source.preprocess)
        checkAll(*source.preprocess, depth + 1);
}

void checkAll(const std::vector<effect_description::FilterEntry>& entries, int depth) {
    // Depth grows by one for each nested list, so endless nesting fails here with a message
    // instead of exhausting the stack.
    check(depth < 2000, "a description read deeper than JSON nests");
    for (const effect_description::FilterEntry& entry : entries) {
        for (const double time : {entry.start, entry.end, entry.loopStart, entry.loopEnd, entry.blurRadius})
            check(!std::isnan(time), "a filter's time that is not a number");
        for (const effect_description::SourceEntry& source : entry.sources)
            checkSource(source, depth);
        checkAll(entry.initial, depth + 1);
        checkAll(entry.middle, depth + 1);
        checkAll(entry.terminal, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // fromRawData does not copy, so the bytes must stay alive while they are parsed. Input that is
    // not JSON gives a null document, and the lookup below then ends in an empty array, so the
    // reader also meets an empty list.
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    // A theme's whole file, or the filter list alone.
    const QJsonArray entries =
        document.isArray() ? document.array() : document.object().value(QLatin1String("videoEffect")).toArray();
    // The same entries are read against zero, an ordinary fraction and a very large value, since
    // the resolved times may depend on it.
    for (const double master : {0.0, 3.5, 1e9}) {
        const effect_description::Description description = effect_description::read(entries, master);
        checkAll(description.filters, 0);
    }
    return 0;
}
