// The file list's logical columns: headings, widths, the texts a record
// shows in them, the sort comparison, and the status bar's description.
#pragma once

#include <QString>
#include <Qt>
#include <memory>

class QFontMetrics;

namespace vorlix {

class CFoundFile;

enum : int {
    COLUMN_THUMBNAIL = 0,
    COLUMN_FILE_NAME,
    COLUMN_FORMAT,
    COLUMN_RESOLUTION,
    COLUMN_DURATION,
    COLUMN_SIZE,
    COLUMN_DATE,
    COLUMN_URL,
    COLUMN_COUNT,
};

struct FILE_COLUMN {
    const char* m_pszHeading;
    Qt::Alignment m_alignment;
    int m_nWidth;  // 0 for the thumbnail: from the small thumbnail size
};

const FILE_COLUMN& FileColumn(int column);
// A record with the widest details a list usually shows (a long 4K video),
// to size the columns and the status bar's information pane.
std::unique_ptr<CFoundFile> WidestUsualRecord();
// The width a column needs so that its heading with the sort arrow, and
// its usual texts, show whole; never less than its default width.
int ColumnWidth(int column, const QFontMetrics& metrics);
// The visibility bit of a column in the "Columns" setting.
constexpr int ColumnBit(int column) { return 1 << column; }

// The title, or until a tool gives one (never for Flash) the file's display name.
QString TitleText(const CFoundFile& file);
// "%d x %d" when both sizes are known.
QString ResolutionText(const CFoundFile& file);
// The duration without seconds-only, milliseconds or forced hours; empty when unknown.
QString DurationText(const CFoundFile& file);
// Kilobytes in the user's locale with no decimals, "0 KB" under 1024 bytes;
// for a body the cache kept in part, its stored and full size ("2.1 MB of
// 3.2 MB"; "2.1 MB (partial)" when the full size is not known).
QString SizeText(const CFoundFile& file);
QString DateText(const CFoundFile& file);
// What a column shows for a record (none for the thumbnail).
QString ColumnText(const CFoundFile& file, int column);

// <0, 0, >0 for the order of a and b by a logical column, ascending.
int CompareFiles(const CFoundFile& a, const CFoundFile& b, int column);

// The status bar's text for one selected record.
QString InformationText(const CFoundFile& file);

}  // namespace vorlix
