// Hostile tone-curve files never crash the reader nor the spline, and always give a whole table whose alpha is
// opaque.

#include "video_engine/sources/QNTVBToneCurveGenerator.h"

#include <cstdio>
#include <cstdlib>

namespace {

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "tone curves: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto controls = QNTVBToneCurveGenerator::readCurves(file);
    std::array<std::vector<float>, 4> curves;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        curves[i] = QNTVBToneCurveGenerator::calculateCurvePoints(controls[i]);
        // An empty curve is a valid answer; anything else must have one level for each of the 256
        // byte values.
        check(curves[i].empty() || curves[i].size() == 256, "a curve of neither none nor 256 levels");
    }
    // The table is built even when every curve came back empty, so an unreadable file must still
    // yield all 1024 bytes.
    const std::vector<std::uint8_t> table = QNTVBToneCurveGenerator::lookupTable(curves);
    check(table.size() == 256 * 4, "a table of other than 256 entries");
    // Alpha is the fourth byte of each entry, so this visits 3, 7 and so on up to 1023.
    for (std::size_t at = 3; at < table.size(); at += 4)
        check(table[at] == 255, "a table entry that is not opaque");
    return 0;
}
