// Scratch folders and small files for the component tests.
#pragma once

#include <string>
#include <vector>

namespace vorlix::test {

// A fresh folder under the temporary folder, removed with its contents.
class CScratchFolder {
public:
    CScratchFolder();
    ~CScratchFolder();
    const std::string& Path() const { return m_strPath; }
    // Writes `text` to the file `name` in the folder; returns its path.
    std::string Write(const std::string& name, const std::string& text, bool executable = false) const;

private:
    std::string m_strPath;
};

std::string ReadText(const std::string& path);

// An argument vector as one line for comparisons: blank-separated, an
// argument holding a blank shown in double quotes.
std::string Shown(const std::vector<std::string>& args);

}  // namespace vorlix::test
