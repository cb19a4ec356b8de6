#pragma once

namespace allocator {

/// Sets malloc up for a process that plays and records media: a few arenas shared by all threads, blocks of
/// hundreds of kilobytes mapped on their own, and a reserve kept at the top of each arena for the blocks that come
/// and go with every video picture. Called once, before the media threads start.
void tuneForMedia();

} // namespace allocator
