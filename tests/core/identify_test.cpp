/*
 * Tests how CFoundFile recognises formats from the first 64 bytes of a body. A table of made-up
 * headers goes through IdentifyBytes, each with a FIND_ mask and the expected return code,
 * category and format. The return is 0 when a format is recognised, -1 when none is, and 1 when a
 * raised stop flag ends the search. A fixture writes files into a temporary folder so that
 * Identify reads from disk, including body ranges inside a container file. Short, missing, FIFO
 * and directory paths must all give -1.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/model/found_file.h"

namespace vorlix {
namespace {

// A 64-byte body that starts with `head` and is padded with 0xAA (a byte no
// signature uses where the padding lands).
std::vector<uint8_t> Body(std::initializer_list<uint8_t> head, size_t size = 64)
{
    // The whole body is filled with 0xAA before head is copied, so every byte past head stays
    // padding; Body({'B', 'M'}) gives 'B', 'M' and then 62 bytes of 0xAA.
    std::vector<uint8_t> bytes(size, 0xAA);
    std::copy(head.begin(), head.end(), bytes.begin());
    return bytes;
}

// Copies text without its terminating zero to offset at inside a copy of bytes, which is a fresh
// padded 64-byte body by default; Text("webm", 24) puts the four letters at bytes 24 to 27.
std::vector<uint8_t> Text(const char* text, size_t at = 0, std::vector<uint8_t> bytes = Body({}))
{
    std::memcpy(bytes.data() + at, text, std::strlen(text));
    return bytes;
}

// One table row: the bytes to sniff, the mask passed in, the expected return of IdentifyBytes, and
// the category and format expected afterwards (0 and empty when nothing matches).
struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    uint32_t mask;
    int result;
    int32_t category;
    const char* format;
};

std::vector<Case> Cases()
{
    // Builds an ISO box head: a big-endian 32-bit size whose top three bytes are zero, the letters
    // ftyp, then the four-letter brand at offset 8; ftyp(0x20, "isom") starts 00 00 00 20 f t y p
    // i s o m.
    auto ftyp = [](uint8_t size, const char* brand) {
        auto b = Body({0, 0, 0, size, 'f', 't', 'y', 'p'});
        std::memcpy(b.data() + 8, brand, 4);
        return b;
    };
    // RIFF at offset 0 and the form type at offset 8; the four size bytes between them stay 0xAA
    // padding.
    auto riff = [](const char* form) {
        auto b = Text("RIFF");
        std::memcpy(b.data() + 8, form, 4);
        return b;
    };
    // The rows also fix order and mask rules: mp42 with box size 0x18 or 0x1C must come out as
    // mp4, not m4v; "webm" is found at offset 24 or 31 but not at 30; the same .RMF head is video
    // under FIND_ALL but audio "ra" when the mask lacks video; a 63-byte body or an empty mask is
    // never recognised.
    std::vector<Case> cases = {
        {"jpeg jfif", Body({0xFF, 0xD8, 0xFF, 0xE0}), FIND_ALL, 0, CATEGORY_IMAGE, "jpg"},
        {"jpeg exif", Body({0xFF, 0xD8, 0xFF, 0xE1}), FIND_ALL, 0, CATEGORY_IMAGE, "jpg"},
        {"jpeg dqt", Body({0xFF, 0xD8, 0xFF, 0xDB}), FIND_ALL, 0, CATEGORY_IMAGE, "jpg"},
        {"jpeg without marker EE", Body({0xFF, 0xD8, 0xFF, 0xEE}), FIND_ALL, -1, 0, ""},
        {"jpeg without marker ED", Body({0xFF, 0xD8, 0xFF, 0xED}), FIND_ALL, -1, 0, ""},
        {"gif", Text("GIF89a"), FIND_ALL, 0, CATEGORY_IMAGE, "gif"},
        {"png", Body({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}), FIND_ALL, 0, CATEGORY_IMAGE, "png"},
        {"jp2", Body({0, 0, 0, 0x0C, 'j', 'P', ' ', ' '}), FIND_ALL, 0, CATEGORY_IMAGE, "jp2"},
        {"bmp", Text("BM"), FIND_ALL, 0, CATEGORY_IMAGE, "bmp"},
        {"ico", Body({0, 0, 1, 0}), FIND_ALL, 0, CATEGORY_IMAGE, "ico"},
        {"webp", riff("WEBP"), FIND_ALL, 0, CATEGORY_IMAGE, "webp"},
        {"swf compressed", Text("CWS"), FIND_ALL, 0, CATEGORY_FLASH, "swf"},
        {"swf plain", Text("FWS"), FIND_ALL, 0, CATEGORY_FLASH, "swf"},
        {"flv", Text("FLV"), FIND_ALL, 0, CATEGORY_VIDEO, "flv"},
        {"mp4 isom", ftyp(0x20, "isom"), FIND_ALL, 0, CATEGORY_VIDEO, "mp4"},
        {"mp4 box 0x24 dash", ftyp(0x24, "dash"), FIND_ALL, 0, CATEGORY_VIDEO, "mp4"},
        {"mp4 brand is case-sensitive", ftyp(0x20, "ISOM"), FIND_ALL, -1, 0, ""},
        {"mp4 odd box size", ftyp(0x1D, "isom"), FIND_ALL, -1, 0, ""},
        {"mp4 before m4v (0x18 mp42)", ftyp(0x18, "mp42"), FIND_ALL, 0, CATEGORY_VIDEO, "mp4"},
        {"mp4 before m4v (0x1C mp42)", ftyp(0x1C, "mp42"), FIND_ALL, 0, CATEGORY_VIDEO, "mp4"},
        {"3gp4 is 3gp", ftyp(0x14, "3gp4"), FIND_ALL, 0, CATEGORY_VIDEO, "3gp"},
        {"3gp5 is mp4", ftyp(0x14, "3gp5"), FIND_ALL, 0, CATEGORY_VIDEO, "mp4"},
        {"3g2", ftyp(0x20, "3gp6"), FIND_ALL, 0, CATEGORY_VIDEO, "3g2"},
        {"mov qt brand", ftyp(0x14, "qt  "), FIND_ALL, 0, CATEGORY_VIDEO, "mov"},
        {"mov moov at 4", Text("moov", 4), FIND_ALL, 0, CATEGORY_VIDEO, "mov"},
        {"mov mdat at 0", Text("mdat"), FIND_ALL, 0, CATEGORY_VIDEO, "mov"},
        {"m4a", ftyp(0x20, "M4A "), FIND_ALL, 0, CATEGORY_AUDIO, "m4a"},
        {"webm at 24", Text("webm", 24), FIND_ALL, 0, CATEGORY_VIDEO, "webm"},
        {"webm at 31", Text("webm", 31), FIND_ALL, 0, CATEGORY_VIDEO, "webm"},
        {"webm at 30 only", Text("webm", 30), FIND_ALL, -1, 0, ""},
        {"ts", Body({0x47, 0x40, 0x11, 0x10, 0x00, 0x42, 0xF0, 0x25}), FIND_ALL, 0, CATEGORY_VIDEO, "ts"},
        {"wmv", Body({0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11}), FIND_ALL, 0, CATEGORY_VIDEO, "wmv"},
        {"mpg", Body({0, 0, 1, 0xB3}), FIND_ALL, 0, CATEGORY_VIDEO, "mpg"},
        {"vob", Body({0, 0, 1, 0xBA}), FIND_ALL, 0, CATEGORY_VIDEO, "vob"},
        {"rm as video", Body({'.', 'R', 'M', 'F', 0, 0, 0, 0x12}), FIND_ALL, 0, CATEGORY_VIDEO, "rm"},
        {"rm as audio without video",
         Body({'.', 'R', 'M', 'F', 0, 0, 0, 0x12}), FIND_AUDIO | FIND_IMAGE, 0, CATEGORY_AUDIO, "ra"},
        {"ra", Body({'.', 'r', 'a', 0xFD, 0}), FIND_ALL, 0, CATEGORY_AUDIO, "ra"},
        {"mp3 id3", Text("ID3"), FIND_ALL, 0, CATEGORY_AUDIO, "mp3"},
        {"mp3 id3 with image mask", Text("ID3"), FIND_IMAGE, -1, 0, ""},
        {"mp3 frame", Body({0xFF, 0xF3, 0xC0, 0xC4, 0x64}), FIND_ALL, 0, CATEGORY_AUDIO, "mp3"},
        {"wav", riff("WAVE"), FIND_ALL, 0, CATEGORY_AUDIO, "wav"},
        {"wav not found with video mask", riff("WAVE"), FIND_VIDEO, -1, 0, ""},
        {"png not found with video mask",
         Body({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}), FIND_VIDEO | FIND_AUDIO, -1, 0, ""},
        {"nothing", Body({}), FIND_ALL, -1, 0, ""},
        {"63 bytes of bmp", Text("BM", 0, Body({}, 63)), FIND_ALL, -1, 0, ""},
        {"empty mask", Text("BM"), 0, -1, 0, ""},
    };
    // MSNV: a box of any size, then "MSNV" 01 29 00 "FMSNVmp42".
    auto msnv = Body({0, 0, 0, 0x1C, 'f', 't', 'y', 'p', 'M', 'S', 'N', 'V', 0x01, 0x29, 0x00, 'F',
                      'M', 'S', 'N', 'V', 'm', 'p', '4', '2'});
    // The box size 0x1C here is followed by the MSNV brand and the FMSNVmp42 marker, and the row
    // still expects mp4.
    cases.push_back({"mp4 MSNV", msnv, FIND_ALL, 0, CATEGORY_VIDEO, "mp4"});
    return cases;
}

// Each row uses a fresh CFoundFile, so a failing row checks that category and format stay 0 and
// empty rather than keeping a partial match.
TEST(Identify, SignatureTable)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        CFoundFile file;
        // The length passed is the vector's own size, so the 63-byte row is refused for its length
        // even though its first bytes are a valid BM head.
        int count = static_cast<int>(c.bytes.size());
        EXPECT_EQ(file.IdentifyBytes(c.bytes.data(), count, c.mask, nullptr), c.result);
        EXPECT_EQ(file.m_nCategory, c.category);
        EXPECT_EQ(file.m_strFormat, c.format);
    }
}

// The flag is raised before any call, so these three calls show that IdentifyBytes returns 1 only
// after some group has been tried without a match.
TEST(Identify, StopFlagAfterAFailedGroupStops)
{
    StopFlag stop{STOP_REQUESTED};
    CFoundFile file;
    auto wav = Text("RIFF");
    std::memcpy(wav.data() + 8, "WAVE", 4);
    // The image group fails first, then the flag is seen.
    EXPECT_EQ(file.IdentifyBytes(wav.data(), 64, FIND_ALL, &stop), 1);
    // A match in the first group wins over the flag.
    auto gif = Text("GIF89a");
    EXPECT_EQ(file.IdentifyBytes(gif.data(), 64, FIND_ALL, &stop), 0);
    // Nothing recognised in the last group: stopped, not "unknown".
    auto none = Body({});
    EXPECT_EQ(file.IdentifyBytes(none.data(), 64, FIND_AUDIO, &stop), 1);
}

// Each test gets a folder named after the process id under the system temp directory; SetUp
// creates it and TearDown removes it with its contents, and gtest runs TearDown before the next
// SetUp, so one shared name does not clash.
class IdentifyFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path() /
                ("vorlix-identify-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Writes bytes to name inside the folder and returns the full path, ready for m_strPath.
    std::string Write(const char* name, const std::vector<uint8_t>& bytes)
    {
        auto path = m_dir / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path.string();
    }

    std::filesystem::path m_dir;
};

// The file is 5000 bytes long with GIF89a at the start; only its head decides the format.
TEST_F(IdentifyFile, ReadsTheFirst64BytesOfThePlainFile)
{
    CFoundFile file;
    file.m_strPath = Write("a", Text("GIF89a", 0, Body({}, 5000)));
    EXPECT_EQ(file.Identify(FIND_ALL, nullptr), 0);
    EXPECT_EQ(file.m_strFormat, "gif");
}

TEST_F(IdentifyFile, ShortMissingAndSpecialFilesAreNotRecognised)
{
    CFoundFile shortFile;
    // One byte short of the 64-byte window, so even a BM start gives -1.
    shortFile.m_strPath = Write("short", Text("BM", 0, Body({}, 63)));
    EXPECT_EQ(shortFile.Identify(FIND_ALL, nullptr), -1);

    CFoundFile missing;
    missing.m_strPath = (m_dir / "missing").string();
    EXPECT_EQ(missing.Identify(FIND_ALL, nullptr), -1);

    // A FIFO without a writer must neither block nor be read.
    CFoundFile fifo;
    fifo.m_strPath = (m_dir / "fifo").string();
    // No process ever opens the FIFO for writing, and a blocking open for reading would wait for
    // one, so this call must return -1 without hanging.
    ASSERT_EQ(mkfifo(fifo.m_strPath.c_str(), 0600), 0);
    EXPECT_EQ(fifo.Identify(FIND_ALL, nullptr), -1);

    CFoundFile folder;
    // The folder itself as the path: a directory gives -1 like a missing file.
    folder.m_strPath = m_dir.string();
    EXPECT_EQ(folder.Identify(FIND_ALL, nullptr), -1);
}

// With m_body.ranges set, Identify reads the ranges in order and joins them instead of reading
// from offset 0; the filler 0x11 lies everywhere else.
TEST_F(IdentifyFile, SniffsTheBodyRangesInsideAContainer)
{
    std::vector<uint8_t> bytes(260, 0x11);
    auto png = Body({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A});
    // The body is split over two ranges: 10 bytes at 100, the other 54 at 150.
    std::copy(png.begin(), png.begin() + 10, bytes.begin() + 100);
    std::copy(png.begin() + 10, png.end(), bytes.begin() + 150);
    CFoundFile file;
    file.m_strPath = Write("entry", bytes);
    // The 8-byte PNG signature sits in the first range; 10 + 54 = 64 bytes makes the joined read
    // exactly one full window.
    file.m_body.ranges = {{100, 10}, {150, 54}};
    EXPECT_EQ(file.Identify(FIND_ALL, nullptr), 0);
    EXPECT_EQ(file.m_strFormat, "png");

    // A range that runs past the end of the file gives fewer bytes: not recognised.
    CFoundFile truncated;
    truncated.m_strPath = file.m_strPath;
    // The second range starts at 240 in a 260-byte file, so only 20 of its 54 bytes exist and the
    // joined read is 30 bytes, below 64.
    truncated.m_body.ranges = {{100, 10}, {240, 54}};
    EXPECT_EQ(truncated.Identify(FIND_ALL, nullptr), -1);
}

}  // namespace
}  // namespace vorlix
