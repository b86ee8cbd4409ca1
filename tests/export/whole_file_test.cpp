/*
 * Checks WriteWholeFile in a fresh folder made by mkdtemp. The first write creates the file. A
 * second write without overwrite returns EEXIST and keeps "first". An overwrite replaces the
 * bytes, even with an empty string. After each call the folder must hold exactly one entry, so no
 * temporary file is left beside the target. Writing under a folder that does not exist returns
 * ENOENT.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/whole_file.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path)
{
    std::stringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

TEST(WholeFile, NeverReplacesWithoutConsentAndLeavesNoTemporaryFile)
{
    char pattern[] = "/tmp/vorlix-whole-XXXXXX";
    const fs::path root = mkdtemp(pattern);
    const std::string target = (root / "list.csv").string();
    struct Case {
        std::string bytes;
        bool overwrite;
        int result;
        std::string content;
    };
    const Case cases[] = {
        {"first", false, 0, "first"},
        {"second", false, EEXIST, "first"},
        {"third", true, 0, "third"},
        {"", true, 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WriteWholeFile(target, c.bytes, c.overwrite), c.result) << c.bytes;
        EXPECT_EQ(Read(target), c.content) << c.bytes;
        EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1) << c.bytes;
    }
    EXPECT_EQ(WriteWholeFile((root / "missing" / "x").string(), "x", true), ENOENT);
    fs::remove_all(root);
}

}  // namespace
}  // namespace vorlix
