// Helpers shared by the catalog tests: copies of fixture folders to change
// freely, and a short view of a located entry.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/sources/cache_app_list.h"

namespace vorlix {

// A copy of a fixture folder in a fresh temporary folder, removed afterwards.
class CFixtureCopy {
public:
    explicit CFixtureCopy(const std::string& fixture)
    {
        char pattern[] = "/tmp/vorlix-catalog-XXXXXX";
        // mkdtemp creates a unique folder; the copy goes one level below it, so the destructor can
        // remove the whole temporary folder.
        m_root = std::filesystem::path(mkdtemp(pattern)) / "copy";
        // Symbolic links in the fixture are copied as links, not followed.
        std::filesystem::copy(std::string(VORLIX_FIXTURES) + "/" + fixture, m_root,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::copy_symlinks);
    }
    ~CFixtureCopy() { std::filesystem::remove_all(m_root.parent_path()); }

    std::string Path(const std::string& relative = "") const
    {
        return relative.empty() ? m_root.string() : (m_root / relative).string();
    }
    void Replace(const std::string& relative, const std::string& from, const std::string& to) const
    {
        std::ifstream in(Path(relative), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string content = text.str();
        // Only the first occurrence is replaced. A missing text fails the test and returns before
        // the file is touched.
        size_t at = content.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        content.replace(at, from.size(), to);
        std::ofstream(Path(relative), std::ios::binary | std::ios::trunc) << content;
    }
    void Write(const std::string& relative, const std::string& content) const
    {
        // Missing parent folders are created, and an existing file is overwritten.
        std::filesystem::create_directories(std::filesystem::path(Path(relative)).parent_path());
        std::ofstream(Path(relative), std::ios::binary | std::ios::trunc) << content;
    }

private:
    std::filesystem::path m_root;
};

struct APP_VIEW {
    std::string name;
    std::string executable;
    std::vector<std::string> folders;
    uint32_t flags;
    // The defaulted comparison checks all four fields, and operator<< below prints them when
    // EXPECT_EQ fails.
    bool operator==(const APP_VIEW&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const APP_VIEW& app)
{
    out << app.name << " exe=" << app.executable << " flags=" << app.flags;
    for (const std::string& folder : app.folders)
        out << "\n    " << folder;
    return out;
}

inline std::vector<APP_VIEW> View(const CCacheAppList& catalog)
{
    std::vector<APP_VIEW> view;
    // Entries keep the catalog's order, so tests can compare it position by position.
    for (const auto& app : catalog.m_apps)
        view.push_back({app->m_strName, app->m_strExePath, app->m_cacheFolders, app->m_dwFlags});
    return view;
}

inline std::vector<std::string> Names(const CCacheAppList& catalog)
{
    std::vector<std::string> names;
    for (const auto& app : catalog.m_apps)
        names.push_back(app->m_strName);
    return names;
}

}  // namespace vorlix
