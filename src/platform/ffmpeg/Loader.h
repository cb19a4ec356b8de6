#pragma once

#include <cstddef>

/// FFmpeg's libraries, opened on the first call into any of them (see CMakeLists.txt).
namespace ffmpeg_loader {
/// Whether the libraries are open yet; for tests and diagnostics.
bool loaded();

// Filled in by the generated table: the libraries' names, each function's name and the library it comes from.
extern const char* const kLibraries[];
extern const std::size_t kLibraryCount;
extern const char* const kFunctions[];
extern const unsigned char kOwners[];
extern const std::size_t kFunctionCount;
} // namespace ffmpeg_loader
