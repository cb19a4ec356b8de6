#include "platform/on_first_use/Loader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

namespace on_first_use {
namespace {

[[noreturn]] void fail(const char* what, const char* name, const char* error) {
    std::fprintf(stderr, "chengyutai: cannot %s %s: %s\n", what, name, error ? error : "not found");
    std::abort();
}

// A group of C libraries looks its symbols up among itself and its own dependencies first: the program's list
// is long (Qt and its plugins) and holds nothing that they need, and FFmpeg's hundred-odd libraries make some
// hundred thousand lookups. Sanitizers refuse this, for their allocator must be found first.
#ifdef CHENGYUTAI_SANITIZED
constexpr int kBinding = 0;
#else
constexpr int kBinding = RTLD_DEEPBIND;
#endif

void openAll(Libraries& group) {
    std::vector<void*> handles(group.sonameCount);
    for (std::size_t i = 0; i < group.sonameCount; ++i) {
        handles[i] = dlopen(group.sonames[i], RTLD_NOW | RTLD_LOCAL | (group.ownScope ? kBinding : 0));
        if (!handles[i])
            fail("open", group.sonames[i], dlerror());
    }
    group.addresses.resize(group.functionCount);
    for (std::size_t i = 0; i < group.functionCount; ++i) {
        group.addresses[i] = dlsym(handles[group.owners[i]], group.functions[i]);
        // A function the library lacks keeps its thunk, and ends the program only if it is called.
        if (group.addresses[i])
            __atomic_store_n(&group.jumps[i], group.addresses[i], __ATOMIC_RELEASE);
    }
    group.opened.store(true, std::memory_order_release);
}

} // namespace

void* resolve(Libraries& group, unsigned index) {
    std::call_once(group.once, openAll, group);
    if (index >= group.functionCount || !group.addresses[index])
        fail("find", index < group.functionCount ? group.functions[index] : "a function", nullptr);
    return group.addresses[index];
}

} // namespace on_first_use
