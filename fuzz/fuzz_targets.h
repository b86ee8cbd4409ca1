// Entry points that take untrusted bytes, one per parser. The corpus replay
// test runs every file of tests/fixtures/fuzz/<name>/ (and truncations of it)
// through the target of that name; fuzz/run-libfuzzer.sh drives the same
// functions under libFuzzer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vorlix::fuzz {

struct FUZZ_TARGET {
    const char* name;
    void (*run)(const uint8_t* data, size_t size);
};

std::span<const FUZZ_TARGET> Targets();

}  // namespace vorlix::fuzz
