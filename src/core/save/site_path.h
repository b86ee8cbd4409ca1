// Saving with the site structure kept: a found file's URL becomes the path
// host/folder/.../name below the target folder. URLs are untrusted, so every
// component is a safe file name whatever the URL holds: percent-decoded once,
// then "." and ".." steps dropped (also when spelled %2e%2e), '/' and control
// characters made '_', no leading dot, over-long components shortened with a
// hash of the whole; the query folded into the name.
#pragma once

#include <string>
#include <vector>

#include "core/model/found_file.h"

namespace vorlix {

// Longest component written, in bytes: below NAME_MAX (255) with room for
// " (n)" and a temporary name.
constexpr size_t SITE_COMPONENT_MAX_BYTES = 200;

struct SITE_PATH {
    std::vector<std::string> folders;  // host first; empty without a URL with a host
    std::string name;                  // the file's name, extension from its format
};

SITE_PATH SitePath(const CFoundFile& file);

// Writes the body as folder/SitePath(file). The folders are made as needed
// and entered without following links; one whose name is taken by a file or
// a link is made as "name (2)", "name (3)", ... instead. Names in use are
// numbered as by SaveIntoFolder (replaced with `overwrite`).
int SaveBySite(const CFoundFile& file, const std::string& folder, bool overwrite, std::string& savedPath,
               const StopFlag* stopFlag = nullptr, std::string* error = nullptr);

}  // namespace vorlix
