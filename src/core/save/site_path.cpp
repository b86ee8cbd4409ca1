#include "core/save/site_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/save/save_body.h"
#include "core/save/save_name.h"

namespace vorlix {

namespace {

// The folders' share of a path, so that DEST/folders/name stays well below PATH_MAX.
constexpr size_t kMaxFolderBytes = 2048;
constexpr int kMaxNumberedFolders = 100;

// FNV-1a, 64 bits, as 16 hex digits.
std::string Hash(const std::string& text)
{
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text)
        hash = (hash ^ c) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

// Text cut to `limit` bytes with "~HASH" of the whole at its end, so that
// long names differing only in their tails stay apart.
std::string Shortened(const std::string& text, size_t limit)
{
    if (text.size() <= limit)
        return text;
    const std::string hash = "~" + Hash(text);
    return CutUtf8(text, limit - hash.size()) + hash;
}

// One step of a URL's path as a safe file name; empty for a step that goes
// nowhere or up ("", ".", "..", also percent-encoded).
std::string Component(const std::string& raw)
{
    const std::string decoded = PercentDecode(raw);
    if (decoded.empty() || decoded == "." || decoded == "..")
        return {};
    return SanitizeFileName(Shortened(decoded, SITE_COMPONENT_MAX_BYTES));
}

// host[:port] of the authority, lower case, without user name or password.
std::string HostComponent(const std::string& authority)
{
    std::string host = authority.substr(authority.find_last_of('@') + 1);
    for (char& c : host)
        c = c == ':' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return Component(host);
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t begin = 0;
    for (size_t end; (end = text.find(separator, begin)) != std::string::npos; begin = end + 1)
        parts.push_back(text.substr(begin, end - begin));
    parts.push_back(text.substr(begin));
    return parts;
}

// Folders that would make the path too long become one folder named by
// their hash.
void LimitFolders(std::vector<std::string>& folders)
{
    size_t total = 0;
    for (size_t i = 0; i < folders.size(); ++i) {
        total += folders[i].size() + 1;
        if (total <= kMaxFolderBytes)
            continue;
        std::string rest;
        for (size_t j = i; j < folders.size(); ++j)
            rest += folders[j] + "/";
        folders.resize(i);
        folders.push_back("~" + Hash(rest));
        return;
    }
}

// Enters or makes each folder below root, never through a link; a name
// taken by something else is numbered. The path made, or empty (errno set).
std::string MakeFolders(const std::string& root, const std::vector<std::string>& folders)
{
    int parent = open(root.c_str(), O_DIRECTORY | O_RDONLY | O_CLOEXEC);
    std::string path = root;
    for (size_t i = 0; parent >= 0 && i < folders.size(); ++i) {
        int child = -1;
        for (int n = 1; child < 0 && n <= kMaxNumberedFolders; ++n) {
            // A folder has no extension: "a.jpg (2)", apart from the file "a (2).jpg".
            const std::string name = n < 2 ? folders[i] : folders[i] + " (" + std::to_string(n) + ")";
            if (mkdirat(parent, name.c_str(), 0777) != 0 && errno != EEXIST)
                break;
            child = openat(parent, name.c_str(), O_DIRECTORY | O_NOFOLLOW | O_RDONLY | O_CLOEXEC);
            if (child >= 0)
                path += "/" + name;
            else if (errno != ENOTDIR && errno != ELOOP)
                break;
        }
        const int failure = errno;
        close(parent);
        parent = child;
        errno = failure;
    }
    if (parent < 0)
        return {};
    close(parent);
    return path;
}

}  // namespace

SITE_PATH SitePath(const CFoundFile& file)
{
    SITE_PATH site;
    const std::string& url = file.m_strUrl;
    const size_t scheme = url.find("://");
    const size_t authorityEnd = scheme == std::string::npos ? scheme : url.find_first_of("/?#", scheme + 3);
    const std::string host =
        scheme == std::string::npos ? std::string() : HostComponent(url.substr(scheme + 3, authorityEnd - scheme - 3));
    if (host.empty()) {
        site.name = SaveFileName(file);
        return site;
    }
    site.folders.push_back(host);
    const size_t fragment = url.find('#', scheme + 3);
    const size_t query = url.find('?', scheme + 3);
    const size_t pathEnd = std::min(query, fragment);
    std::string path = authorityEnd < pathEnd ? url.substr(authorityEnd, pathEnd - authorityEnd) : std::string();
    std::vector<std::string> steps = Split(path, '/');
    std::string name = PercentDecode(steps.back());
    steps.pop_back();
    for (const std::string& step : steps)
        if (std::string folder = Component(step); !folder.empty())
            site.folders.push_back(folder);
    LimitFolders(site.folders);

    // name_query.format: the query keeps apart what the server told apart.
    if (name.empty() || name == "." || name == "..")
        name = "index";
    if (!file.m_strFormat.empty() && EndsWithExtension(name, file.m_strFormat))
        name.erase(name.find_last_of('.'));
    if (query < fragment && query + 1 < std::min(fragment, url.size()))
        name += "_" + PercentDecode(url.substr(query + 1, std::min(fragment, url.size()) - query - 1));
    // As with Save: a copy of a body kept in part never takes a whole copy's name.
    std::string extension = file.IsBodyComplete() ? "" : " (partial)";
    if (!file.m_strFormat.empty())
        extension += "." + SanitizeFileName(file.m_strFormat);
    site.name = SanitizeFileName(Shortened(name, SITE_COMPONENT_MAX_BYTES - extension.size())) + extension;
    return site;
}

int SaveBySite(const CFoundFile& file, const std::string& folder, bool overwrite, std::string& savedPath,
               const StopFlag* stopFlag, std::string* error)
{
    const SITE_PATH site = SitePath(file);
    const std::string made = MakeFolders(folder.empty() ? "." : folder, site.folders);
    if (made.empty()) {
        const int failure = errno;
        savedPath = folder;
        for (const std::string& step : site.folders)
            savedPath += "/" + step;
        savedPath += "/" + site.name;
        if (error)
            *error = std::string("cannot make the folders of ") + savedPath + ": " + std::strerror(failure);
        return SAVE_FAILED;
    }
    return SaveNamedIntoFolder(file, made, site.name, overwrite, savedPath, stopFlag, error);
}

}  // namespace vorlix
