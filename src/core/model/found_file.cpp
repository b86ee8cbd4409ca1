#include "core/model/found_file.h"

namespace vorlix {

CFoundFile::CFoundFile() = default;
CFoundFile::~CFoundFile() = default;

std::string CFoundFile::FileName() const
{
    size_t slash = m_strPath.find_last_of('/');
    return slash == std::string::npos ? m_strPath : m_strPath.substr(slash + 1);
}

}  // namespace vorlix
