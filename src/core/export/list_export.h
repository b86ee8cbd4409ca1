// core/export: lists of found files written out as CSV (RFC 4180), one HTML
// table, or JSON Lines, with every column of the window's list plus URL,
// content type and cache file. Uses model, save (names) and imaging (PNG).
//
// A document is Head(), one Row() per found file, then Tail(), so a scan can
// write each row the moment it finds the file. Names and URLs are untrusted:
// CSV and HTML show them as ReadableText (valid UTF-8, control characters
// visible), HTML escapes them, and a CSV cell never starts a spreadsheet
// formula; JSON keeps every byte recoverable (surrogateescape).
#pragma once

#include <string>
#include <vector>

#include "core/model/found_file.h"

namespace vorlix {

enum class ListFormat { Csv, Html, JsonLines };

// "image", "video", "audio", "flash"; "none" for anything else.
const char* CategoryName(int32_t category);

class CListWriter {
public:
    // With `thumbnails`, an HTML table's first column shows each found
    // file's thumbnail as an embedded PNG (data: URI); other formats ignore it.
    CListWriter(ListFormat format, bool thumbnails);

    std::string Head() const;
    std::string Row(const CFoundFile& file) const;
    std::string Tail() const;

    // The whole document for a list.
    std::string Document(const std::vector<const CFoundFile*>& files) const;

private:
    ListFormat m_format;
    bool m_bThumbnails;
};

}  // namespace vorlix
