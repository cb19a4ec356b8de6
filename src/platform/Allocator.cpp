#include "platform/Allocator.h"

#include <malloc.h>

namespace allocator {

void tuneForMedia() {
    // The room starts and ends a handful of media threads on every visit, and the window runs dozens of its own;
    // a malloc arena for each would keep what every one of them ever freed. A few arenas shared by all keep
    // contention low and memory flat.
    mallopt(M_ARENA_MAX, 4);
    // Pictures, video frames and textures come and go in blocks of hundreds of kilobytes. Left to itself, malloc
    // raises the size it maps on its own after the first is freed, and keeps the rest within the arenas, where
    // what is freed stays resident among what is not; mapped on their own, they go back when freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // A video sink's frame is such a block, made and freed for every picture. Mapped afresh each time, each of its
    // pages faults in zeroed and the unmapping stops every thread of the process: a fifth of a player's CPU. Two
    // megabytes kept at the top of an arena when it is trimmed let a frame be cut from there and merge back when
    // freed, while blocks that outlive it still come mapped on their own once the reserve is used.
    mallopt(M_TOP_PAD, 2 * 1024 * 1024);
}

} // namespace allocator
