/*
 * Runs the beauty filter's cores, kernels, curves and engine over pictures and number tables and
 * compares them with a plain reference, with each other or with fixed figures. One Settings value
 * configures both sides: makeCore() copies it into a core, scalar_beauty::filter() takes it
 * directly, and expectAgreement() compares the pixels with the reference's luma and chroma. Tests
 * that go through the instruction sets do so with a process-wide Highway setting, which they put
 * back with 0 after the loop. The two loaders are shared across tests and decide whether a core
 * gets a colour grade.
 */
#include "BeautyFixture.h"
#include "ScalarBeauty.h"

#include "going_live/beauty/AdjustmentFile.h"
#include "going_live/beauty/BeautyEngine.h"
#include "going_live/beauty/BeautyKernels.h"
#include "going_live/beauty/BeautyResourceLoader.h"
#include "going_live/beauty/FastEdgePreserved.h"
#include "going_live/beauty/ToneTables.h"

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace beauty;

namespace {

using Bytes = std::vector<std::uint8_t>;
using scalar_beauty::Settings;

// Tests hand a loader's address to the factory, so both stand at namespace scope and outlive every
// core from makeCore(). The second points at a folder that does not exist, which is how a test
// asks for a core without a colour grade.
CBeautyResourceLoader builtGrade(BEAUTY_RESOURCE_FOLDER);
CBeautyResourceLoader noGrade("/nonexistent");

// The grade as the reference needs it, read by the same loader the cores use, so both sides work
// from the same bytes.
Bytes gradeImage() {
    Bytes image(beauty::kLookupImageBytes);
    EXPECT_EQ(builtGrade.loadResource("adjust.rcl", image), 0);
    return image;
}

// Passes on the intensities that the reference reads from the same Settings; one left out here
// would leave the core on its own default. The byte order is not among them: it goes with each
// call, through order().
std::unique_ptr<IFastEdgePreserved> makeCore(int workers, const Settings& s, IBeautyResourceLoader& loader) {
    auto core = CFastEdgePreservedFactory().create(workers, &loader);
    core->setWhitenIntensity(s.whiten);
    core->setSmoothRadius(s.smoothRadius);
    core->setSoftenSkinIntensity(s.softenSkin);
    core->setLookupStrength(s.lookupStrength);
    core->setRosyIntensity(s.rosy);
    core->setVarCorrectIntensity(s.varCorrect);
    return core;
}

ChannelOrder order(const Settings& s) {
    return s.rgba ? ChannelOrder::RGBA : ChannelOrder::BGRA;
}

Bytes swapRedAndBlue(Bytes pixels) {
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        std::swap(pixels[i], pixels[i + 2]);
    return pixels;
}

/// Runs a BGRA picture through a core into a separate output with rows of `pad` spare bytes.
Bytes runBGRA(IFastEdgePreserved& core, Bytes pixels, int width, int height, ChannelOrder channels, int pad = 0) {
    // Rows are spread out to this stride and packed again at the end: 70 pixels with 12 spare
    // bytes give 292 bytes a row, of which 280 are pixels.
    const int stride = width * 4 + pad;
    // Two different fillers: input padding carried over into the output would show as 0xAB where
    // 0xCD must still stand.
    Bytes in(std::size_t(stride) * height, 0xAB), out(std::size_t(stride) * height, 0xCD);
    for (int y = 0; y < height; ++y)
        std::copy_n(&pixels[std::size_t(y) * width * 4], width * 4, &in[std::size_t(y) * stride]);
    const Bytes before = in;
    EXPECT_EQ(core.processBGRA(in.data(), width, height, stride, out.data(), stride, channels), 0);
    EXPECT_EQ(in, before) << "the input stays as it was";
    for (int y = 0; y < height; ++y) {
        EXPECT_TRUE(std::all_of(&out[std::size_t(y) * stride + width * 4], &out[std::size_t(y + 1) * stride],
                                [](std::uint8_t b) { return b == 0xCD; }))
            << "nothing written past the row, row " << y;
        std::copy_n(&out[std::size_t(y) * stride], width * 4, &pixels[std::size_t(y) * width * 4]);
    }
    return pixels;
}

// Luma is one byte a pixel; chroma is one Cb, Cr pair for each 2 x 2 block, so its rows are as
// many bytes long as the luma's and there are half as many.
struct Nv12 {
    Bytes luma, chroma;
};

/// The picture as NV12 (chroma from each block's top-left pixel), and back as the BGRA it stands for.
Nv12 toNv12(const Bytes& pixels, int width, int height) {
    // The plane sizes and the block arithmetic below need an even width and height.
    Nv12 planes{Bytes(std::size_t(width) * height), Bytes(std::size_t(width) * height / 2)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = &pixels[(std::size_t(y) * width + x) * 4];
            const int b = p[0], g = p[1], r = p[2];
            // Video range luma: white gives (220 * 255 + 128) >> 8 = 219, plus 16 makes 235, while
            // black gives 16. Adding 128 before the shift rounds to nearest.
            planes.luma[y * width + x] = std::uint8_t(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
            // Even x and y mark a block's top-left pixel. A pair covers two columns and takes two
            // bytes, so x itself is the pair's offset in its chroma row.
            if (x % 2 == 0 && y % 2 == 0) {
                // The weights of each chroma sum add up to zero, so any grey gives exactly 128.
                // Sums may be negative, and the shift then rounds down: full yellow gives (-28560
                // + 128) >> 8 = -112, plus 128 makes 16.
                planes.chroma[y / 2 * width + x] = std::uint8_t(((112 * b - 74 * g - 38 * r + 128) >> 8) + 128);
                planes.chroma[y / 2 * width + x + 1] = std::uint8_t(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
            }
        }
    }
    return planes;
}

Bytes fromNv12(const Nv12& planes, int width, int height) {
    Bytes pixels(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Dividing and multiplying by 2 drops the lowest bit of x, so both columns of a block
            // find the same pair: at width 96, pixel (5, 3) reads bytes 100 and 101.
            const int block = y / 2 * width + x / 2 * 2;
            scalar_beauty::toPixel(planes.luma[y * width + x], planes.chroma[block], planes.chroma[block + 1], false,
                                   &pixels[(std::size_t(y) * width + x) * 4]);
        }
    return pixels;
}

/// Every pixel must be what the reference's chroma and its luma, give or take one level, make.
void expectAgreement(const Bytes& pixels, const scalar_beauty::Result& reference, int width, int height, bool rgba) {
    int wrong = 0, offByOne = 0;
    for (int y = 0; y < height && wrong < 5; ++y) {
        for (int x = 0; x < width && wrong < 5; ++x) {
            const int block = y / 2 * width + x / 2 * 2;
            const int luma = reference.luma[y * width + x];
            const std::uint8_t* got = &pixels[(std::size_t(y) * width + x) * 4];
            bool matched = false;
            // The exact luma comes first: where clipping makes neighbouring lumas give the same
            // bytes, the pixel counts as exact, not as off by one.
            for (int delta : {0, -1, 1}) {
                std::uint8_t want[4];
                // Only the luma may be off. The chroma must be the reference's own, so the
                // tolerance does not excuse a wrong hue.
                scalar_beauty::toPixel(luma + delta, reference.chroma[block], reference.chroma[block + 1], rgba, want);
                if (std::equal(want, want + 4, got)) {
                    matched = true;
                    offByOne += delta != 0;
                    break;
                }
            }
            if (!matched) {
                ++wrong;
                ADD_FAILURE() << "pixel " << x << ", " << y << ": " << int(got[0]) << " " << int(got[1]) << " "
                              << int(got[2]) << " " << int(got[3]) << ", reference luma " << luma;
            }
        }
    }
    // The limit is strict and rounded down: a 32 x 16 picture has 512 pixels, 512 / 100 is 5, so
    // at most 4 may be one level off.
    EXPECT_LT(offByOne, width * height / 100) << "off by one level only now and then";
}

TEST(BeautyToneTest, CurvesFollowTheirNodesAndIntensities) {
    const int nodes[] = {0, 16, 32, 48, 64, 80, 96, 112, 128, 144, 160, 176, 192, 208, 224, 240, 255};
    const int whitening[] = {0, 21, 43, 64, 84, 104, 123, 140, 157, 172, 186, 200, 212, 223, 234, 245, 255};
    const int rosy[] = {0, 10, 21, 31, 42, 54, 67, 81, 96, 112, 130, 149, 169, 190, 212, 234, 255};
    for (int k = 0; k < 17; ++k) {
        EXPECT_EQ(beauty::whiteningBase()[nodes[k]], whitening[k]) << nodes[k];
        EXPECT_EQ(beauty::rosyBase()[nodes[k]], rosy[k]) << nodes[k];
    }
    for (int x = 1; x < 256; ++x) {
        // One comparison for two rules: the curve neither falls nor drops below the identity.
        EXPECT_GE(beauty::whiteningBase()[x], std::max<int>(x, beauty::whiteningBase()[x - 1]));
        EXPECT_LE(beauty::rosyBase()[x], x);
        EXPECT_GE(beauty::rosyBase()[x], beauty::rosyBase()[x - 1]);
    }

    struct Case {
        int whiten, rosy, whitened128, green128;
    };
    // At input 128 the whitening base is 157, so full strength gives 157 and half strength, midway
    // at 142.5, gives 142. Rosy alone leaves the whitening curve at 128 and pulls only green down,
    // to 126.
    for (const Case c : {Case{100, 0, 157, 157}, Case{50, 0, 142, 142}, Case{0, 9, 128, 126}, Case{0, 0, 128, 128}}) {
        const beauty::ToneCurves curves = beauty::buildCurves(c.whiten, c.rosy);
        EXPECT_EQ(curves.whiten[128], c.whitened128) << c.whiten << " " << c.rosy;
        EXPECT_EQ(curves.green[128], c.green128) << c.whiten << " " << c.rosy;
    }
    const beauty::ToneCurves identity = beauty::buildCurves(0, 0);
    for (int x = 0; x < 256; ++x)
        ASSERT_TRUE(identity.whiten[x] == x && identity.green[x] == x) << x;
}

TEST(BeautyFilterTest, AgreesWithThePlainVersionWithinOneLevelOfLuma) {
    struct Case {
        const char* what;
        int width, height, workers;
        Settings settings;
        bool grade = true;
        bool nv12 = false;
        // Used by the BGRA cases; the NV12 ones run with planes and output rows packed tight. At
        // 12 the rows stay whole 4-byte words apart, at 3 they do not: 70 pixels then take 283
        // bytes.
        int rowPadding = 12;
    };
    const Case cases[] = {
        {"the live room's settings", 96, 160, 2, {.whiten = 100, .softenSkin = 300}},
        {"the defaults, odd stripes, a width not a multiple of 16", 70, 102, 3, {}},
        {"curves without the lookup", 64, 64, 4, {.whiten = 80, .lookupStrength = 0, .rosy = 30}},
        {"only the rosy tint", 48, 40, 1, {.whiten = 0, .lookupStrength = 0, .rosy = 50}},
        {"no grade file: no colour stage", 64, 48, 2, {.whiten = 100, .softenSkin = 300}, false},
        {"RGBA bytes, no grade file", 64, 48, 2, {.whiten = 100, .softenSkin = 300, .rgba = true}, false},
        {"a wide window on a small picture", 40, 30, 2, {.smoothRadius = 128, .softenSkin = 500}},
        {"the smallest window", 32, 32, 2, {.smoothRadius = 1, .softenSkin = 900, .varCorrect = 100}},
        {"smoothing off", 32, 16, 2, {.softenSkin = 0}},
        {"radius off", 32, 16, 2, {.smoothRadius = 0}},
        {"RGBA bytes", 96, 96, 2, {.whiten = 100, .softenSkin = 300, .rgba = true}},
        {"NV12 input", 96, 160, 2, {.whiten = 100, .softenSkin = 300}, true, true},
        {"NV12 input, Cr first", 64, 80, 3, {.whiten = 60, .softenSkin = 700, .rgba = true}, true, true},
        {"rows a width of 4-byte words apart, not a whole run wide", 58, 40, 2, {}, true, false, 0},
        {"rows an odd number of bytes apart", 70, 40, 2, {.whiten = 100, .softenSkin = 300}, true, false, 3},
    };
    const Bytes image = gradeImage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BeautyFixture fixture(c.width, c.height);
        const Nv12 planes = toNv12(fixture.pixels, c.width, c.height);
        // Converting to NV12 loses detail in the chroma, so for NV12 the reference gets the
        // picture the planes stand for, not the one they were made from.
        Bytes input = c.nv12 ? fromNv12(planes, c.width, c.height) : fixture.pixels;
        if (c.settings.rgba)
            input = swapRedAndBlue(input);
        // An empty image tells the reference to leave out the colour stage, as a core does when
        // its loader finds no grade.
        const auto reference = scalar_beauty::filter(input, c.width, c.height, c.settings, c.grade ? image : Bytes());

        // Every instruction set this processor has and the library was built for.
        for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
            SCOPED_TRACE(hwy::TargetName(target));
            // Limits Highway's dispatch to this one target. It is set before the core is made, so
            // work done while making the core runs on it too.
            hwy::SetSupportedTargetsForTest(target);
            auto core = makeCore(c.workers, c.settings, c.grade ? builtGrade : noGrade);
            Bytes result;
            if (c.nv12) {
                Nv12 in = planes;
                // For NV12 the RGBA order means Cr before Cb, so each pair is swapped to keep the
                // colours the reference has seen.
                if (c.settings.rgba)
                    for (std::size_t i = 0; i < in.chroma.size(); i += 2)
                        std::swap(in.chroma[i], in.chroma[i + 1]);
                result = Bytes(std::size_t(c.width) * c.height * 4);
                ASSERT_EQ(core->processNV12(in.luma.data(), c.width, in.chroma.data(), c.width, c.width, c.height,
                                            result.data(), c.width * 4, order(c.settings)),
                          0);
            } else {
                result = runBGRA(*core, input, c.width, c.height, order(c.settings), c.rowPadding);
            }
            expectAgreement(result, reference, c.width, c.height, c.settings.rgba);
        }
        // Passing 0 lifts the limit again; it is process-wide and would otherwise carry over into
        // later tests.
        hwy::SetSupportedTargetsForTest(0);
    }
}

TEST(BeautyFilterTest, AgreesWhereTheSkinOfARowBeginsFarFromItsStart) {
    // A textured skin-toned band on pure blue, which is no skin at all: each row's skin begins more than a window's
    // radius from the picture's left edge, and ends short of the right edge or at it.
    const int width = 160, height = 24;
    const Bytes image = gradeImage();
    for (const int bandEnd : {118, width}) {
        Bytes pixels(std::size_t(width) * height * 4);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                std::uint8_t* p = &pixels[(std::size_t(y) * width + x) * 4];
                // A repeatable texture of 0 to 8 levels: one column on it steps up by 7 or down by
                // 2, so neighbours in a row always differ.
                const int grain = (x * 7 + y * 13) % 9;
                const bool skin = x >= 70 && x < bandEnd;
                p[0] = std::uint8_t(skin ? 120 + grain : 200);
                p[1] = std::uint8_t(skin ? 150 + grain : 60);
                p[2] = std::uint8_t(skin ? 205 + grain : 20);
                p[3] = 255;
            }
        for (const int radius : {1, 20}) {
            SCOPED_TRACE(testing::Message() << "band to " << bandEnd << ", radius " << radius);
            const Settings settings{.whiten = 100, .smoothRadius = radius, .softenSkin = 300};
            const auto reference = scalar_beauty::filter(pixels, width, height, settings, image);
            for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
                SCOPED_TRACE(hwy::TargetName(target));
                hwy::SetSupportedTargetsForTest(target);
                expectAgreement(runBGRA(*makeCore(2, settings, builtGrade), pixels, width, height, ChannelOrder::BGRA),
                                reference, width, height, false);
            }
            hwy::SetSupportedTargetsForTest(0);
        }
    }
}

TEST(BeautyKernelsTest, ColumnAndWindowSumsAreTheExactSums) {
    // The sums wrap as they add and take away; every window must still come out as its plain sum, at both ends of a
    // run of columns, for narrow and wide windows (the widest with square sums near 2^32), on every instruction set.
    struct Case {
        std::size_t count, radius, rows;
    };
    // Each case has 2 * radius + 1 rows, a full square window. In the widest, 255 x 255 pixels of
    // 255 make a square sum of 4228250625, just under 2^32 = 4294967296.
    const Case cases[] = {{16, 1, 3}, {48, 23, 47}, {368, 63, 127}, {32, 127, 255}};
    std::srand(7);
    using Words = std::vector<std::uint32_t>;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " columns, radius " << c.radius);
        std::vector<Bytes> rows(c.rows, Bytes(c.count));
        for (Bytes& row : rows)
            for (std::uint8_t& v : row)
                v = std::uint8_t(std::rand() % 4 == 0 ? 255 : std::rand() % 256);
        std::vector<const std::uint8_t*> pointers;
        pointers.reserve(rows.size());
        for (const Bytes& row : rows)
            pointers.push_back(row.data());
        Words expectedSums(c.count), expectedSquares(c.count);
        for (std::size_t i = 0; i < c.count; ++i)
            for (const Bytes& row : rows) {
                expectedSums[i] += row[i];
                expectedSquares[i] += std::uint32_t{row[i]} * row[i];
            }
        // Columns of as many rows as the window is wide, most of them all 255, with a window's radius of margin on
        // either side, as the filter keeps them.
        const std::size_t diameter = 2 * c.radius + 1;
        // Index 0 is the column radius places left of the first window's centre. The last window,
        // number count, ends at index count + 2 * radius, so the margins must reach at least that
        // far.
        Words sumMargins(c.count + 2 * c.radius + 2), squareMargins(sumMargins.size());
        for (std::size_t k = 0; k < sumMargins.size(); ++k) {
            // The sums and square sums of the columns that are not full are drawn apart from each
            // other; the windows only add them, so they need not come from the same pixels.
            const bool full = std::rand() % 4 != 0;
            sumMargins[k] = full ? 255 * std::uint32_t(diameter) : std::uint32_t(std::rand()) % (255 * diameter);
            squareMargins[k] =
                full ? 255 * 255 * std::uint32_t(diameter) : std::uint32_t(std::rand()) % (255 * 255 * diameter);
        }
        Words expectedSumWindows(c.count + 1), expectedSquareWindows(c.count + 1);
        for (std::size_t i = 0; i <= c.count; ++i) {
            // 64 bits, so the expected value itself cannot wrap before the check below. The
            // kernel's wrapping 32-bit arithmetic comes out right only where the final sum fits 32
            // bits.
            std::uint64_t sum = 0, squares = 0;
            for (std::size_t k = i; k < i + diameter; ++k) {
                sum += sumMargins[k];
                squares += squareMargins[k];
            }
            ASSERT_LT(squares, std::uint64_t{1} << 32);
            expectedSumWindows[i] = std::uint32_t(sum);
            expectedSquareWindows[i] = std::uint32_t(squares);
        }
        for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
            SCOPED_TRACE(hwy::TargetName(target));
            hwy::SetSupportedTargetsForTest(target);
            // Filled with a value other than zero, so a kernel that adds to the old contents or
            // skips a column is found out.
            Words sums(c.count, 0xDEAD), squares(c.count, 0xDEAD);
            kernels::sumColumns(pointers.data(), pointers.size(), c.count, sums.data(), squares.data());
            EXPECT_EQ(sums, expectedSums);
            EXPECT_EQ(squares, expectedSquares);
            Words sumWindows(c.count + 1, 0xDEAD), squareWindows(c.count + 1, 0xDEAD);
            // Moved in by the radius, so the kernel's column 0 has its left margin before it at
            // negative offsets and window 0 covers -radius to radius.
            kernels::windowSums(sumMargins.data() + c.radius, squareMargins.data() + c.radius, c.count, c.radius,
                                sumWindows.data(), squareWindows.data());
            EXPECT_EQ(sumWindows, expectedSumWindows);
            EXPECT_EQ(squareWindows, expectedSquareWindows);
        }
        hwy::SetSupportedTargetsForTest(0);
    }
}

TEST(BeautyFilterTest, AnyNumberOfWorkersGivesTheSameBytes) {
    const int width = 368, height = 640;
    const BeautyFixture fixture(width, height);
    const Settings room{.whiten = 100, .softenSkin = 300};
    const Bytes one = runBGRA(*makeCore(1, room, builtGrade), fixture.pixels, width, height, ChannelOrder::BGRA);
    for (int workers : {2, 3, 4, 7, 16}) {
        EXPECT_TRUE(runBGRA(*makeCore(workers, room, builtGrade), fixture.pixels, width, height, ChannelOrder::BGRA) ==
                    one)
            << workers << " workers";
    }

    // The calling thread writes the other workers' rows after them, here into an output that starts on a cache line:
    // the same bytes with every instruction set.
    for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
        SCOPED_TRACE(hwy::TargetName(target));
        hwy::SetSupportedTargetsForTest(target);
        // Made anew for each target: this compares worker counts and output alignment within one
        // instruction set, not the sets with each other.
        const Bytes plain = runBGRA(*makeCore(1, room, builtGrade), fixture.pixels, width, height, ChannelOrder::BGRA);
        Bytes input = fixture.pixels, storage(fixture.pixels.size() + 64);
        // Always moves ahead by 1 to 64 bytes: an address 16 past a cache line moves by 48, one
        // already on a line by a full 64, which the 64 spare bytes just cover.
        std::uint8_t* const aligned = storage.data() + (64 - reinterpret_cast<std::uintptr_t>(storage.data()) % 64);
        ASSERT_EQ(makeCore(3, room, builtGrade)
                      ->processBGRA(input.data(), width, height, width * 4, aligned, width * 4, ChannelOrder::BGRA),
                  0);
        EXPECT_TRUE(std::equal(plain.begin(), plain.end(), aligned)) << "3 workers, an aligned output";
    }
    hwy::SetSupportedTargetsForTest(0);

    // Without an output the result replaces the input, the same bytes again.
    auto core = makeCore(4, room, builtGrade);
    Bytes inPlace = fixture.pixels;
    ASSERT_EQ(core->processBGRA(inPlace.data(), width, height, width * 4, nullptr, 0, ChannelOrder::BGRA), 0);
    EXPECT_TRUE(inPlace == one);
    // And a second frame through the same core (buffers kept) too.
    EXPECT_TRUE(runBGRA(*core, fixture.pixels, width, height, ChannelOrder::BGRA) == one);
}

TEST(BeautyFilterTest, RgbaGivesTheBgraBytesWithRedAndBlueSwapped) {
    // The colour table is built for the call's byte order: the same colours in the other order grade the same.
    const int width = 96, height = 64;
    const BeautyFixture fixture(width, height);
    const Settings room{.whiten = 100, .softenSkin = 300};
    // One core serves both calls, BGRA first, so a table kept from the first order would spoil the
    // second result.
    auto core = makeCore(2, room, builtGrade);
    const Bytes bgra = runBGRA(*core, fixture.pixels, width, height, ChannelOrder::BGRA);
    const Bytes rgba = runBGRA(*core, swapRedAndBlue(fixture.pixels), width, height, ChannelOrder::RGBA);
    EXPECT_TRUE(swapRedAndBlue(rgba) == bgra);
}

TEST(BeautyFilterTest, Nv12WithoutAnOutputIsFilteredInItsOwnPlanes) {
    const int width = 64, height = 96;
    const BeautyFixture fixture(width, height);
    const Nv12 planes = toNv12(fixture.pixels, width, height);
    // With smoothing off no window holds the odd row of a pair back until its chroma has been read.
    for (const Settings settings :
         {Settings{.whiten = 100, .softenSkin = 300}, Settings{.whiten = 100, .softenSkin = 0}}) {
        SCOPED_TRACE(settings.softenSkin);
        Bytes viaOutput(std::size_t(width) * height * 4);
        Nv12 first = planes;
        ASSERT_EQ(makeCore(2, settings, builtGrade)
                      ->processNV12(first.luma.data(), width, first.chroma.data(), width, width, height,
                                    viaOutput.data(), width * 4, ChannelOrder::BGRA),
                  0);
        Nv12 inPlace = planes;
        // A null output with stride 0 asks for the result in place. The worker count differs from
        // the first run, which must not change the bytes.
        ASSERT_EQ(makeCore(3, settings, builtGrade)
                      ->processNV12(inPlace.luma.data(), width, inPlace.chroma.data(), width, width, height, nullptr, 0,
                                    ChannelOrder::BGRA),
                  0);
        // The filtered planes, converted by the reference, must match the core's own pixels
        // exactly; there is no allowance of one level here.
        EXPECT_TRUE(fromNv12(inPlace, width, height) == viaOutput);
    }
}

TEST(BeautyFilterTest, SmoothsSkinButNotEdgesOrBlueAreas) {
    const int width = 184, height = 320;
    const BeautyFixture fixture(width, height);
    // The two runs differ only in the smoothing, so what the colour stage does is common to both.
    const Bytes smoothed = runBGRA(*makeCore(2, {.whiten = 100, .softenSkin = 300}, builtGrade), fixture.pixels, width,
                                   height, ChannelOrder::BGRA);
    const Bytes plain = runBGRA(*makeCore(2, {.whiten = 100, .softenSkin = 0}, builtGrade), fixture.pixels, width,
                                height, ChannelOrder::BGRA);

    // The grain of the skin: how far each pixel's green is from its right neighbour's.
    const auto grain = [&](const Bytes& pixels, BeautyFixture::Area area) {
        double sum = 0;
        int count = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x + 1 < width; ++x)
                if (fixture.area(x, y, 30) == area) {
                    sum += std::abs(pixels[(y * width + x) * 4 + 1] - pixels[(y * width + x + 1) * 4 + 1]);
                    ++count;
                }
        // Enough pixels for the mean to say something. With none, 0.0 / 0 would be NaN, and the
        // comparison below would fail rather than pass unnoticed.
        EXPECT_GT(count, 100);
        return sum / count;
    };
    // Smoothing has to take away more than 40 percent of the mean step between neighbours.
    EXPECT_LT(grain(smoothed, BeautyFixture::Area::Skin), 0.6 * grain(plain, BeautyFixture::Area::Skin));

    int blue = 0, edge = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t i = (std::size_t(y) * width + x) * 4;
            if (fixture.area(x, y, 2) == BeautyFixture::Area::Blue) {
                ++blue;
                // On blue the smoothing must leave each byte alone, not just come close.
                ASSERT_TRUE(std::equal(&plain[i], &plain[i + 4], &smoothed[i])) << x << ", " << y;
            }
            if (fixture.nearEdge(x, y, 3)) {
                ++edge;
                ASSERT_LE(std::abs(plain[i + 1] - smoothed[i + 1]), 6) << x << ", " << y;
            }
        }
    }
    // The checks above run only for pixels of the right kind, so these counts make sure that there
    // were some.
    EXPECT_GT(blue, 1000);
    EXPECT_GT(edge, 100);
}

TEST(BeautyFilterTest, KeepsUniformPicturesAndSoftensAThinLineOnSkin) {
    const int width = 96, height = 96;
    // A flat skin-coloured luma and chroma, with one column 100 levels brighter.
    Nv12 planes{Bytes(std::size_t(width) * height, 80), Bytes(std::size_t(width) * height / 2)};
    for (std::size_t i = 0; i < planes.chroma.size(); i += 2) {
        planes.chroma[i] = 106;
        planes.chroma[i + 1] = 157;
    }
    const Bytes flat = fromNv12(planes, width, height);
    // Used with noGrade, so no curve shifts the luma and the figures below come from smoothing
    // alone.
    const Settings noColour{.softenSkin = 300};
    const Bytes flatOut = runBGRA(*makeCore(2, noColour, noGrade), flat, width, height, ChannelOrder::BGRA);
    // Compares each byte with the one four before it, so one pass shows every pixel equal to the
    // first. It asks for uniformity, not for the input's own values.
    EXPECT_TRUE(std::equal(flatOut.begin() + 4, flatOut.end(), flatOut.begin()));

    for (int y = 0; y < height; ++y)
        planes.luma[y * width + 48] = 180;
    auto core = makeCore(2, noColour, noGrade);
    ASSERT_EQ(core->processNV12(planes.luma.data(), width, planes.chroma.data(), width, width, height, nullptr, 0,
                                ChannelOrder::BGRA),
              0);
    // In the 47 x 47 window the variance is about 208: (208 + 84) / (208 + 84 + 180) of the line stays.
    EXPECT_EQ(planes.luma[40 * width + 20], 80);
    // Bright pixels are 1 in 47 of the window, hence the variance 100 * 100 * 46 / (47 * 47),
    // about 208. The kept share is 292 / 472, or 62 of the 100 levels; the mean, 2 levels above
    // the base, adds less than one more. Column 20 is 28 away from the line, out of reach of a
    // window 23 to either side, and stays at 80.
    EXPECT_NEAR(planes.luma[40 * width + 48] - 80, 62, 1);
}

TEST(BeautyFilterTest, RefusesBadSizesAndHandlesTinyStripes) {
    auto core = makeCore(8, {}, builtGrade);
    // A size must be refused before a row is touched: 100000 rows of 64 bytes go far beyond these
    // 16384 bytes.
    Bytes buffer(64 * 64 * 4, 7);
    const Bytes untouched = buffer;
    struct Bad {
        const char* what;
        int width, height, stride;
    };
    for (const Bad b : {Bad{"odd width", 15, 16, 64}, Bad{"odd height", 16, 15, 64}, Bad{"zero", 0, 16, 64},
                        Bad{"negative", -16, 16, 64}, Bad{"rows too short", 16, 16, 60},
                        Bad{"beyond the largest side", 16, 100000, 64}}) {
        SCOPED_TRACE(b.what);
        EXPECT_EQ(
            core->processBGRA(buffer.data(), b.width, b.height, b.stride, buffer.data(), b.stride, ChannelOrder::BGRA),
            -1);
        EXPECT_EQ(core->processNV12(buffer.data(), b.stride / 4, buffer.data(), b.stride / 4, b.width, b.height,
                                    buffer.data(), b.stride, ChannelOrder::BGRA),
                  -1);
    }
    // A null output is allowed and means in place; a null input is refused.
    EXPECT_EQ(core->processBGRA(nullptr, 16, 16, 64, nullptr, 0, ChannelOrder::BGRA), -1);
    // The output was this same buffer, so even a partly filtered row before a refusal would show.
    EXPECT_EQ(buffer, untouched);
    EXPECT_EQ(core->processUnsupported(), -1);

    // Pictures with fewer rows than workers, stripes rounded past the last row, and windows reaching across several
    // stripes, also with the result replacing the input; the radius changes between calls on the same core.
    for (const int height : {2, 4, 10, 18, 58, 90}) {
        for (const int radius : {20, 128}) {
            SCOPED_TRACE(testing::Message() << height << " rows, radius " << radius);
            const BeautyFixture fixture(34, height);
            // The core keeps its 8 workers and its buffers from call to call, so a change of
            // radius or height must leave nothing stale behind.
            core->setSmoothRadius(radius);
            const Bytes alone = runBGRA(*makeCore(1, {.smoothRadius = radius}, builtGrade), fixture.pixels, 34, height,
                                        ChannelOrder::BGRA);
            EXPECT_TRUE(runBGRA(*core, fixture.pixels, 34, height, ChannelOrder::BGRA) == alone);
            Bytes inPlace = fixture.pixels;
            ASSERT_EQ(core->processBGRA(inPlace.data(), 34, height, 34 * 4, nullptr, 0, ChannelOrder::BGRA), 0);
            EXPECT_TRUE(inPlace == alone);
        }
    }
}

TEST(BeautyEngineTest, FiltersBgraAndNv12AndRefusesOtherFormats) {
    BeautyEngine engine(BEAUTY_RESOURCE_FOLDER);
    engine.setSoftenSkinIntensity(300);
    engine.setWhitenIntensity(100);
    const int width = 96, height = 160;
    const BeautyFixture fixture(width, height);
    Bytes pixels = fixture.pixels;
    const auto bgra =
        engine.processVideoWithPixelBuffer(PixelBufferView::bgra(pixels.data(), width, height, width * 4));
    ASSERT_TRUE(bgra);
    EXPECT_EQ(bgra->width(), width);
    EXPECT_EQ(bgra->height(), height);
    EXPECT_TRUE(pixels == fixture.pixels);
    // Only two intensities were set, so equality also needs the engine's other settings to match
    // the defaults of Settings. Reading the result in one run relies on rows exactly width * 4
    // bytes apart.
    EXPECT_TRUE(Bytes(bgra->data(), bgra->data() + pixels.size()) ==
                runBGRA(*makeCore(1, {.whiten = 100, .softenSkin = 300}, builtGrade), pixels, width, height,
                        ChannelOrder::BGRA));

    Nv12 planes = toNv12(fixture.pixels, width, height);
    // Both NV12 ranges are accepted; only success is checked here, not the pixels.
    for (PixelFormat format : {PixelFormat::NV12FullRange, PixelFormat::NV12VideoRange})
        EXPECT_TRUE(engine.processVideoWithPixelBuffer(
            {format, width, height, {PixelPlane{planes.luma.data(), width}, PixelPlane{planes.chroma.data(), width}}}));
    EXPECT_FALSE(engine.processVideoWithPixelBuffer(
        {PixelFormat::YUV420Planar,
         width,
         height,
         {PixelPlane{planes.luma.data(), width}, PixelPlane{planes.chroma.data(), width / 2},
          PixelPlane{planes.chroma.data(), width / 2}}}));
    EXPECT_FALSE(
        engine.processVideoWithPixelBuffer(PixelBufferView::bgra(pixels.data(), width - 1, height, width * 4)));

    // Buffers come from a pool of the current size, remade when the size changes.
    auto a = engine.pixelBufferFromWidth(368, 640);
    ASSERT_TRUE(a);
    // The address is kept apart because reset() gives the buffer back, which has to happen before
    // the next request for the pool to hand out the same memory.
    const std::uint8_t* memory = a->data();
    a.reset();
    EXPECT_EQ(engine.pixelBufferFromWidth(368, 640)->data(), memory) << "given back and taken again";
    EXPECT_EQ(engine.pixelBufferFromWidth(720, 1280)->width(), 720);
    EXPECT_FALSE(engine.pixelBufferFromWidth(-1, 640));
}

TEST(BeautyEngineTest, WithoutItsGradeStillSmoothsButDoesNotWhiten) {
    BeautyEngine engine("/nonexistent");
    engine.setSoftenSkinIntensity(300);
    engine.setWhitenIntensity(100);
    const int width = 64, height = 96;
    Bytes pixels = BeautyFixture(width, height).pixels;
    const auto out = engine.processVideoWithPixelBuffer(PixelBufferView::bgra(pixels.data(), width, height, width * 4));
    ASSERT_TRUE(out);
    // Whitening stays at 100 for the reference as well; the empty image below is what leaves out
    // the colour stage.
    const Settings room{.whiten = 100, .softenSkin = 300};
    expectAgreement(Bytes(out->data(), out->data() + pixels.size()),
                    scalar_beauty::filter(pixels, width, height, room, Bytes()), width, height, false);
}

TEST(BeautyEngineTest, ArchivesItsSettings) {
    BeautyEngine engine(BEAUTY_RESOURCE_FOLDER);
    engine.setSoftenSkinIntensity(300);
    engine.setWhitenIntensity(100);
    engine.core().setRosyIntensity(40);
    engine.core().setVarCorrectIntensity(70);
    BeautyArchive archive;
    engine.encodeWithCoder(archive);
    // Compares the whole archive, so a key added, renamed or dropped fails here.
    EXPECT_EQ(archive, (BeautyArchive{{"softenSkinIntensity", 300},
                                      {"whitenIntensity", 100},
                                      {"rosyIntensity", 40},
                                      {"varCorrectIntensity", 70}}));
    BeautyEngine restored(BEAUTY_RESOURCE_FOLDER, archive);
    EXPECT_EQ(restored.core().getRosyIntensity(), 40);
    EXPECT_EQ(restored.core().getVarCorrectIntensity(), 70);
    EXPECT_EQ(restored.softenSkinIntensity(), 300);

    // An archive from before rosy and variance correction were kept.
    BeautyEngine older(BEAUTY_RESOURCE_FOLDER, {{"softenSkinIntensity", 500}, {"whitenIntensity", 60}});
    EXPECT_EQ(older.softenSkinIntensity(), 500);
    EXPECT_EQ(older.whitenIntensity(), 60);
    // Keys absent from an archive give 9 and 20, not zero, while the ones present are taken over.
    EXPECT_EQ(older.core().getRosyIntensity(), 9);
    EXPECT_EQ(older.core().getVarCorrectIntensity(), 20);
}

} // namespace
