#include "going_live/beauty/BeautyResourceLoader.h"

#include "going_live/beauty/AdjustmentFile.h"

#include <cstdio>
#include <memory>

// The file is a 12-byte header (an ignored word, then A and B) and A x B scrambled payload bytes; see
// AdjustmentFile.h for the layout and the scrambling. A x B must equal the destination's length exactly: a negative
// factor, a product that overflows or one that falls short of the destination would leave the colour table partly
// unwritten, so each of them fails the load.

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::int64_t littleEndian32(const std::uint8_t* bytes) {
    const std::uint32_t word = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
                               std::uint32_t{bytes[3]} << 24;
    return static_cast<std::int32_t>(word);
}

} // namespace

CBeautyResourceLoader::CBeautyResourceLoader(const std::filesystem::path& resourceFolder)
    : bundle_(resourceFolder / "liveMakeupEngine.bundle") {}

int CBeautyResourceLoader::loadResource(const char* name, std::span<std::uint8_t> destination) {
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen((bundle_ / name).c_str(), "rb"));
    if (!file)
        return -1;
    std::uint8_t header[beauty::kAdjustmentHeaderBytes];
    if (std::fread(header, 1, sizeof header, file.get()) != sizeof header)
        return -1;
    const std::int64_t a = littleEndian32(header + 4);
    const std::int64_t b = littleEndian32(header + 8);
    if (a <= 0 || b <= 0 || a * b != static_cast<std::int64_t>(destination.size()) || destination.size() % 4 != 0)
        return -1;
    if (std::fread(destination.data(), 1, destination.size(), file.get()) != destination.size())
        return -1;
    beauty::scrambleAdjustment(destination);
    return 0;
}
