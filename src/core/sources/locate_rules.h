// What several catalog entries share when they locate their applications.
#pragma once

#include <string>
#include <vector>

namespace vorlix {

class CWindowsEnvironment;

// Extensions of web documents, never media: skipped in the shared Internet
// Explorer cache.
const std::vector<std::string>& WebDocumentExtensions();

// The "Path" values of Profile0, Profile1, ... of a profiles.ini in a Windows
// environment, with "/" turned into "\\". Numbering must be contiguous: a gap ends the list.
std::vector<std::string> ReadWindowsProfilePaths(const CWindowsEnvironment& windows,
                                                 const std::string& iniPath);

// Everything in the text before its first comma (an icon location's path).
std::string CutBeforeComma(const std::string& text);

}  // namespace vorlix
