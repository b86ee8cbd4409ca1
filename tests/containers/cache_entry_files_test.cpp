#include <gtest/gtest.h>

#include "core/save/cache_entry_files.h"
#include "test_files.h"

namespace vorlix {
namespace {

using test::TempFolder;
using test::WriteFile;

TEST(CacheEntryFiles, DeleteTakesTheWholeEntryAndNothingShared)
{
    TempFolder folder;
    for (const char* name : {"0123456789abcdef_0", "0123456789abcdef_s", "fedcba9876543210_0", "f_00002a",
                             "data_1", "plain.jpg"})
        WriteFile(folder.Path(name), {1, 2, 3});
    struct Case {
        const char* what;
        ContainerKind kind;
        const char* name;
        std::vector<std::string> files;
    } cases[] = {
        {"sparse entry with its headers", ContainerKind::ChromiumSimple, "0123456789abcdef_s",
         {"0123456789abcdef_0", "0123456789abcdef_s"}},
        {"headers file with its sparse data", ContainerKind::ChromiumSimple, "0123456789abcdef_0",
         {"0123456789abcdef_0", "0123456789abcdef_s"}},
        {"simple entry alone", ContainerKind::ChromiumSimple, "fedcba9876543210_0", {"fedcba9876543210_0"}},
        {"block-file body of its own", ContainerKind::ChromiumBlock, "f_00002a", {"f_00002a"}},
        {"block-file body in a shared data file", ContainerKind::ChromiumBlock, "data_1", {}},
        {"plain file", ContainerKind::Plain, "plain.jpg", {"plain.jpg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFoundFile file;
        file.m_container = c.kind;
        file.m_strPath = folder.Path(c.name);
        std::vector<std::string> expected;
        for (const std::string& name : c.files)
            expected.push_back(folder.Path(name));
        EXPECT_EQ(FilesOfCacheEntry(file), expected);
    }
}

}  // namespace
}  // namespace vorlix
