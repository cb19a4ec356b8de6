#include "platform/ffmpeg/Loader.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <mutex>
#include <vector>

extern "C" void* ffmpeg_slots[];

namespace ffmpeg_loader {
namespace {
std::atomic<bool> opened{false};
std::once_flag once;
std::vector<void*> addresses;

[[noreturn]] void fail(const char* what, const char* name, const char* error) {
    std::fprintf(stderr, "chengyutai: cannot %s %s: %s\n", what, name, error ? error : "not found");
    std::abort();
}

// Opens every library and points every slot at its function. A library that will not open ends the program, as the
// dynamic loader would have at launch; a function the library lacks keeps its thunk and ends it when called.
void openAll() {
    std::vector<void*> handles(kLibraryCount);
    for (std::size_t i = 0; i < kLibraryCount; ++i) {
        handles[i] = dlopen(kLibraries[i], RTLD_NOW | RTLD_LOCAL);
        if (!handles[i])
            fail("open", kLibraries[i], dlerror());
    }
    addresses.resize(kFunctionCount);
    for (std::size_t i = 0; i < kFunctionCount; ++i) {
        addresses[i] = dlsym(handles[kOwners[i]], kFunctions[i]);
        if (addresses[i])
            __atomic_store_n(&ffmpeg_slots[i], addresses[i], __ATOMIC_RELEASE);
    }
    opened.store(true, std::memory_order_release);
}
} // namespace

bool loaded() {
    return opened.load(std::memory_order_acquire);
}
} // namespace ffmpeg_loader

/// Called by a function's first-call thunk with the function's index; returns where the call goes.
extern "C" __attribute__((visibility("hidden"))) void* ffmpeg_loader_resolve(unsigned index) {
    using namespace ffmpeg_loader;
    std::call_once(once, openAll);
    if (index >= kFunctionCount || !addresses[index])
        fail("find", index < kFunctionCount ? kFunctions[index] : "a function", nullptr);
    return addresses[index];
}
