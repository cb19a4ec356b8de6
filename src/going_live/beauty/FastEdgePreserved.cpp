#include "going_live/beauty/FastEdgePreserved.h"

#include "going_live/beauty/AdjustmentFile.h"
#include "going_live/beauty/BeautyKernels.h"
#include "going_live/beauty/BeautyResourceLoader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

// A call runs over horizontal stripes, one stripe a worker. Each worker converts its stripe's rows, after the colour
// stage, into whole-picture luma and chroma planes, smooths the stripe's luma with a window that reaches into its
// neighbours' rows, and the calling thread writes the stripe out: its own as it goes, the others' once their workers
// are done. The rows a neighbour's window reaches, those within the window's radius of a stripe's ends, are converted
// first, and a worker waits for a neighbour's only when its window first reaches them; the rest are converted a
// window ahead of the row being smoothed. A row is written out only after its own input has been read, and no worker
// reads another's input, so the output may overwrite the input. No row is converted twice, however wide the window,
// and the result is the same for any number of workers.

namespace kernels = beauty::kernels;

namespace {

constexpr int kMaxSmoothRadius = 128;
constexpr int kMaxWindowRadius = ((kMaxSmoothRadius + 7) / 8) * 8 - 1;
constexpr std::size_t kColumnMargin = kMaxWindowRadius + 1;

// The skin weight of each chroma distance: 64 on a plateau around the reference, then falling off as a Gaussian.
std::array<std::uint8_t, 256> buildGaussianWeights(float spread, float scale) {
    const int plateau = static_cast<int>(std::lround(std::min(std::sqrt(spread), 12.0f) * scale));
    std::array<std::uint8_t, 256> weights{};
    for (int d = 0; d < 48; ++d) {
        const float fall = static_cast<float>((d - plateau) * (d - plateau)) / (4 * spread);
        weights[d] = static_cast<std::uint8_t>(d < plateau ? 64 : static_cast<int>(64 * std::exp(-fall)));
    }
    return weights;
}

const std::array<std::uint8_t, 256> kSkinWeights = buildGaussianWeights(64, 1.5f);

bool validSize(int width, int height) {
    using Core = IFastEdgePreserved;
    return width >= 2 && height >= 2 && width <= Core::kMaxSide && height <= Core::kMaxSide && width % 2 == 0 &&
           height % 2 == 0;
}

// Whether rows of 4-byte pixels at this address and stride may be read and written as 32-bit words.
bool aligned(const std::uint8_t* rows, int bytesPerRow) {
    return reinterpret_cast<std::uintptr_t>(rows) % alignof(std::uint32_t) == 0 &&
           bytesPerRow % static_cast<int>(alignof(std::uint32_t)) == 0;
}

std::size_t padded(int width) {
    return (static_cast<std::size_t>(width) + kernels::kRowPadding - 1) / kernels::kRowPadding * kernels::kRowPadding;
}

} // namespace

struct CFastEdgePreserved::Call {
    bool nv12 = false;
    std::uint8_t* input = nullptr; // BGRA input, or the luma plane of NV12
    int inputStride = 0;
    std::uint8_t* chroma = nullptr; // NV12 only
    int chromaStride = 0;
    std::uint8_t* output = nullptr; // none: the result replaces the input
    int outputStride = 0;
    int width = 0, height = 0;
    ChannelOrder order = ChannelOrder::BGRA;

    // Set by process().
    int blueShift = 0;
    int whiten = 0, rosy = 0, lookupStrength = 0;
    bool smooth = false;
    int radius = 0;
    kernels::Smoothing smoothing{};
    int parts = 1, stripeRows = 0;

    std::pair<int, int> stripe(int part) const {
        const int first = std::min(part * stripeRows, height);
        const int end = part == parts - 1 ? height : std::min(first + stripeRows, height);
        return {first, end};
    }
};

struct CFastEdgePreserved::Workspace {
    explicit Workspace(std::size_t stride)
        : pixels(stride), luma(stride), chroma(stride), mask(stride), smoothed(stride),
          sumStore(stride + 2 * kColumnMargin), squareStore(stride + 2 * kColumnMargin), sumWindows(stride + 1),
          squareWindows(stride + 1), windowRows(2 * kMaxWindowRadius + 1) {}

    // Column x at sums()[x] and squares()[x]; a window's radius beyond either end holds the end column repeated, as
    // the windows there see it, written only when a row's windows reach there.
    std::uint32_t* sums() { return sumStore.data() + kColumnMargin; }
    std::uint32_t* squares() { return squareStore.data() + kColumnMargin; }

    std::vector<std::uint32_t> pixels;
    std::vector<std::uint8_t> luma, chroma; // an NV12 input row, padded
    std::vector<std::uint8_t> mask;
    std::vector<std::uint8_t> smoothed;                   // one row
    std::vector<std::uint32_t> sumStore, squareStore;     // the window's sum and square sum in each column, see sums()
    std::vector<std::uint32_t> sumWindows, squareWindows; // the sums of each pixel's window in the row
    std::vector<const std::uint8_t*> windowRows;          // the luma rows of a stripe's first window
};

CFastEdgePreserved::CFastEdgePreserved(int workers, IBeautyResourceLoader* loader)
    : loader_(loader), crew_(std::max(workers, 1)), boundaries_(new std::atomic<int>[crew_.size()]) {}

CFastEdgePreserved::~CFastEdgePreserved() = default;

void CFastEdgePreserved::setWhitenIntensity(int value) {
    if (whiten_.exchange(std::clamp(value, 0, 100)) != std::clamp(value, 0, 100))
        tablesDirty_ = true;
}

void CFastEdgePreserved::setSmoothRadius(int value) {
    smoothRadius_ = std::clamp(value, 0, kMaxSmoothRadius);
}

void CFastEdgePreserved::setSoftenSkinIntensity(int value) {
    softenSkin_ = std::clamp(value, 0, 1000);
}

void CFastEdgePreserved::setLookupStrength(int value) {
    if (lookupStrength_.exchange(std::clamp(value, 0, 100)) != std::clamp(value, 0, 100))
        tablesDirty_ = true;
}

void CFastEdgePreserved::setRosyIntensity(int value) {
    if (rosy_.exchange(std::clamp(value, 0, 100)) != std::clamp(value, 0, 100))
        tablesDirty_ = true;
}

void CFastEdgePreserved::setVarCorrectIntensity(int value) {
    varCorrect_ = std::clamp(value, 0, 100);
}

int CFastEdgePreserved::processBGRA(std::uint8_t* input, int width, int height, int inputBytesPerRow,
                                    std::uint8_t* output, int outputBytesPerRow, ChannelOrder order) {
    if (!input || !validSize(width, height) || inputBytesPerRow < width * 4 ||
        (output && outputBytesPerRow < width * 4))
        return -1;
    Call call{.input = input,
              .inputStride = inputBytesPerRow,
              .output = output,
              .outputStride = outputBytesPerRow,
              .width = width,
              .height = height,
              .order = order};
    return process(call);
}

int CFastEdgePreserved::processNV12(std::uint8_t* luma, int lumaBytesPerRow, std::uint8_t* chroma,
                                    int chromaBytesPerRow, int width, int height, std::uint8_t* output,
                                    int outputBytesPerRow, ChannelOrder order) {
    if (!luma || !chroma || !validSize(width, height) || lumaBytesPerRow < width || chromaBytesPerRow < width ||
        (output && outputBytesPerRow < width * 4))
        return -1;
    Call call{.nv12 = true,
              .input = luma,
              .inputStride = lumaBytesPerRow,
              .chroma = chroma,
              .chromaStride = chromaBytesPerRow,
              .output = output,
              .outputStride = outputBytesPerRow,
              .width = width,
              .height = height,
              .order = order};
    return process(call);
}

int CFastEdgePreserved::process(Call& call) {
    std::lock_guard lock(callMutex_);
    // Clear the flag before reading the values, so that a change made meanwhile rebuilds at the next call.
    const bool rebuild = tablesDirty_.exchange(false) || call.order != lastOrder_;
    lastOrder_ = call.order;
    call.whiten = whiten_;
    call.rosy = rosy_;
    call.lookupStrength = lookupStrength_;
    const int soften = softenSkin_;
    const int varCorrect = varCorrect_;
    call.radius = (smoothRadius_ + 7) / 8 * 8 - 1;
    call.blueShift = call.order == ChannelOrder::RGBA ? 16 : 0;

    // With no strength the formula leaves every pixel as it was (and would divide 0 by 0 in flat areas).
    const int strength = soften * 6 / 10;
    call.smooth = strength > 0 && call.radius > 0;
    const std::size_t diameter = 2 * static_cast<std::size_t>(call.radius) + 1;
    call.smoothing = {.diameter = diameter,
                      .inverseArea = 1.0f / static_cast<float>(diameter * diameter),
                      .strength = static_cast<float>(strength),
                      .varianceBias = static_cast<float>(varCorrect * ((1000 - soften) * 600)) / 1000 / 100};

    call.parts = crew_.size();
    call.stripeRows = (call.height / call.parts + 7) / 8 * 8;

    try {
        prepareBeautyBuffers(call.width, call.height);
        if (rebuild)
            buildToneTables(call);
    } catch (const std::bad_alloc&) {
        // Without the memory for this size the frame goes out unfiltered; the next call tries again.
        width_ = height_ = 0;
        tablesDirty_ = true;
        return -1;
    }

    for (int part = 0; part < call.parts; ++part)
        boundaries_[part].store(0, std::memory_order_relaxed);
    auto filter = [&](int part) { filterStripe(call, part); };
    crew_.run(filter);
    if (call.parts > 1 && !(call.nv12 && !call.output)) {
        Workspace& work = *workspaces_[0];
        for (int y = call.stripe(0).second; y < call.height; ++y)
            writePixels(call, work, y, outgoingLuma_[y]);
    }
    return 0;
}

void CFastEdgePreserved::prepareBeautyBuffers(int width, int height) {
    if (width == width_ && height == height_)
        return;
    width_ = width;
    height_ = height;
    stride_ = padded(width);
    run_ = (static_cast<std::size_t>(width) + kernels::kPixelRun - 1) / kernels::kPixelRun * kernels::kPixelRun;
    const std::size_t plane = stride_ * height;
    luma_.assign(plane, 0);
    chroma_.assign(plane / 2, 0);
    smoothedLuma_.assign(crew_.size() > 1 ? plane : 0, 0);
    outgoingLuma_.assign(std::size_t(height), nullptr);
    workspaces_.clear();
    for (int part = 0; part < crew_.size(); ++part)
        workspaces_.push_back(std::make_unique<Workspace>(stride_));
}

void CFastEdgePreserved::buildToneTables(const Call& call) {
    std::vector<std::uint8_t> image(beauty::kLookupImageBytes);
    colourOn_ = loader_ && loader_->loadResource("adjust.rcl", image) == 0;
    if (!colourOn_)
        return;
    curves_ = beauty::buildCurves(call.whiten, call.rosy);
    // Each graded colour is kept as the luma and chroma it converts to, so that a pixel costs one lookup, at the
    // levels of its bytes as they lie (blue first in BGRA, red first in RGBA). The lookup image is 512 x 512 pixels
    // of 4 bytes (blue, green, red, alpha), 8 x 8 tiles of 64 x 64: row y, column x holds blue level (y / 64) * 8 +
    // x / 64, green y % 64, red x % 64; its colours go through the curves. In BGRA the table's slots run across the
    // image's rows, so both are walked in blocks of 8 levels of the slot's last byte by 16 of its first, whose image
    // pixels and slots lie on 16 cache lines each, instead of a stride that maps them all to the same few sets.
    //
    // What each of a colour's bytes adds to its luma, Cb and Cr, through its curve, in three fields of 21 bits of one
    // word, so that a colour's three sums are the sum of three words: the chroma terms that take away are taken from
    // 255 instead (112 x 255 more in each chroma field, taken off again below), so that no field goes below zero or
    // past its bits.
    std::array<std::uint64_t, 256> fromBlue{}, fromGreen{}, fromRed{};
    for (int level = 0; level < 256; ++level) {
        const std::uint64_t w = curves_.whiten[level], g = curves_.green[level];
        fromBlue[level] = 25 * w | (112 * w) << 21 | (18 * (255 - w)) << 42;
        fromGreen[level] = 129 * g | (74 * (255 - g)) << 21 | (94 * (255 - g)) << 42;
        fromRed[level] = 66 * w | (38 * (255 - w)) << 21 | (112 * w) << 42;
    }
    constexpr int kChromaOffset = 112 * 255;
    constexpr int kLevels = beauty::kCubeLevels;
    // Where each level of blue and of red puts a pixel in the image, in bytes.
    std::array<std::size_t, kLevels> blueAt{}, redAt{};
    for (std::size_t level = 0; level < kLevels; ++level) {
        blueAt[level] = (level / 8 * 64 * 512 + level % 8 * 64) * 4;
        redAt[level] = level * 4;
    }
    const bool rgba = call.order == ChannelOrder::RGBA;
    const std::array<std::size_t, kLevels>& byte0At = rgba ? redAt : blueAt;
    const std::array<std::size_t, kLevels>& byte2At = rgba ? blueAt : redAt;
    grade_.resize(beauty::kCubeEntries);
    for (int greenLevel = 0; greenLevel < kLevels; ++greenLevel)
        for (int last = 0; last < kLevels; last += 8)
            for (int first = 0; first < kLevels; first += 16)
                for (int byte2 = last; byte2 < last + 8; ++byte2) {
                    const std::uint8_t* const pixels = &image[std::size_t(greenLevel) * 512 * 4 + byte2At[byte2]];
                    std::uint32_t* const slots = &grade_[kernels::gradeSlot(0, greenLevel, byte2)];
                    for (int byte0 = first; byte0 < first + 16; ++byte0) {
                        const std::uint8_t* q = pixels + byte0At[byte0];
                        const std::uint64_t sums = fromBlue[q[0]] + fromGreen[q[1]] + fromRed[q[2]];
                        const auto field = [&](int shift) { return int(sums >> shift & 0x1FFFFF); };
                        const int y = ((field(0) + 128) >> 8) + 16;
                        const int cb = ((field(21) - kChromaOffset + 128) >> 8) + 128;
                        const int cr = ((field(42) - kChromaOffset + 128) >> 8) + 128;
                        slots[byte0] = std::uint32_t(y) | std::uint32_t(cb) << 8 | std::uint32_t(cr) << 16;
                    }
                }
}

void CFastEdgePreserved::applyCurves(const Call& call, std::uint32_t* pixels) const {
    const int blue = call.blueShift, red = 16 - call.blueShift;
    if (call.whiten > 0) {
        for (int x = 0; x < call.width; ++x) {
            const std::uint32_t p = pixels[x];
            pixels[x] = std::uint32_t{curves_.whiten[(p >> blue) & 0xFF]} << blue |
                        std::uint32_t{curves_.green[(p >> 8) & 0xFF]} << 8 |
                        std::uint32_t{curves_.whiten[(p >> red) & 0xFF]} << red | 0xFF000000u;
        }
    } else if (call.rosy > 0) {
        for (int x = 0; x < call.width; ++x)
            pixels[x] = (pixels[x] & 0xFFFF00FFu) | std::uint32_t{curves_.green[(pixels[x] >> 8) & 0xFF]} << 8;
    }
}

void CFastEdgePreserved::convertRows(const Call& call, Workspace& work, int first, int end) {
    // The cube gives luma and chroma at once; the curves change a row of pixels, which is then converted.
    const bool cube = colourOn_ && call.lookupStrength > 0;
    const bool curves = colourOn_ && !cube && (call.whiten > 0 || call.rosy > 0);
    const auto toYuv = [&](const std::uint32_t* pixels, std::size_t count, std::uint8_t* luma, std::uint8_t* chroma) {
        if (cube)
            kernels::gradeToYuv(pixels, count, grade_.data(), luma, chroma);
        else
            kernels::pixelsToYuv(pixels, count, call.blueShift, luma, chroma);
    };
    // BGRA rows are read where they lie, as far as whole runs reach; the rest of a row is copied to a run of its own.
    const bool inPlace = !call.nv12 && !curves && aligned(call.input, call.inputStride);
    const std::size_t whole = inPlace ? std::size_t(call.width) / kernels::kPixelRun * kernels::kPixelRun : 0;
    const std::size_t rest = std::size_t(call.width) - whole;
    for (int y = first; y < end; ++y) {
        const std::uint8_t* in = call.input + std::size_t(y) * call.inputStride;
        std::uint8_t* luma = &luma_[y * stride_];
        std::uint8_t* chroma = y % 2 == 0 ? &chroma_[y / 2 * stride_] : nullptr;
        if (call.nv12) {
            std::memcpy(work.luma.data(), in, call.width);
            std::memcpy(work.chroma.data(), call.chroma + std::size_t(y / 2) * call.chromaStride, call.width);
            kernels::yuvToPixels(work.luma.data(), work.chroma.data(), call.order == ChannelOrder::RGBA, run_,
                                 call.blueShift, work.pixels.data());
        } else if (whole > 0) {
            toYuv(reinterpret_cast<const std::uint32_t*>(in), whole, luma, chroma);
        }
        if (!call.nv12 && rest > 0)
            std::memcpy(work.pixels.data(), in + whole * 4, rest * 4);
        if (curves)
            applyCurves(call, work.pixels.data());
        if (call.nv12 || rest > 0)
            toYuv(work.pixels.data(), run_ - whole, luma + whole, chroma ? chroma + whole : nullptr);
    }
}

void CFastEdgePreserved::filterStripe(const Call& call, int part) {
    Workspace& work = *workspaces_[part];
    const auto [first, end] = call.stripe(part);
    const int r = call.smooth ? call.radius : 0;
    // The rows that the windows of the stripes above and below reach first, the bottom ones (which the stripe below
    // needs at once) before the top ones (which the stripe above needs only at its end); every other row is converted
    // just before its first use, while its pixels and planes are still in the cache.
    const int topEnd = std::min(first + r, end), bottomStart = std::max(end - r, topEnd);
    const bool share = r > 0 && call.parts > 1;
    const auto publish = [&](int stage) {
        if (share) {
            boundaries_[part].store(stage, std::memory_order_release);
            boundaries_[part].notify_all();
        }
    };
    const auto await = [&](int other, int stage) {
        for (int done = boundaries_[other].load(std::memory_order_acquire); done < stage;
             done = boundaries_[other].load(std::memory_order_acquire))
            boundaries_[other].wait(done, std::memory_order_acquire);
    };
    convertRows(call, work, bottomStart, end);
    publish(1);
    convertRows(call, work, first, topEnd);
    publish(2);
    // The stripes above are waited for before the first window, those below only when the window first reaches them.
    if (share) {
        for (int other = part - 1; other >= 0; --other) {
            const auto [otherFirst, otherEnd] = call.stripe(other);
            if (otherEnd <= first - r)
                break;
            const int otherBottom = std::max(otherEnd - r, std::min(otherFirst + r, otherEnd));
            await(other, std::max(otherFirst, first - r) >= otherBottom ? 1 : 2);
        }
    }
    bool belowReady = !share || part == call.parts - 1;
    int converted = topEnd;
    const auto row = [&](int y) { return &luma_[std::clamp(y, 0, call.height - 1) * stride_]; };
    // The calling thread reads the picture next, so it turns the other stripes' rows into pixels itself once their
    // workers are done: a row's luma and chroma, a byte and a half a pixel, cross to its cache instead of four bytes
    // of pixels.
    const bool handOver = part > 0 && !(call.nv12 && !call.output);
    // The runs of pixels with skin in the row's mask lie within [skinBegin, skinEnd); none when they meet.
    std::size_t skinBegin = 0, skinEnd = 0;
    for (int y = first; y < end; ++y) {
        if (!belowReady && y + r >= end) {
            for (int other = part + 1; other < call.parts && call.stripe(other).first < end + r; ++other)
                await(other, 2);
            belowReady = true;
        }
        // The window's next row, and the odd row of a pair too: NV12 written in place replaces the pair's chroma.
        if (const int needed = std::min(y + r + 2, bottomStart); converted < needed) {
            convertRows(call, work, converted, needed);
            converted = needed;
        }
        if (call.smooth && y == first) {
            const std::size_t windowRows = 2 * std::size_t(r) + 1;
            for (std::size_t k = 0; k < windowRows; ++k)
                work.windowRows[k] = row(first - r + int(k));
            kernels::sumColumns(work.windowRows.data(), windowRows, run_, work.sums(), work.squares());
        }
        const std::uint8_t* chroma = &chroma_[y / 2 * stride_];
        const std::uint8_t* luma = &luma_[y * stride_];
        if (call.smooth) {
            if (y == first || y % 2 == 0) {
                kernels::skinMask(chroma, stride_, kSkinWeights.data(), work.mask.data());
                const auto mask = work.mask.begin(), maskEnd = mask + call.width;
                const auto firstSkin = std::find_if(mask, maskEnd, [](std::uint8_t m) { return m != 0; });
                skinBegin = skinEnd = 0;
                if (firstSkin != maskEnd) {
                    const auto lastSkin =
                        std::find_if(std::make_reverse_iterator(maskEnd), std::make_reverse_iterator(firstSkin),
                                     [](std::uint8_t m) { return m != 0; });
                    constexpr std::size_t run = kernels::kPixelRun;
                    skinBegin = std::size_t(firstSkin - mask) / run * run;
                    skinEnd = std::min((std::size_t(lastSkin.base() - mask) + run - 1) / run * run, run_);
                }
            }
            if (y > first)
                kernels::slideColumns(row(y + r), row(y - r - 1), run_, work.sums(), work.squares());
            // A row with no skin in it keeps its luma as it is.
            if (skinBegin < skinEnd) {
                windowSums(call, work, skinBegin, skinEnd);
                std::uint8_t* const smoothed = handOver ? &smoothedLuma_[y * stride_] : work.smoothed.data();
                kernels::smoothRow(work.sumWindows.data(), work.squareWindows.data(), call.smoothing, luma,
                                   work.mask.data(), run_, smoothed);
                luma = smoothed;
            }
        }
        if (call.nv12 && !call.output) {
            std::memcpy(call.input + std::size_t(y) * call.inputStride, luma, call.width);
            if (y % 2 == 0) {
                std::uint8_t* chromaOut = call.chroma + std::size_t(y / 2) * call.chromaStride;
                std::memcpy(chromaOut, chroma, call.width);
                if (call.order == ChannelOrder::RGBA)
                    for (int x = 0; x < call.width; x += 2)
                        std::swap(chromaOut[x], chromaOut[x + 1]);
            }
            continue;
        }
        if (handOver)
            outgoingLuma_[y] = luma;
        else
            writePixels(call, work, y, luma);
    }
}

void CFastEdgePreserved::writePixels(const Call& call, Workspace& work, int y, const std::uint8_t* luma) const {
    // Straight into the output row, as far as whole runs reach; the rest of the row through a run of its own.
    std::uint8_t* const out = call.output ? call.output : call.input;
    const int outStride = call.output ? call.outputStride : call.inputStride;
    const std::size_t whole =
        aligned(out, outStride) ? std::size_t(call.width) / kernels::kPixelRun * kernels::kPixelRun : 0;
    const std::size_t rest = std::size_t(call.width) - whole;
    const std::uint8_t* chroma = &chroma_[y / 2 * stride_];
    std::uint8_t* const target = out + std::size_t(y) * outStride;
    if (whole > 0)
        kernels::yuvToPixels(luma, chroma, false, whole, call.blueShift, reinterpret_cast<std::uint32_t*>(target));
    if (rest > 0) {
        kernels::yuvToPixels(luma + whole, chroma + whole, false, run_ - whole, call.blueShift, work.pixels.data());
        std::memcpy(target + whole * 4, work.pixels.data(), rest * 4);
    }
}

void CFastEdgePreserved::windowSums(const Call& call, Workspace& work, std::size_t begin, std::size_t end) const {
    // The windows of [begin, end), over the column sums with the first and last repeated beyond the picture: only the
    // repeats these windows reach are written.
    std::uint32_t* const sums = work.sums();
    std::uint32_t* const squares = work.squares();
    const std::ptrdiff_t r = call.radius, width = call.width;
    if (std::ptrdiff_t(begin) < r) {
        kernels::fillWords(sums[0], std::size_t(r), sums - r);
        kernels::fillWords(squares[0], std::size_t(r), squares - r);
    }
    if (const std::ptrdiff_t reach = std::ptrdiff_t(end) + r + 1; reach > width) {
        kernels::fillWords(sums[width - 1], std::size_t(reach - width), sums + width);
        kernels::fillWords(squares[width - 1], std::size_t(reach - width), squares + width);
    }
    kernels::windowSums(sums + begin, squares + begin, end - begin, std::size_t(r), work.sumWindows.data() + begin,
                        work.squareWindows.data() + begin);
}

std::unique_ptr<IFastEdgePreserved> CFastEdgePreservedFactory::create(int workers, IBeautyResourceLoader* loader) {
    return std::make_unique<CFastEdgePreserved>(workers, loader);
}
