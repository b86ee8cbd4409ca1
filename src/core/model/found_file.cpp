/*
 * Answers questions about a found file's record from its path, body ranges, stored total, full
 * size and parts past a gap, changing none of them. StoredSpans merges the body's prefix with the
 * parts past the gap, and IsBodyComplete compares the same prefix with the stored total and the
 * full size.
 */
#include "core/model/found_file.h"

namespace vorlix {

CFoundFile::CFoundFile() = default;
CFoundFile::~CFoundFile() = default;

std::string CFoundFile::FileName() const
{
    size_t slash = m_strPath.find_last_of('/');
    return slash == std::string::npos ? m_strPath : m_strPath.substr(slash + 1);
}

bool CFoundFile::IsBodyComplete() const
{
    if (m_body.IsWholeFile())
        return true;
    const int64_t prefix = m_body.StoredSize();
    // Whole only when no stored byte lies past the prefix and, if the full size is known, the
    // prefix reaches it.
    return m_nStoredTotal <= prefix && (m_nFullSize < 0 || prefix >= m_nFullSize);
}

std::vector<RESPONSE_SPAN> CFoundFile::StoredSpans() const
{
    std::vector<RESPONSE_SPAN> spans;
    const int64_t prefix = m_body.StoredSize();
    if (prefix > 0)
        spans.push_back({0, prefix});
    for (const STORED_PART& part : m_pastGap) {
        // A part starting where the last span ends extends that span: {0,100} and a part at 100 of
        // length 50 give {0,150}.
        if (!spans.empty() && spans.back().first + spans.back().length == part.at)
            spans.back().length += part.length;
        else
            spans.push_back({part.at, part.length});
    }
    return spans;
}

}  // namespace vorlix
