// Replays the seed corpus of every fuzz target: each file, cut at a set of
// lengths, and with single bytes changed. Each run must end (decoded or
// refused) without a crash; the sanitizer build catches bad reads and leaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "fuzz_targets.h"

namespace vorlix::fuzz {

// Test names and messages show the target by name.
void PrintTo(const FUZZ_TARGET& target, std::ostream* out)
{
    *out << target.name;
}

namespace {

namespace fs = std::filesystem;

const fs::path CORPUS = fs::path(VORLIX_FIXTURES) / "fuzz";

std::vector<uint8_t> ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A heap buffer of exactly `size` bytes, so reading past it is caught.
void RunExact(const FUZZ_TARGET& target, const uint8_t* data, size_t size)
{
    std::vector<uint8_t> copy(data, data + size);
    target.run(copy.data(), copy.size());
}

std::set<size_t> CutLengths(size_t size)
{
    std::set<size_t> lengths;
    for (size_t n : {size_t(0), size_t(1), size_t(2), size_t(7), size_t(8), size_t(13), size_t(64), size / 2,
                     size - 1})
        if (n < size)
            lengths.insert(n);
    return lengths;
}

std::set<size_t> CorruptPositions(size_t size)
{
    std::set<size_t> positions;
    for (size_t at : {size_t(6), size_t(12), size_t(20), size / 4, size / 2, size * 3 / 4})
        if (at < size)
            positions.insert(at);
    return positions;
}

class CorpusReplay : public testing::TestWithParam<FUZZ_TARGET> {};

TEST_P(CorpusReplay, FilesCutsAndCorruptionsEndCleanly)
{
    const FUZZ_TARGET& target = GetParam();
    const fs::path folder = CORPUS / target.name;
    if (!fs::is_directory(folder))
        GTEST_SKIP() << "no corpus for " << target.name;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::vector<uint8_t> bytes = ReadAll(entry.path());
        RunExact(target, bytes.data(), bytes.size());
        for (size_t length : CutLengths(bytes.size()))
            RunExact(target, bytes.data(), length);
        for (size_t at : CorruptPositions(bytes.size()))
            for (int change : {0x00, 0xFF, bytes[at] ^ 0x80}) {
                std::vector<uint8_t> changed = bytes;
                changed[at] = static_cast<uint8_t>(change);
                RunExact(target, changed.data(), changed.size());
            }
    }
}

std::string TargetName(const testing::TestParamInfo<FUZZ_TARGET>& info)
{
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplay, testing::ValuesIn(Targets().begin(), Targets().end()),
                         TargetName);

// A corpus folder whose name matches no target would silently test nothing.
TEST(CorpusFolders, EachNamesATarget)
{
    std::set<std::string> names;
    for (const FUZZ_TARGET& target : Targets())
        names.insert(target.name);
    for (const fs::directory_entry& entry : fs::directory_iterator(CORPUS)) {
        if (!entry.is_directory())
            continue;
        EXPECT_TRUE(names.count(entry.path().filename().string())) << entry.path();
    }
}

}  // namespace
}  // namespace vorlix::fuzz
