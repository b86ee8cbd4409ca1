/*
 * Implements the scratch folder and small file helpers for the component tests. The folder is
 * created once by mkdtemp and removed recursively when the object is destroyed. Write puts files
 * into it, ReadText returns a whole file, and Shown joins arguments into one comparable line.
 */
#include "test_files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "platform/temp_file.h"

namespace vorlix::test {

CScratchFolder::CScratchFolder()
{
    std::string pattern = TempFolder() + "/vorlix-test-XXXXXX";
    // mkdtemp fills in the X's in place. If it fails, the path stays empty and the destructor
    // removes nothing.
    if (mkdtemp(pattern.data()))
        m_strPath = pattern;
}

CScratchFolder::~CScratchFolder()
{
    std::error_code ec;
    if (!m_strPath.empty())
        std::filesystem::remove_all(m_strPath, ec);
}

std::string CScratchFolder::Write(const std::string& name, const std::string& text, bool executable) const
{
    std::string path = m_strPath + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    if (executable)
        chmod(path.c_str(), 0755);
    return path;
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Shown(const std::vector<std::string>& args)
{
    std::string line;
    for (const std::string& arg : args) {
        if (!line.empty())
            line += ' ';
        // Only a blank triggers quoting: {"a b", "c"} gives "a b" in quotes, then c.
        line += arg.find(' ') == std::string::npos ? arg : '"' + arg + '"';
    }
    return line;
}

}  // namespace vorlix::test
