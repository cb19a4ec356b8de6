/*
 * Checks the resource loader against files written into a temporary bundle, then against the grade
 * the build provides. The fixture writes a header and a scrambled payload, loads the file back and
 * compares the bytes or the return code. The last test reads the real grade along its grey
 * diagonal.
 */
#include "going_live/beauty/AdjustmentFile.h"
#include "going_live/beauty/BeautyResourceLoader.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

// Writes the magic and both factors lowest byte first: 2048 becomes 00 08 00 00. The cast to
// unsigned keeps the bit pattern of negative factors, so -2048 becomes 00 F8 FF FF.
std::vector<std::uint8_t> header(std::int32_t a, std::int32_t b) {
    std::vector<std::uint8_t> bytes(beauty::kAdjustmentHeaderBytes);
    for (int k = 0; k < 4; ++k) {
        bytes[k] = static_cast<std::uint8_t>(beauty::kAdjustmentMagic >> (8 * k));
        bytes[4 + k] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(a) >> (8 * k));
        bytes[8 + k] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(b) >> (8 * k));
    }
    return bytes;
}

// The i * 7 pattern repeats every 256 bytes; i / 4096 shifts it a step per 4096 bytes, so
// displaced blocks show up.
std::vector<std::uint8_t> plainImage() {
    std::vector<std::uint8_t> image(beauty::kLookupImageBytes);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i * 7 + i / 4096);
    return image;
}

class BeautyLoaderTest : public testing::Test {
protected:
    // The whole image is scrambled before the resize, so a short payload is a true prefix and a
    // long one ends in zeros. Opening the stream truncates what an earlier case wrote.
    void write(const std::vector<std::uint8_t>& head, std::size_t payloadBytes) {
        std::vector<std::uint8_t> payload = plainImage();
        beauty::scrambleAdjustment(payload);
        payload.resize(payloadBytes);
        std::filesystem::create_directories(bundle());
        std::ofstream file(bundle() / "adjust.rcl", std::ios::binary);
        file.write(reinterpret_cast<const char*>(head.data()), std::streamsize(head.size()));
        file.write(reinterpret_cast<const char*>(payload.data()), std::streamsize(payload.size()));
    }
    std::filesystem::path bundle() const {
        return std::filesystem::path(folder.path().toStdString()) / "liveMakeupEngine.bundle";
    }

    // Declared before the loader, whose initialiser reads this folder's path.
    QTemporaryDir folder;
    CBeautyResourceLoader loader{folder.path().toStdString()};
    std::vector<std::uint8_t> destination = std::vector<std::uint8_t>(beauty::kLookupImageBytes);
};

TEST_F(BeautyLoaderTest, UnscramblesAFileOfTheExactLength) {
    write(header(2048, 512), beauty::kLookupImageBytes);
    ASSERT_EQ(loader.loadResource("adjust.rcl", destination), 0);
    EXPECT_EQ(destination, plainImage());
}

TEST_F(BeautyLoaderTest, RefusesFilesWhoseSizeIsNotTheImagesOwn) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> head;
        std::size_t payload;
    };
    // Most payloads have the full image length, so the header alone must cause the refusal. -2048
    // * -512 is again 1048576, and 0x10000 * 0x10010 is 0x100100000, whose low 32 bits are
    // 0x100000, the same number.
    const Case cases[] = {
        {"only part of a header", {0x52, 0x43, 0x4C, 0x31, 0x00, 0x08}, 0},
        {"a negative factor", header(-2048, -512), beauty::kLookupImageBytes},
        {"a product that overflows 32 bits to the right size", header(0x10000, 0x10010), beauty::kLookupImageBytes},
        {"a product that wraps to zero", header(0x10000, 0x10000), beauty::kLookupImageBytes},
        {"a product short of the image", header(2048, 256), beauty::kLookupImageBytes},
        {"a product beyond the image", header(2048, 1024), 2 * beauty::kLookupImageBytes},
        {"a payload shorter than the header says", header(2048, 512), beauty::kLookupImageBytes - 1},
        {"zero", header(0, 512), beauty::kLookupImageBytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(c.head, c.payload);
        EXPECT_EQ(loader.loadResource("adjust.rcl", destination), -1);
    }
    EXPECT_EQ(loader.loadResource("missing.rcl", destination), -1);
}

TEST(BeautyGradeTest, TheBuiltGradeLoadsAndKeepsGreysNearlyGrey) {
    CBeautyResourceLoader loader(BEAUTY_RESOURCE_FOLDER);
    std::vector<std::uint8_t> image(beauty::kLookupImageBytes);
    ASSERT_EQ(loader.loadResource("adjust.rcl", image), 0);
    // Starts below 0 so that level 0 may be black and still count as rising.
    int previous = -1;
    for (int level = 0; level < 64; ++level) {
        // Grey: blue, green and red all at this level.
        const int y = (level / 8) * 64 + level, x = (level % 8) * 64 + level;
        // Blue picks one of 8 x 8 tiles, green the row and red the column inside it. Level 10 lies
        // in tile row 1, column 2: y = 74, x = 138.
        const std::uint8_t* pixel = &image[(std::size_t(y) * 512 + x) * 4];
        SCOPED_TRACE(level);
        EXPECT_LE(std::abs(pixel[0] - pixel[2]), 12) << "blue and red stay close";
        EXPECT_LE(std::abs(pixel[1] - level * 255 / 63), 24) << "a gentle grade";
        EXPECT_GT(pixel[1], previous) << "rising";
        previous = pixel[1];
    }
}

} // namespace
