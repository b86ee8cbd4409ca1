// libFuzzer driver: VORLIX_FUZZ_TARGET names the entry of the target table.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz_targets.h"

namespace {

// Set once by LLVMFuzzerInitialize; LLVMFuzzerTestOneInput calls through it without a check.
const vorlix::fuzz::FUZZ_TARGET* g_target = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* name = std::getenv("VORLIX_FUZZ_TARGET");
    // An unset variable matches nothing, and with duplicate names the last matching entry wins.
    for (const auto& target : vorlix::fuzz::Targets())
        if (name && std::strcmp(name, target.name) == 0)
            g_target = &target;
    if (!g_target) {
        std::fprintf(stderr, "set VORLIX_FUZZ_TARGET to one of:");
        for (const auto& target : vorlix::fuzz::Targets())
            std::fprintf(stderr, " %s", target.name);
        std::fprintf(stderr, "\n");
        // Exits rather than fuzzing with no target, which is what lets LLVMFuzzerTestOneInput
        // dereference g_target.
        std::exit(2);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_target->run(data, size);
    return 0;
}
