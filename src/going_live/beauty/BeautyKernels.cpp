// Compiled once for each instruction set that Highway targets; the public functions at the bottom pick one at run
// time.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "going_live/beauty/BeautyKernels.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

#include "going_live/beauty/BeautyKernels.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <type_traits>

HWY_BEFORE_NAMESPACE();
namespace beauty::kernels::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using Du = hn::ScalableTag<std::uint32_t>;
using Di = hn::RebindToSigned<Du>;
using Df = hn::RebindToFloat<Du>;
using D8 = hn::Rebind<std::uint8_t, Di>;

template <class V>
V channel(V pixels, int shift) {
    return hn::And(hn::ShiftRightSame(pixels, shift), hn::Set(Du(), 0xFF));
}

void PixelsToYuv(const std::uint32_t* pixels, std::size_t count, int blueShift, std::uint8_t* luma,
                 std::uint8_t* chroma) {
    const Du du;
    const Di di;
    const D8 d8;
    const auto k = [&](int value) { return hn::Set(di, value); };
#if HWY_TARGET == HWY_SCALAR
    for (std::size_t i = 0; i < count; i += hn::Lanes(du)) {
        const auto p = hn::LoadU(du, pixels + i);
        const auto b = hn::BitCast(di, channel(p, blueShift));
        const auto g = hn::BitCast(di, channel(p, 8));
        const auto r = hn::BitCast(di, channel(p, 16 - blueShift));
        const auto y = hn::Add(hn::ShiftRight<8>(k(66) * r + k(129) * g + k(25) * b + k(128)), k(16));
        hn::StoreU(hn::DemoteTo(d8, y), d8, luma + i);
        if (!chroma)
            continue;
        // One lane cannot pair pixels: even indices take Cb, odd ones Cr, each from the even pixel before it.
        const std::uint32_t even = pixels[i & ~std::size_t{1}];
        const int eb = (even >> blueShift) & 0xFF, eg = (even >> 8) & 0xFF, er = (even >> (16 - blueShift)) & 0xFF;
        chroma[i] = static_cast<std::uint8_t>(i % 2 == 0 ? ((112 * eb - 74 * eg - 38 * er + 128) >> 8) + 128
                                                         : ((112 * er - 94 * eg - 18 * eb + 128) >> 8) + 128);
    }
#else
    // A pixel's bytes 0 and 2 in two 16-bit lanes and bytes 1 and 3 in two more, so that a pair of multiply-adds
    // gives the sum of its three weighted channels (alpha weighed by 0) in its 32-bit lane.
    const hn::Repartition<std::int16_t, Di> d16;
    const auto pair = [&](int first, int second) {
        return hn::BitCast(
            d16, hn::Set(du, std::uint32_t(std::uint16_t(first)) | std::uint32_t(std::uint16_t(second)) << 16));
    };
    const auto weigh = [&](hn::Vec<Du> p, hn::Vec<decltype(d16)> outer, hn::Vec<decltype(d16)> inner) {
        const auto bytes02 = hn::BitCast(d16, hn::And(p, hn::Set(du, 0x00FF00FF)));
        const auto bytes13 = hn::BitCast(d16, hn::And(hn::ShiftRight<8>(p), hn::Set(du, 0x00FF00FF)));
        auto odd = hn::Zero(di);
        const auto sum = hn::ReorderWidenMulAccumulate(di, bytes02, outer, hn::Zero(di), odd);
        return hn::RearrangeToOddPlusEven(hn::ReorderWidenMulAccumulate(di, bytes13, inner, sum, odd), odd);
    };
    // The weights of bytes 0 and 2 (blue and red in BGRA, red and blue in RGBA) and of byte 1 (green).
    const bool blueFirst = blueShift == 0;
    const auto outer = [&](int blue, int red) { return blueFirst ? pair(blue, red) : pair(red, blue); };
    const auto lumaOuter = outer(25, 66), lumaInner = pair(129, 0);
    // Chroma from the even pixel of each pair: Cb in the even lane, Cr in the odd one.
    const auto alternate = [&](hn::Vec<decltype(d16)> odd, hn::Vec<decltype(d16)> even) {
        return hn::BitCast(d16, hn::OddEven(hn::BitCast(du, odd), hn::BitCast(du, even)));
    };
    const auto chromaOuter = alternate(outer(-18, 112), outer(112, -38));
    const auto chromaInner = alternate(pair(-94, 0), pair(-74, 0));
    for (std::size_t i = 0; i < count; i += hn::Lanes(du)) {
        const auto p = hn::LoadU(du, pixels + i);
        const auto y = hn::Add(hn::ShiftRight<8>(hn::Add(weigh(p, lumaOuter, lumaInner), k(128))), k(16));
        hn::StoreU(hn::DemoteTo(d8, y), d8, luma + i);
        if (!chroma)
            continue;
        const auto c = weigh(hn::DupEven(p), chromaOuter, chromaInner);
        hn::StoreU(hn::DemoteTo(d8, hn::Add(hn::ShiftRight<8>(hn::Add(c, k(128))), k(128))), d8, chroma + i);
    }
#endif
}

void GradeToYuv(const std::uint32_t* pixels, std::size_t count, const std::uint32_t* grade, std::uint8_t* luma,
                std::uint8_t* chroma) {
#if HWY_TARGET == HWY_SCALAR
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = pixels[i];
        const std::uint32_t entry = grade[gradeSlot((p >> 2) & 63, (p >> 10) & 63, (p >> 18) & 63)];
        luma[i] = static_cast<std::uint8_t>(entry);
        if (chroma && i % 2 == 0) {
            chroma[i] = static_cast<std::uint8_t>(entry >> 8);
            chroma[i + 1] = static_cast<std::uint8_t>(entry >> 16);
        }
    }
#else
    const Du du;
    const Di di;
    const D8 d8;
    const hn::Rebind<std::uint16_t, hn::Half<Du>> d16h;
    const hn::Repartition<std::uint8_t, decltype(d16h)> d8h;
    const auto* table = reinterpret_cast<const std::int32_t*>(grade);
    // gradeSlot() times the entry's 4 bytes, straight from the pixel's bits: byte 0's six high bits stay where they
    // are, byte 1's move down by 2 and byte 2's by 4.
    const auto first = hn::Set(du, 0xFC), second = hn::Set(du, 0x3F00), third = hn::Set(du, 0xFC000);
    for (std::size_t i = 0; i < count; i += hn::Lanes(du)) {
        const auto p = hn::LoadU(du, pixels + i);
        const auto offset = hn::Or(hn::And(p, first),
                                   hn::Or(hn::And(hn::ShiftRight<2>(p), second), hn::And(hn::ShiftRight<4>(p), third)));
        const auto entries = hn::BitCast(du, hn::GatherOffset(di, table, hn::BitCast(di, offset)));
        hn::StoreU(hn::TruncateTo(d8, entries), d8, luma + i);
        if (!chroma)
            continue;
        // The even pixels' Cb and Cr, as the pairs of a chroma row.
        const auto even = hn::LowerHalf(hn::ConcatEven(du, entries, entries));
        hn::StoreU(hn::BitCast(d8h, hn::TruncateTo(d16h, hn::ShiftRight<8>(even))), d8h, chroma + i);
    }
#endif
}

// Cb and Cr for each pixel of a run starting at an even index, from a row of interleaved pairs.
template <class D>
void chromaPairs(D d, const std::uint8_t* chroma, std::size_t i, bool crFirst, hn::Vec<D>& cb, hn::Vec<D>& cr) {
#if HWY_TARGET == HWY_SCALAR
    const std::size_t pair = i & ~std::size_t{1};
    cb = hn::Set(d, chroma[pair + (crFirst ? 1 : 0)]);
    cr = hn::Set(d, chroma[pair + (crFirst ? 0 : 1)]);
#else
    const auto both = hn::PromoteTo(d, hn::LoadU(hn::Rebind<std::uint8_t, D>(), chroma + i));
    cb = crFirst ? hn::DupOdd(both) : hn::DupEven(both);
    cr = crFirst ? hn::DupEven(both) : hn::DupOdd(both);
#endif
}

void YuvToPixels(const std::uint8_t* luma, const std::uint8_t* chroma, bool crFirst, std::size_t count, int blueShift,
                 std::uint32_t* pixels) {
#if HWY_TARGET != HWY_SCALAR
    // Sixteen-bit lanes, twice as many a vector. Every term fits them but blue's, whose sum can pass 32767 only
    // where it is clamped to 255 anyway: a saturating add gives the same bytes.
    const hn::CappedTag<std::int16_t, kPixelRun> d16;
    const hn::RebindToUnsigned<decltype(d16)> du16;
    const hn::Repartition<std::uint32_t, decltype(d16)> d32;
    const hn::Rebind<std::uint8_t, decltype(d16)> d8;
    const auto k = [&](int value) { return hn::Set(d16, static_cast<std::int16_t>(value)); };
    const auto level = [&](auto v) { return hn::BitCast(du16, hn::Min(hn::Max(hn::ShiftRight<6>(v), k(0)), k(255))); };
    // Each pair's first or second byte, for both of its pixels.
    const auto twice = [&](auto halves) { return hn::BitCast(d16, hn::Or(halves, hn::ShiftLeft<16>(halves))); };
    const auto alpha = hn::Set(du16, 0xFF00);
    const std::size_t lanes = hn::Lanes(d16);
    // The factors are read through volatile, so that each product stays one multiplication instead of the shifts and
    // adds a compiler spells a known factor out as, which take more instructions than they save here.
    static const volatile std::int16_t factors[5] = {75, 102, 25, 52, 129};
    const auto f75 = k(factors[0]), f102 = k(factors[1]), f25 = k(factors[2]), f52 = k(factors[3]),
               f129 = k(factors[4]);
    // One loop for each order of the chroma pairs and of the pixels' bytes, so that none chooses as it goes.
    const auto convert = [&](auto crFirstHere, auto blueFirst) {
        for (std::size_t i = 0; i < count; i += lanes) {
            const auto y = hn::BitCast(d16, hn::PromoteTo(du16, hn::LoadU(d8, luma + i)));
            const auto pairs = hn::BitCast(d32, hn::PromoteTo(du16, hn::LoadU(d8, chroma + i)));
            const auto first = twice(hn::And(pairs, hn::Set(d32, 0xFFFF))), second = twice(hn::ShiftRight<16>(pairs));
            const auto d = hn::Sub(crFirstHere ? second : first, k(128));
            const auto e = hn::Sub(crFirstHere ? first : second, k(128));
            const auto c = hn::Add(f75 * hn::Sub(y, k(16)), k(32));
            const auto r = level(hn::Add(c, f102 * e));
            const auto g = level(hn::Sub(hn::Sub(c, f25 * d), f52 * e));
            const auto b = level(hn::SaturatedAdd(c, f129 * d));
            const auto low = hn::Or(blueFirst ? b : r, hn::ShiftLeft<8>(g));
            const auto high = hn::Or(blueFirst ? r : b, alpha);
            // Each pixel's two halves side by side. Interleaving works within 128-bit blocks: with two blocks the
            // first holds pixels 0 to 3 and 8 to 11, the second 4 to 7 and 12 to 15.
            const auto front = hn::ZipLower(d32, low, high), back = hn::ZipUpper(d32, low, high);
            const auto first4 = lanes == 16 ? hn::ConcatLowerLower(d32, back, front) : front;
            const auto second4 = lanes == 16 ? hn::ConcatUpperUpper(d32, back, front) : back;
            hn::StoreU(first4, d32, pixels + i);
            hn::StoreU(second4, d32, pixels + i + lanes / 2);
        }
    };
    const std::true_type yes;
    const std::false_type no;
    if (crFirst)
        blueShift == 0 ? convert(yes, yes) : convert(yes, no);
    else
        blueShift == 0 ? convert(no, yes) : convert(no, no);
#else
    const Du du;
    const Di di;
    const D8 d8;
    const auto k = [&](int value) { return hn::Set(di, value); };
    const auto level = [&](auto v) { return hn::BitCast(du, hn::Min(hn::Max(hn::ShiftRight<6>(v), k(0)), k(255))); };
    const auto alpha = hn::Set(du, 0xFF000000u);
    for (std::size_t i = 0; i < count; i += hn::Lanes(du)) {
        const auto c = k(75) * hn::Sub(hn::PromoteTo(di, hn::LoadU(d8, luma + i)), k(16));
        hn::Vec<Di> d, e;
        chromaPairs(di, chroma, i, crFirst, d, e);
        d = hn::Sub(d, k(128));
        e = hn::Sub(e, k(128));
        const auto r = level(c + k(102) * e + k(32));
        const auto g = level(c - k(25) * d - k(52) * e + k(32));
        const auto b = level(c + k(129) * d + k(32));
        const auto p = hn::Or(hn::Or(hn::ShiftLeftSame(b, blueShift), hn::ShiftLeft<8>(g)),
                              hn::Or(hn::ShiftLeftSame(r, 16 - blueShift), alpha));
        hn::StoreU(p, du, pixels + i);
    }
#endif
}

void SkinMask(const std::uint8_t* chroma, std::size_t count, const std::uint8_t* weights, std::uint8_t* mask) {
#if HWY_TARGET == HWY_SCALAR
    for (std::size_t i = 0; i < count; i += 2) {
        const int db = std::abs(chroma[i] - kSkinCb), dr = std::abs(chroma[i + 1] - kSkinCr);
        const int m = (db < 48 ? weights[db] : 0) * (dr < 48 ? weights[dr] : 0) >> 6;
        mask[i] = mask[i + 1] = static_cast<std::uint8_t>(m);
    }
#else
    // Byte lanes alternate Cb and Cr. The 48 weights are three tables of 16, looked up within each 16-byte block.
    const hn::ScalableTag<std::uint8_t> d8;
    const hn::Repartition<std::uint16_t, decltype(d8)> d16;
    const auto reference = hn::BitCast(d8, hn::Set(d16, std::uint16_t{kSkinCr << 8 | kSkinCb}));
    const auto low = hn::LoadDup128(d8, weights);
    const auto middle = hn::LoadDup128(d8, weights + 16);
    const auto high = hn::LoadDup128(d8, weights + 32);
    const auto sixteen = hn::Set(d8, 16), thirtyTwo = hn::Set(d8, 32), fortyEight = hn::Set(d8, 48);
    for (std::size_t i = 0; i < count; i += hn::Lanes(d8)) {
        const auto c = hn::LoadU(d8, chroma + i);
        const auto distance = hn::Or(hn::SaturatedSub(c, reference), hn::SaturatedSub(reference, c));
        const auto index = hn::And(distance, hn::Set(d8, 15));
        auto weight = hn::IfThenElse(hn::Lt(distance, sixteen), hn::TableLookupBytes(low, index),
                                     hn::TableLookupBytes(middle, index));
        weight = hn::IfThenElse(hn::Lt(distance, thirtyTwo), weight, hn::TableLookupBytes(high, index));
        weight = hn::IfThenElseZero(hn::Lt(distance, fortyEight), weight);
        // Per pair: (Cb weight x Cr weight) >> 6, at most 64, written to both of the pair's pixels.
        const auto pairs = hn::BitCast(d16, weight);
        const auto m = hn::ShiftRight<6>(hn::Mul(hn::And(pairs, hn::Set(d16, 0xFF)), hn::ShiftRight<8>(pairs)));
        hn::StoreU(hn::BitCast(d8, hn::Or(m, hn::ShiftLeft<8>(m))), d8, mask + i);
    }
#endif
}

void SumColumns(const std::uint8_t* const* rows, std::size_t rowCount, std::size_t count, std::uint32_t* sums,
                std::uint32_t* squares) {
#if HWY_TARGET == HWY_SCALAR
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t sum = 0, square = 0;
        for (std::size_t k = 0; k < rowCount; ++k) {
            sum += rows[k][i];
            square += std::uint32_t{rows[k][i]} * rows[k][i];
        }
        sums[i] = sum;
        squares[i] = square;
    }
#else
    // Each run of columns adds up every row in its lanes before it is stored: 255 rows of 255 squared fit 32 bits.
    const hn::CappedTag<std::int32_t, 8> d32;
    const hn::RebindToUnsigned<decltype(d32)> du32;
    const hn::Rebind<std::uint8_t, decltype(d32)> d8;
    const std::size_t lanes = hn::Lanes(d32);
    for (std::size_t i = 0; i < count; i += 2 * lanes) {
        auto sum = hn::Zero(d32), square = hn::Zero(d32), sumNext = hn::Zero(d32), squareNext = hn::Zero(d32);
        for (std::size_t k = 0; k < rowCount; ++k) {
            const auto v = hn::PromoteTo(d32, hn::LoadU(d8, rows[k] + i));
            const auto w = hn::PromoteTo(d32, hn::LoadU(d8, rows[k] + i + lanes));
            sum = hn::Add(sum, v);
            square = hn::Add(square, hn::Mul(v, v));
            sumNext = hn::Add(sumNext, w);
            squareNext = hn::Add(squareNext, hn::Mul(w, w));
        }
        hn::StoreU(hn::BitCast(du32, sum), du32, sums + i);
        hn::StoreU(hn::BitCast(du32, square), du32, squares + i);
        hn::StoreU(hn::BitCast(du32, sumNext), du32, sums + i + lanes);
        hn::StoreU(hn::BitCast(du32, squareNext), du32, squares + i + lanes);
    }
#endif
}

void SlideColumns(const std::uint8_t* entering, const std::uint8_t* leaving, std::size_t count, std::uint32_t* sums,
                  std::uint32_t* squares) {
    // The difference of the two squares is (in - out)(in + out); a negative one wraps, as the sums do.
    const hn::CappedTag<std::int32_t, 8> d32;
    const hn::RebindToUnsigned<decltype(d32)> du32;
    const hn::Rebind<std::uint8_t, decltype(d32)> d8;
    const std::size_t lanes = hn::Lanes(d32);
    for (std::size_t i = 0; i < count; i += lanes) {
        const auto in = hn::PromoteTo(d32, hn::LoadU(d8, entering + i));
        const auto out = hn::PromoteTo(d32, hn::LoadU(d8, leaving + i));
        const auto sum = hn::Sub(in, out);
        const auto square = hn::Mul(sum, hn::Add(in, out));
        hn::StoreU(hn::Add(hn::LoadU(du32, sums + i), hn::BitCast(du32, sum)), du32, sums + i);
        hn::StoreU(hn::Add(hn::LoadU(du32, squares + i), hn::BitCast(du32, square)), du32, squares + i);
    }
}

void SmoothRow(const std::uint32_t* sumWindows, const std::uint32_t* squareWindows, const Smoothing& smoothing,
               const std::uint8_t* luma, const std::uint8_t* mask, std::size_t count, std::uint8_t* out) {
    const Du du;
    const Di di;
    const Df df;
    const D8 d8;
    const std::size_t diameter = smoothing.diameter;
    const auto inverseArea = hn::Set(df, smoothing.inverseArea);
    const auto strength = hn::Set(df, smoothing.strength);
    const auto bias = hn::Set(df, smoothing.varianceBias);
    const auto low16 = hn::Set(du, 0xFFFF);
    const auto run = [&](auto wideSquares) {
        for (std::size_t i = 0; i < count; i += hn::Lanes(du)) {
            // Where no pixel is skin the blend gives each its own value.
            const auto mask8 = hn::LoadU(d8, mask + i);
            if (hn::AllTrue(d8, hn::Eq(mask8, hn::Zero(d8)))) {
                hn::StoreU(hn::LoadU(d8, luma + i), d8, out + i);
                continue;
            }
            const auto s = hn::LoadU(du, sumWindows + i);
            const auto q = hn::LoadU(du, squareWindows + i);
            // The square sum of a wide window may pass 2^31, beyond what a signed conversion takes: it is then
            // converted in two halves, rounded once as the whole would be.
            const auto qf =
                wideSquares ? hn::MulAdd(hn::ConvertTo(df, hn::BitCast(di, hn::ShiftRight<16>(q))),
                                         hn::Set(df, 65536.0f), hn::ConvertTo(df, hn::BitCast(di, hn::And(q, low16))))
                            : hn::ConvertTo(df, hn::BitCast(di, q));
            const auto mean = hn::Mul(hn::ConvertTo(df, hn::BitCast(di, s)), inverseArea);
            const auto variance = hn::Max(hn::NegMulAdd(mean, mean, hn::Mul(qf, inverseArea)), hn::Zero(df));
            const auto x = hn::PromoteTo(di, hn::LoadU(d8, luma + i));
            const auto spread = hn::Add(variance, bias);
            const auto smoothed =
                hn::ConvertTo(di, hn::Div(hn::MulAdd(strength, mean, hn::Mul(hn::ConvertTo(df, x), spread)),
                                          hn::Add(strength, spread)));
            const auto m = hn::PromoteTo(di, mask8);
            const auto blended = hn::ShiftRight<6>(x * hn::Sub(hn::Set(di, 64), m) + smoothed * m);
            hn::StoreU(hn::DemoteTo(d8, blended), d8, out + i);
        }
    };
    // 255 x 255 at most a pixel: below 2^31 for windows of up to 181 x 181.
    if (diameter <= 181)
        run(std::false_type());
    else
        run(std::true_type());
}

void WindowSums(const std::uint32_t* sums, const std::uint32_t* squares, std::size_t count, std::size_t radius,
                std::uint32_t* sumWindows, std::uint32_t* squareWindows) {
    // The first window added up, then each next one from the one before: the column entering on the right less the
    // one leaving on the left. The words wrap as they add and take away, and every window fits its word, so the
    // windows come out as exact as their sums would.
    const std::uint32_t* leavingSum = sums - radius;
    const std::uint32_t* enteringSum = sums + radius + 1;
    const std::uint32_t* leavingSquare = squares - radius;
    const std::uint32_t* enteringSquare = squares + radius + 1;
    const std::size_t diameter = 2 * radius + 1, steps = count;
    std::uint32_t startSum = 0, startSquare = 0;
    std::size_t i = 0;
#if HWY_ARCH_X86 && HWY_TARGET != HWY_SCALAR
    const hn::CappedTag<std::uint32_t, 8> d;
    const std::size_t lanes = hn::Lanes(d);
    using V = hn::Vec<decltype(d)>;
    {
        V sum = hn::Zero(d), square = hn::Zero(d);
        for (; i + lanes <= diameter; i += lanes) {
            sum = hn::Add(sum, hn::LoadU(d, leavingSum + i));
            square = hn::Add(square, hn::LoadU(d, leavingSquare + i));
        }
        startSum = hn::GetLane(hn::SumOfLanes(d, sum));
        startSquare = hn::GetLane(hn::SumOfLanes(d, square));
    }
#endif
    for (; i < diameter; ++i) {
        startSum += leavingSum[i];
        startSquare += leavingSquare[i];
    }
    sumWindows[0] = startSum;
    squareWindows[0] = startSquare;
    i = 0;
#if HWY_ARCH_X86 && HWY_TARGET != HWY_SCALAR
    // Within a vector of four or eight: add each lane's left neighbour, then the one two lanes left, then (with eight)
    // the lower half's total to the upper half, then what came before the vector. Lane shifts and broadcasts act
    // within 128-bit blocks.
    const auto within = [&](V v) {
        v = hn::Add(v, hn::ShiftLeftLanes<1>(d, v));
        v = hn::Add(v, hn::ShiftLeftLanes<2>(d, v));
        if (lanes == 8)
            v = hn::Add(v, hn::ConcatLowerLower(d, hn::Broadcast<3>(v), hn::Zero(d)));
        return v;
    };
    const auto step = [&](const std::uint32_t* entering, const std::uint32_t* leaving, std::size_t k) {
        return hn::Sub(hn::LoadU(d, entering + k), hn::LoadU(d, leaving + k));
    };
    // The last lane in every lane, by one permutation across the blocks.
    HWY_ALIGN std::uint32_t lastIndex[8];
    std::fill(lastIndex, lastIndex + 8, std::uint32_t(lanes - 1));
    const auto lastLane = hn::SetTableIndices(d, lastIndex);
    const auto last = [&](V v) { return hn::TableLookupLanes(v, lastLane); };
    // Two halves at once, each with a running total of its own, so that each waits half as long on the one before;
    // the second half's totals then get the first half's. The sums and the square sums go side by side.
    const std::size_t half = steps / (2 * lanes) * lanes;
    auto carrySum = hn::Set(d, startSum), secondSum = hn::Zero(d);
    auto carrySquare = hn::Set(d, startSquare), secondSquare = hn::Zero(d);
    for (; i < half; i += lanes) {
        const auto v = hn::Add(within(step(enteringSum, leavingSum, i)), carrySum);
        const auto w = hn::Add(within(step(enteringSum, leavingSum, half + i)), secondSum);
        const auto x = hn::Add(within(step(enteringSquare, leavingSquare, i)), carrySquare);
        const auto z = hn::Add(within(step(enteringSquare, leavingSquare, half + i)), secondSquare);
        hn::StoreU(v, d, sumWindows + i + 1);
        hn::StoreU(w, d, sumWindows + half + i + 1);
        hn::StoreU(x, d, squareWindows + i + 1);
        hn::StoreU(z, d, squareWindows + half + i + 1);
        carrySum = last(v);
        secondSum = last(w);
        carrySquare = last(x);
        secondSquare = last(z);
    }
    for (i = half; i < 2 * half; i += lanes) {
        hn::StoreU(hn::Add(hn::LoadU(d, sumWindows + i + 1), carrySum), d, sumWindows + i + 1);
        hn::StoreU(hn::Add(hn::LoadU(d, squareWindows + i + 1), carrySquare), d, squareWindows + i + 1);
    }
#endif
    for (; i < steps; ++i) {
        sumWindows[i + 1] = sumWindows[i] + enteringSum[i] - leavingSum[i];
        squareWindows[i + 1] = squareWindows[i] + enteringSquare[i] - leavingSquare[i];
    }
}

void FillWords(std::uint32_t value, std::size_t count, std::uint32_t* out) {
    const hn::ScalableTag<std::uint32_t> d;
    const auto v = hn::Set(d, value);
    std::size_t i = 0;
    for (; i + hn::Lanes(d) <= count; i += hn::Lanes(d))
        hn::StoreU(v, d, out + i);
    for (; i < count; ++i)
        out[i] = value;
}

} // namespace beauty::kernels::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace beauty::kernels {

HWY_EXPORT(PixelsToYuv);
HWY_EXPORT(GradeToYuv);
HWY_EXPORT(YuvToPixels);
HWY_EXPORT(SkinMask);
HWY_EXPORT(SumColumns);
HWY_EXPORT(SlideColumns);
HWY_EXPORT(SmoothRow);
HWY_EXPORT(WindowSums);
HWY_EXPORT(FillWords);

void pixelsToYuv(const std::uint32_t* pixels, std::size_t count, int blueShift, std::uint8_t* luma,
                 std::uint8_t* chroma) {
    HWY_DYNAMIC_DISPATCH(PixelsToYuv)(pixels, count, blueShift, luma, chroma);
}

void gradeToYuv(const std::uint32_t* pixels, std::size_t count, const std::uint32_t* grade, std::uint8_t* luma,
                std::uint8_t* chroma) {
    HWY_DYNAMIC_DISPATCH(GradeToYuv)(pixels, count, grade, luma, chroma);
}

void yuvToPixels(const std::uint8_t* luma, const std::uint8_t* chroma, bool crFirst, std::size_t count, int blueShift,
                 std::uint32_t* pixels) {
    HWY_DYNAMIC_DISPATCH(YuvToPixels)(luma, chroma, crFirst, count, blueShift, pixels);
}

void skinMask(const std::uint8_t* chroma, std::size_t count, const std::uint8_t* weights, std::uint8_t* mask) {
    HWY_DYNAMIC_DISPATCH(SkinMask)(chroma, count, weights, mask);
}

void sumColumns(const std::uint8_t* const* rows, std::size_t rowCount, std::size_t count, std::uint32_t* sums,
                std::uint32_t* squares) {
    HWY_DYNAMIC_DISPATCH(SumColumns)(rows, rowCount, count, sums, squares);
}

void slideColumns(const std::uint8_t* entering, const std::uint8_t* leaving, std::size_t count, std::uint32_t* sums,
                  std::uint32_t* squares) {
    HWY_DYNAMIC_DISPATCH(SlideColumns)(entering, leaving, count, sums, squares);
}

void smoothRow(const std::uint32_t* sumWindows, const std::uint32_t* squareWindows, const Smoothing& smoothing,
               const std::uint8_t* luma, const std::uint8_t* mask, std::size_t count, std::uint8_t* out) {
    HWY_DYNAMIC_DISPATCH(SmoothRow)(sumWindows, squareWindows, smoothing, luma, mask, count, out);
}

void windowSums(const std::uint32_t* sums, const std::uint32_t* squares, std::size_t count, std::size_t radius,
                std::uint32_t* sumWindows, std::uint32_t* squareWindows) {
    HWY_DYNAMIC_DISPATCH(WindowSums)(sums, squares, count, radius, sumWindows, squareWindows);
}

void fillWords(std::uint32_t value, std::size_t count, std::uint32_t* out) {
    HWY_DYNAMIC_DISPATCH(FillWords)(value, count, out);
}

} // namespace beauty::kernels
#endif
