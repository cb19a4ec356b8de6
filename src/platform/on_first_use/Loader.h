#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <vector>

/// Libraries opened on the first call into any of their functions (see CMakeLists.txt).
namespace on_first_use {

/// One group of libraries and the functions the program may call in them; the generated table defines one.
struct Libraries {
    const char* const* sonames;
    std::size_t sonameCount;
    const char* const* functions;
    /// For each function, the index of the library that holds it.
    const unsigned char* owners;
    std::size_t functionCount;
    /// The jumps, each pointing at its first-call thunk until the libraries are open.
    void** jumps;
    /// Whether the libraries look their symbols up among themselves first (C libraries that need nothing of the
    /// program's), or in the program's order, as if linked (C++ libraries, which share its allocator and its types).
    bool ownScope;

    std::once_flag once{};
    std::atomic<bool> opened{false};
    std::vector<void*> addresses{};
};

/// Opens the group the first time, points its jumps at their functions, and returns the function's address.
/// A library that will not open, or a function that it lacks, ends the program, as the dynamic loader would have.
void* resolve(Libraries& group, unsigned index);

/// The groups, each defined by its generated table (CMakeLists.txt names them).
extern Libraries ffmpeg;
extern Libraries ffmpeg_filters;
extern Libraries highway;
extern Libraries multimedia;
extern Libraries keychain;

} // namespace on_first_use
