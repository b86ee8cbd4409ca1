// The size listed for a body stored with a content encoding is what Save
// writes: a gzip trailer names it, other encodings are decoded once when the
// details are read, and a trailer that cannot be true is not believed.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "core/containers/container_entry.h"
#include "core/extract/file_extraction.h"
#include "core/identify/identify_cache_file.h"
#include "core/save/save_body.h"
#include "test_files.h"

namespace vorlix {
namespace {

const std::string kPicture = std::string(VORLIX_FIXTURES) + "/imaging/bmp24.bmp";

std::vector<uint8_t> WithTrailerSize(std::vector<uint8_t> gzip, uint32_t size)
{
    for (int i = 0; i < 4; ++i)
        gzip[gzip.size() - 4 + i] = static_cast<uint8_t>(size >> (8 * i));
    return gzip;
}

TEST(TrueSize, EncodedBodiesAreListedWithWhatSaveWrites)
{
    const std::vector<uint8_t> picture = test::ReadFile(kPicture);
    const int64_t decoded = static_cast<int64_t>(picture.size());
    const std::vector<uint8_t> gzip = test::Compress(picture, 15 + 16);
    std::vector<uint8_t> cutGzip = gzip;
    cutGzip.resize(gzip.size() - 8);
    struct Case {
        const char* what;
        std::vector<uint8_t> stored;
        BodyEncoding encoding;
        bool sizeFromTrailer;  // known right after the scan
        bool saves;
    };
    const Case cases[] = {
        {"gzip", gzip, BodyEncoding::Gzip, true, true},
        {"deflate with zlib wrapper", test::Compress(picture, 15), BodyEncoding::Deflate, false, true},
        {"raw deflate", test::Compress(picture, -15), BodyEncoding::Deflate, false, true},
        // zlib checks the length too: such a body is damaged and not saved.
        {"gzip whose trailer names more than it can hold", WithTrailerSize(gzip, 0xFFFFFFF0u),
         BodyEncoding::Gzip, false, false},
        {"gzip cut before its trailer", cutGzip, BodyEncoding::Gzip, false, false},
    };
    test::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 40 bytes of header before the body and 30 after, as in a cache entry.
        std::vector<uint8_t> file(40 + c.stored.size() + 30, 'T');
        std::fill_n(file.begin(), 40, 'H');
        std::copy(c.stored.begin(), c.stored.end(), file.begin() + 40);
        test::WriteFile(folder.Path("entry"), file);
        CONTAINER_ENTRY entry;
        entry.kind = ContainerKind::ChromiumSimple;
        entry.path = folder.Path("entry");
        entry.contentType = "image/bmp";
        entry.body.ranges = {{40, static_cast<int64_t>(c.stored.size())}};
        entry.body.encoding = c.encoding;
        entry.storedTotal = static_cast<int64_t>(c.stored.size());
        CFoundFile record;
        ASSERT_EQ(IdentifyContainerEntry(record, entry, FIND_ALL, nullptr, false), 0);
        const int64_t stored = static_cast<int64_t>(c.stored.size());
        EXPECT_EQ(record.m_nSize, c.sizeFromTrailer ? decoded : stored);

        ReadImage(record, EXTRACT_SETTINGS{});
        EXPECT_EQ(record.m_nSize, c.saves ? decoded : stored);
        if (!c.saves)
            continue;
        const std::string target = folder.Path("saved.bmp");
        ASSERT_EQ(SaveBody(record, target, true), SAVE_OK);
        struct stat st;
        ASSERT_EQ(stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_size, record.m_nSize);
    }
}

}  // namespace
}  // namespace vorlix
