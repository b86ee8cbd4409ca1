/*
 * Builds the fixed-width detail columns that text listings put before a file's path: resolution,
 * duration for video and audio only, and thumbnail size.
 */
#include "cli/record_text.h"

#include <cstdio>

namespace vorlix {

namespace {

// "640x360"; empty when a side is unknown.
std::string Dimensions(int width, int height)
{
    // Example: 640 and 360 give "640x360". A width or height of 0 or below gives an empty string,
    // and the caller's padding still fills that column with blanks.
    return width > 0 && height > 0 ? std::to_string(width) + "x" + std::to_string(height) : std::string();
}

}  // namespace

std::string DetailsColumns(const CFoundFile& record)
{
    const bool hasDuration = record.m_nCategory == CATEGORY_VIDEO || record.m_nCategory == CATEGORY_AUDIO;
    char columns[96];
    // The widths 11, 9 and 9 keep the rows aligned, and the two trailing blanks separate the
    // columns from the path that follows.
    std::snprintf(columns, sizeof columns, "%11s %9s %9s  ", Dimensions(record.m_nWidth, record.m_nHeight).c_str(),
                  hasDuration ? FormatTime(static_cast<int32_t>(record.m_mediaInfo.GetDurationMs()), false, false,
                                           false).c_str()
                              : "",
                  Dimensions(record.m_thumbnail.Width(), record.m_thumbnail.Height()).c_str());
    return columns;
}

}  // namespace vorlix
