#pragma once

#include <cstdint>

namespace pixels {

/// Turns a `width` x `height` picture of 4-byte pixels a quarter turn into `target`, which is `height` x `width`:
/// clockwise, the source's bottom-left pixel becomes the target's top-left; otherwise its top-right does. Works on
/// blocks of four rows and four pixels, so that each row is read and written a vector at a time rather than a
/// pixel at a time down a column (a picture whose row length is a power of two otherwise misses the cache on every
/// pixel), and down strips of sixteen columns, so that every cache line read or written is used whole. A picture
/// larger than a core's own cache is written sixteen pixels of a target row at a time and, where `target` and
/// `targetStride` allow aligned stores, past the caches: no line of the target is read in only to be written over.
void turnQuarter(const std::uint8_t* source, int sourceStride, std::uint8_t* target, int targetStride, int width,
                 int height, bool clockwise);

} // namespace pixels
