/*
 * Tests CListWriter by exporting found-file records as CSV, HTML and JSON Lines and handing each
 * document to a strict reader run as VORLIX_PYTHON VORLIX_READ_EXPORT. The reader prints one line
 * per cell, and ReadBack gathers those lines into a set so that tests can look up expected cells
 * in any order. The records hold quotes, markup, control characters, bytes that are not UTF-8 and
 * text starting with = or -. The expected cells show how each format carries that text. A non-zero
 * exit of the reader fails the test with its error output.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/export/list_export.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;

// MakeRecords copies these fields into a CFoundFile; thumbnail also gives it a 640 x 360 size and
// a 4 x 3 thumbnail.
struct RECORD {
    std::string path;
    std::string url;
    std::string title;
    std::string contentType;
    bool thumbnail;
};

// Names and URLs as hostile as a cache can hold them.
const RECORD kRecords[] = {
    {"/cache/plain.jpg", "", "", "", false},
    {"/cache/line\nbreak \"q\",x", "https://e.com/<script>?a=1&b=\"2\"", "<script>alert(1)</script>",
     "text/html\"><script>", true},
    {"/cache/caf\xe9", "https://e.com/a%22b,c.jpg?x=1", "", "image/jpeg", false},
    {"/cache/f", "https://e.com/\xff\xfe\x1b[2J", "=HYPERLINK(\"http://evil\")", "", false},
    {"/cache/g", "", "-2+3\r\n\x01", "", false},
};

// Every record is a 2048-byte jpg image with the same modified time, so rows differ only in the
// text fields and the extras below.
std::vector<std::unique_ptr<CFoundFile>> MakeRecords()
{
    std::vector<std::unique_ptr<CFoundFile>> files;
    for (const RECORD& record : kRecords) {
        auto file = std::make_unique<CFoundFile>();
        file->m_strPath = record.path;
        file->m_strUrl = record.url;
        file->m_strTitle = record.title;
        file->m_strContentType = record.contentType;
        file->m_nCategory = CATEGORY_IMAGE;
        file->m_strFormat = "jpg";
        file->m_nSize = 2048;
        file->m_timeModified = 1700000000;
        if (record.thumbnail) {
            file->m_nWidth = 640;
            file->m_nHeight = 360;
            file->m_thumbnail.Allocate(4, 3);
        }
        // As a window's list keeps it: only the compact form; and a body the
        // cache kept in part.
        if (record.path == "/cache/g") {
            file->m_container = ContainerKind::ChromiumSimple;
            // One 1000-byte range out of a full size of 5000, so the export marks the body as
            // incomplete and gives both sizes.
            file->m_body.ranges = {{24, 1000}};
            file->m_nStoredTotal = 1000;
            file->m_nFullSize = 5000;
            CImage picture;
            picture.Allocate(5, 2);
            file->m_compactThumbnail.Encode(picture);
        }
        files.push_back(std::move(file));
    }
    return files;
}

// What the strict reader made of the document: "row<TAB>heading<TAB>json".
std::set<std::string> ReadBack(const std::string& kind, const std::string& document, std::string& error)
{
    // mkdtemp replaces the XXXXXX in place, so the pattern lives in a writable array; each call
    // gets its own folder, removed before returning.
    char folder[] = "/tmp/vorlix-export-XXXXXX";
    const fs::path root = mkdtemp(folder);
    std::ofstream(root / "doc", std::ios::binary) << document;
    const std::string command = std::string(VORLIX_PYTHON) + " " + VORLIX_READ_EXPORT + " " + kind + " " +
                                (root / "doc").string() + " >" + (root / "out").string() + " 2>" +
                                (root / "err").string();
    // The reader's output and error text go to files in the same folder and are read back after
    // std::system returns.
    const int status = std::system(command.c_str());
    std::set<std::string> cells;
    std::ifstream out(root / "out");
    for (std::string line; std::getline(out, line);)
        cells.insert(line);
    std::stringstream why;
    why << std::ifstream(root / "err").rdbuf();
    // error stays empty only when the reader exited normally with status 0; a crash counts as a
    // refusal too.
    error = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "" : "reader refused: " + why.str();
    fs::remove_all(root);
    return cells;
}

TEST(ListExport, StrictReadersGetTheHostileTextBack)
{
    auto files = MakeRecords();
    std::vector<const CFoundFile*> list;
    for (const auto& file : files)
        list.push_back(file.get());
    // File Name comes from the title when there is one, else from the last URL path part with %22
    // decoded and the query dropped, else from the cache file name; CSV puts a ' before a cell
    // starting with = or -, while HTML and JSON keep it as it is.
    struct Case {
        ListFormat format;
        const char* kind;
        std::vector<std::string> cells;
    };
    // CSV and HTML show control characters as \xNN and bad UTF-8 as U+FFFD;
    // JSON keeps every byte (surrogateescape).
    const Case cases[] = {
        {ListFormat::Csv,
         "csv",
         {"0\tFile Name\t\"plain.jpg\"", "0\tURL\t\"\"", "0\tSize (bytes)\t\"2048\"",
          "1\tFile Name\t\"<script>alert(1)</script>\"", "1\tResolution\t\"640 x 360\"",
          "1\tCache File\t\"/cache/line\\\\x0abreak \\\"q\\\",x\"",
          "1\tURL\t\"https://e.com/<script>?a=1&b=\\\"2\\\"\"", "1\tContent Type\t\"text/html\\\"><script>\"",
          "2\tFile Name\t\"a\\\"b,c.jpg\"", "2\tCache File\t\"/cache/caf\\ufffd\"",
          "3\tFile Name\t\"'=HYPERLINK(\\\"http://evil\\\")\"", "3\tURL\t\"https://e.com/\\ufffd\\ufffd\\\\x1b[2J\"",
          "4\tFile Name\t\"'-2+3\\\\x0d\\\\x0a\\\\x01\"", "0\tComplete\t\"yes\"", "0\tStored (bytes)\t\"\"",
          "4\tComplete\t\"no\"", "4\tStored (bytes)\t\"1000\"", "4\tFull Size (bytes)\t\"5000\""}},
        {ListFormat::Html,
         "html",
         {"0\tFile Name\t\"plain.jpg\"", "1\tFile Name\t\"<script>alert(1)</script>\"",
          "1\tCache File\t\"/cache/line\\\\x0abreak \\\"q\\\",x\"",
          "1\tURL\t\"https://e.com/<script>?a=1&b=\\\"2\\\"\"", "1\tContent Type\t\"text/html\\\"><script>\"",
          "2\tFile Name\t\"a\\\"b,c.jpg\"", "2\tCache File\t\"/cache/caf\\ufffd\"",
          "3\tFile Name\t\"=HYPERLINK(\\\"http://evil\\\")\"", "3\tURL\t\"https://e.com/\\ufffd\\ufffd\\\\x1b[2J\"",
          "4\tFile Name\t\"-2+3\\\\x0d\\\\x0a\\\\x01\"", "4\tComplete\t\"no\"", "4\tFull Size (bytes)\t\"5000\""}},
        {ListFormat::JsonLines,
         "jsonl",
         {"0\tname\t\"plain.jpg\"", "0\tsize\t2048", "1\tname\t\"<script>alert(1)</script>\"",
          "1\tpath\t\"/cache/line\\nbreak \\\"q\\\",x\"", "1\twidth\t640",
          "1\tthumbnail\t{\"width\": 4, \"height\": 3}", "2\tname\t\"a\\\"b,c.jpg\"",
          "2\tpath_bytes\t\"2f63616368652f636166e9\"", "3\turl\t\"https://e.com/\\udcff\\udcfe\\u001b[2J\"",
          "4\tname\t\"-2+3\\r\\n\\u0001\"", "4\tcomplete\tfalse", "4\tfull_size\t5000", "4\tthumbnail\t{\"width\": 5, \"height\": 2}"}},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::set<std::string> cells = ReadBack(c.kind, CListWriter(c.format, false).Document(list), error);
        EXPECT_EQ(error, "") << c.kind;
        // Only the listed cells are looked up, so extra columns don't fail the test; a missing
        // cell is reported together with its format.
        for (const std::string& cell : c.cells)
            EXPECT_TRUE(cells.count(cell)) << c.kind << ": " << cell;
    }
}

TEST(ListExport, HtmlEmbedsThumbnailsOnlyWhenAsked)
{
    auto files = MakeRecords();
    std::vector<const CFoundFile*> list;
    for (const auto& file : files)
        list.push_back(file.get());
    // Row 0 has no thumbnail and reads as an empty cell when thumbnails are on; row 1 and row 4,
    // which has only a compact thumbnail, read as [png]; in neither run may the document name a
    // picture by an http src.
    for (bool thumbnails : {false, true}) {
        std::string error;
        const std::string document = CListWriter(ListFormat::Html, thumbnails).Document(list);
        const std::set<std::string> cells = ReadBack("html", document, error);
        EXPECT_EQ(error, "");
        EXPECT_EQ(cells.count("1\tThumbnail\t\"[png]\""), thumbnails ? 1u : 0u);
        EXPECT_EQ(cells.count("4\tThumbnail\t\"[png]\""), thumbnails ? 1u : 0u);
        EXPECT_EQ(cells.count("0\tThumbnail\t\"\""), thumbnails ? 1u : 0u);
        EXPECT_EQ(document.find("src=\"http"), std::string::npos);
    }
}

// Document({}) must still be a complete document that the reader accepts, with no data cells.
TEST(ListExport, EmptyListsAreWholeDocuments)
{
    for (auto [format, kind] : {std::pair{ListFormat::Csv, "csv"}, std::pair{ListFormat::Html, "html"},
                                std::pair{ListFormat::JsonLines, "jsonl"}}) {
        std::string error;
        EXPECT_TRUE(ReadBack(kind, CListWriter(format, true).Document({}), error).empty());
        EXPECT_EQ(error, "") << kind;
    }
}

}  // namespace
}  // namespace vorlix
