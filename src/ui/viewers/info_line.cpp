/*
 * Builds the viewers' one-line file descriptions from a found file's record: its format, picture
 * dimensions where wanted, file size and modification time. SizeText and TimeText format the
 * parts; a missing record gives an empty line.
 */
#include "ui/viewers/info_line.h"

#include <QDateTime>

#include "core/model/found_file.h"

namespace vorlix {

namespace {

constexpr int64_t kMegabyte = 1048576;
constexpr int64_t kKilobyte = 1024;

QString TimeText(int64_t seconds)
{
    // fromSecsSinceEpoch gives local time, so the text follows the machine's time zone.
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

}  // namespace

QString SizeText(int64_t size)
{
    // 1572864 bytes gives "1.50 MB". Below 1 MB even tiny files are shown in KB: 512 bytes gives
    // "0.50 KB".
    if (size >= kMegabyte)
        return QStringLiteral("%1 MB").arg(double(size) / kMegabyte, 0, 'f', 2);
    if (size >= 1)
        return QStringLiteral("%1 KB").arg(double(size) / kKilobyte, 0, 'f', 2);
    // 0 or a negative size gives an empty string, so that part of the line is left blank.
    return {};
}

QString ImageInfoLine(const CFoundFile* file)
{
    if (!file)
        return {};
    return QStringLiteral("%1,  %2 x %3,  %4,  %5")
        .arg(QString::fromStdString(file->m_strFormat))
        .arg(file->m_nWidth)
        .arg(file->m_nHeight)
        .arg(SizeText(file->m_nSize), TimeText(file->m_timeModified));
}

QString FlashInfoLine(const CFoundFile* file)
{
    if (!file)
        return {};
    return QStringLiteral("%1,  %2,  %3")
        .arg(QString::fromStdString(file->m_strFormat), SizeText(file->m_nSize), TimeText(file->m_timeModified));
}

}  // namespace vorlix
