// Names for saved copies: title.format, where the title of a file found in a
// cache is the last segment of its URL's path, else its title or file name.
#pragma once

#include <string>

#include "core/model/found_file.h"

namespace vorlix {

constexpr size_t SAVE_NAME_MAX_BYTES = 200;

// A usable file name from untrusted text: no '/', NUL or control characters,
// no leading dot (so never "." or ".."), not empty, at most
// SAVE_NAME_MAX_BYTES bytes cut at a character boundary.
std::string SanitizeFileName(const std::string& name);

// Cuts UTF-8 text to at most `limit` bytes without splitting a character.
std::string CutUtf8(const std::string& text, size_t limit);

// %XX sequences decoded once; a malformed one stays as it is.
std::string PercentDecode(const std::string& text);

// Whether title ends in ".<format>" (".jpeg" counts for jpg), any case.
bool EndsWithExtension(const std::string& title, const std::string& format);

// The last segment of a URL's path without query or fragment, percent-decoded;
// empty when the URL has none.
std::string UrlTitle(const std::string& url);

// The name a file is shown by until a tool gives it a title: the name it had
// on the web when the cache kept its URL (cache files are named by hash),
// else its file name. Never depends on reading the body.
std::string DisplayName(const CFoundFile& file);

// title.format for a found file, sanitised; "title (partial).format" for a
// body the cache kept only in part. A title that already ends in
// ".<format>" is not given the extension twice.
std::string SaveFileName(const CFoundFile& file);
// The same title with another extension (a thumbnail's "title.jpg").
std::string SaveFileName(const CFoundFile& file, const std::string& format);

// "name (n).ext" (n >= 2), or name itself for n < 2.
std::string NumberedFileName(const std::string& name, int n);

}  // namespace vorlix
