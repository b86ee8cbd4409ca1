/*
 * Supplies each logical column's heading, alignment and default width, the text a CFoundFile shows
 * in it, and the ascending comparison for sorting by it. ColumnWidth measures the heading and the
 * texts of WidestUsualRecord with the given font metrics, so the widths follow the font. The size
 * column has two forms: kilobytes in the locale for a complete body, and ShortSize pairs for a
 * body the cache holds only in part. InformationText joins the same texts, chosen by category, for
 * the status bar.
 */
#include "ui/browser/file_columns.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QLocale>
#include <algorithm>

#include "core/model/found_file.h"
#include "core/save/save_name.h"

namespace vorlix {

namespace {

// Indexed by the COLUMN_ values, so the rows must stay in the enum's order.
const FILE_COLUMN kColumns[COLUMN_COUNT] = {
    {"Thumbnail", Qt::AlignHCenter, 0},
    {"File Name", Qt::AlignLeft, 240},
    {"Format", Qt::AlignLeft, 80},
    {"Resolution", Qt::AlignLeft, 80},
    {"Duration", Qt::AlignRight, 80},
    {"Size", Qt::AlignRight, 80},
    {"Date", Qt::AlignLeft, 120},
    {"URL", Qt::AlignLeft, 320},
};

constexpr int CELL_PADDING = 2 * 6 + 2;  // the report cell's text insets, and a pixel each side
// The room ColumnWidth adds to each heading for the sort indicator.
constexpr int SORT_ARROW = 16;

template <typename T>
int Order(T a, T b)
{
    // Uses only <, so it works for bools and for any ordered type.
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

const FILE_COLUMN& FileColumn(int column)
{
    // A column out of range falls back to File Name instead of reading past the table.
    return kColumns[column >= 0 && column < COLUMN_COUNT ? column : COLUMN_FILE_NAME];
}

namespace {

// "980.0 KB", "2.1 MB", "1.3 GB": short enough for the column beside its full size.
QString ShortSize(int64_t bytes)
{
    // Sizes from 1 GiB up show as GB, from 1 MiB up as MB, and all else as KB, each with one
    // decimal, so 500 bytes reads "0.5 KB".
    if (bytes >= (int64_t(1) << 30))
        return QString::asprintf("%.1f GB", bytes / 1073741824.0);
    if (bytes >= (int64_t(1) << 20))
        return QString::asprintf("%.1f MB", bytes / 1048576.0);
    return QString::asprintf("%.1f KB", bytes / 1024.0);
}

// "2.1 MB of 3.2 MB" when the full size is known, else "2.1 MB (partial)".
QString PartialSizeText(int64_t stored, int64_t full)
{
    // A negative full size means the full size is unknown.
    return full >= 0 ? ShortSize(stored) + QStringLiteral(" of ") + ShortSize(full)
                     : ShortSize(stored) + QStringLiteral(" (partial)");
}

}  // namespace

std::unique_ptr<CFoundFile> WidestUsualRecord()
{
    auto file = std::make_unique<CFoundFile>();
    file->m_nCategory = CATEGORY_VIDEO;
    file->m_strFormat = "webm";
    file->m_nWidth = 3840;
    file->m_nHeight = 2160;
    file->m_mediaInfo.m_nDuration = 36000LL * 1000000;  // 10:00:00
    // This is 1073740800 bytes, just under 1 GiB, which ShortSize prints as "1024.0 MB", its
    // widest MB text.
    file->m_nSize = 1023LL * 1048576 + 1023 * 1024;     // 1023.99 MB
    file->m_timeModified = 1798761540;                  // a date with wide digits
    return file;
}

int ColumnWidth(int column, const QFontMetrics& metrics)
{
    const FILE_COLUMN& info = FileColumn(column);
    // The thumbnail column's table width is 0 and is returned as is.
    if (column == COLUMN_THUMBNAIL)
        return info.m_nWidth;
    const int heading = metrics.horizontalAdvance(QString::fromLatin1(info.m_pszHeading)) + SORT_ARROW;
    const auto widest = WidestUsualRecord();
    int usual = metrics.horizontalAdvance(ColumnText(*widest, column));
    // A body kept in part says how much of how much: the widest size text there is.
    if (column == COLUMN_SIZE)
        usual = std::max(usual, metrics.horizontalAdvance(PartialSizeText(widest->m_nSize, widest->m_nSize)));
    // Example: a 60-pixel heading gives 76 with the arrow. A 90-pixel usual text is wider, and 90
    // + 14 = 104 beats the default 80.
    return std::max(info.m_nWidth, std::max(heading, usual) + CELL_PADDING);
}

QString ResolutionText(const CFoundFile& file)
{
    if (file.m_nWidth <= 0 || file.m_nHeight <= 0)
        return {};
    return QStringLiteral("%1 x %2").arg(file.m_nWidth).arg(file.m_nHeight);
}

QString DurationText(const CFoundFile& file)
{
    if (file.m_mediaInfo.m_nDuration <= 0)
        return {};
    return QString::fromStdString(FormatTimeUs(file.m_mediaInfo.m_nDuration, false, false, false));
}

QString SizeText(const CFoundFile& file)
{
    // A body kept in part shows how much of it the cache has.
    if (!file.IsBodyComplete())
        return PartialSizeText(file.m_nStoredTotal, file.m_nFullSize);
    // Reached only for a complete body; a negative size shows nothing.
    if (file.m_nSize < 0)
        return {};
    QLocale locale;
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    // The integer division truncates, so 1023 bytes give "0 KB" and 1536 bytes give "1 KB". The
    // default number options keep the locale's group separators.
    return locale.toString(static_cast<qlonglong>(file.m_nSize / 1024)) + QStringLiteral(" KB");
}

QString TitleText(const CFoundFile& file)
{
    return QString::fromStdString(file.m_strTitle.empty() ? DisplayName(file) : file.m_strTitle);
}

QString DateText(const CFoundFile& file)
{
    // Shown in local time, to the minute.
    return QDateTime::fromSecsSinceEpoch(file.m_timeModified).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString ColumnText(const CFoundFile& file, int column)
{
    switch (column) {
    case COLUMN_FILE_NAME:
        return TitleText(file);
    case COLUMN_FORMAT:
        return QString::fromStdString(file.m_strFormat);
    case COLUMN_RESOLUTION:
        return ResolutionText(file);
    case COLUMN_DURATION:
        return DurationText(file);
    case COLUMN_SIZE:
        return SizeText(file);
    case COLUMN_DATE:
        return DateText(file);
    case COLUMN_URL:
        return QString::fromStdString(file.m_strUrl);
    }
    // The thumbnail column and any unknown column show nothing.
    return {};
}

int CompareFiles(const CFoundFile& a, const CFoundFile& b, int column)
{
    switch (column) {
    case COLUMN_THUMBNAIL:
        // false sorts before true, so in ascending order the files without a thumbnail come first.
        return Order(a.HasThumbnail(), b.HasThumbnail());
    case COLUMN_FILE_NAME:  // the cache's file names, not the titles shown
        return QString::compare(QString::fromStdString(a.FileName()), QString::fromStdString(b.FileName()),
                                Qt::CaseInsensitive);
    case COLUMN_FORMAT:
        return QString::compare(QString::fromStdString(a.m_strFormat), QString::fromStdString(b.m_strFormat),
                                Qt::CaseInsensitive);
    case COLUMN_RESOLUTION:
        // Compares height alone, so 1920 x 1080 and 1440 x 1080 count as equal.
        return Order(a.m_nHeight, b.m_nHeight);
    case COLUMN_DURATION:
        return Order(a.m_mediaInfo.m_nDuration, b.m_mediaInfo.m_nDuration);
    case COLUMN_SIZE:
        // Compares m_nSize even for a partial body, whose shown text uses the stored and full
        // sizes instead.
        return Order(a.m_nSize, b.m_nSize);
    case COLUMN_DATE:
        return Order(a.m_timeModified, b.m_timeModified);
    case COLUMN_URL:
        return QString::compare(QString::fromStdString(a.m_strUrl), QString::fromStdString(b.m_strUrl),
                                Qt::CaseInsensitive);
    }
    return 0;
}

QString InformationText(const CFoundFile& file)
{
    QString size;
    // Unlike SizeText, this uses two decimals and switches to MB from 1 MiB up. A zero or negative
    // size leaves the size part empty.
    if (file.m_nSize >= 1048576)
        size = QString::asprintf("%.2f MB", file.m_nSize / 1048576.0);
    else if (file.m_nSize > 0)
        size = QString::asprintf("%.2f KB", file.m_nSize / 1024.0);
    const QString format = QString::fromStdString(file.m_strFormat);
    const QString date = DateText(file);
    const QString separator = QStringLiteral(",  ");
    QStringList parts;
    // Images show their resolution, video its resolution and duration, and audio its duration. Any
    // other category shows only format, size and date.
    switch (file.m_nCategory) {
    case CATEGORY_IMAGE:
        parts = {format, ResolutionText(file), size, date};
        break;
    case CATEGORY_VIDEO:
        parts = {format, ResolutionText(file), DurationText(file), size, date};
        break;
    case CATEGORY_AUDIO:
        parts = {format, DurationText(file), size, date};
        break;
    default:
        parts = {format, size, date};
        break;
    }
    return parts.join(separator);
}

}  // namespace vorlix
