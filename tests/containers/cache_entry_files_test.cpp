/*
 * Checks which files FilesOfCacheEntry names for one found record. A scratch folder holds Chromium
 * simple-cache files, block-file names, a plain file, and symlinks leading out of and within the
 * folder. Each case sets the container kind, the path and the scan folder, then compares the
 * returned list in order. Files reached outside the scan folder and shared block data files yield
 * an empty list.
 */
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
    TempFolder outside;
    // The _0 and _s files sharing one hash form a sparse entry. The other hash has only its _0
    // file. f_00002a and data_1 are block-file names, and plain.jpg is any other file.
    for (const char* name : {"0123456789abcdef_0", "0123456789abcdef_s", "fedcba9876543210_0", "f_00002a",
                             "data_1", "plain.jpg"})
        WriteFile(folder.Path(name), {1, 2, 3});
    WriteFile(outside.Path("private.jpg"), {1, 2, 3});
    // Both links point into the second folder, outside the scanned one.
    std::filesystem::create_symlink(outside.Path("private.jpg"), folder.Path("link.jpg"));
    std::filesystem::create_directory_symlink(outside.Path(), folder.Path("linked-folder"));
    std::filesystem::create_directory(folder.Path("sub"));
    // This link stays inside the folder, so its file comes back under its real path,
    // sub/inner.jpg.
    std::filesystem::create_directory_symlink(folder.Path("sub"), folder.Path("link-inside"));
    WriteFile(folder.Path("sub/inner.jpg"), {1, 2, 3});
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
        // A link leads out of the cache: what is outside is not the cache's.
        {"link to a file outside", ContainerKind::Plain, "link.jpg", {}},
        {"file in a linked folder outside", ContainerKind::Plain, "linked-folder/private.jpg", {}},
        {"link to a folder inside: the real path", ContainerKind::Plain, "link-inside/inner.jpg", {"sub/inner.jpg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFoundFile file;
        file.m_container = c.kind;
        file.m_strPath = folder.Path(c.name);
        file.m_strScanFolder = folder.Path();
        std::vector<std::string> expected;
        for (const std::string& name : c.files)
            expected.push_back(folder.Path(name));
        // The comparison is on an ordered vector, so in both sparse cases the _0 file must come
        // before the _s file.
        EXPECT_EQ(FilesOfCacheEntry(file), expected);
    }
    CFoundFile elsewhere;
    elsewhere.m_strPath = outside.Path("private.jpg");
    elsewhere.m_strScanFolder = folder.Path();
    EXPECT_TRUE(FilesOfCacheEntry(elsewhere).empty()) << "found in another folder";
    // With no scan folder at all, even an existing file yields nothing.
    elsewhere.m_strScanFolder.clear();
    EXPECT_TRUE(FilesOfCacheEntry(elsewhere).empty()) << "not found by a scan";
}

}  // namespace
}  // namespace vorlix
