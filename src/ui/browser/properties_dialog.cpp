/*
 * Builds name and value rows describing a found file and shows them in a read-only two-column
 * dialog. The rows cover its name, size and format, and image size. Once media info is done they
 * also cover duration, bit rate and stream details, and for files inside a container they add
 * cache facts. PropertyRows takes no widget; CPropertiesDlg fills its tree from it at construction
 * and keeps the value column filling the rest of the viewport on resize.
 */
#include "ui/browser/properties_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/model/found_file.h"
#include "core/save/stored_body.h"

namespace vorlix {

namespace {

constexpr int kNameColumnWidth = 100;

QString Text(const std::string& text) { return QString::fromStdString(text); }

QString Grouped(int64_t number) { return QLocale().toString(static_cast<qlonglong>(number)); }

QString Size(int width, int height) { return QStringLiteral("%1 x %2").arg(width).arg(height); }

void AddStreamRows(const CMediaInfo& info, std::vector<PROPERTY_ROW>& rows)
{
    // The count is clamped to zero and to the vector's length, so m_nStreams 5 with 3 entries
    // lists 3 streams, and a negative count lists none.
    const size_t count = std::min<size_t>(std::max(info.m_nStreams, 0), info.m_streams.size());
    for (size_t i = 0; i < count; ++i) {
        const CStreamInfo& stream = *info.m_streams[i];
        // Numbering is 1-based and follows the stream's index, so a stream of another type adds no
        // rows but still uses up a number.
        const QString number = QStringLiteral("Stream #%1").arg(i + 1);
        // A bit rate that is not positive shows as an empty value.
        const QString bitRate = stream.m_nBitRate > 0 ? Text(FormatBitRate(stream.m_nBitRate, "%.3f", true, false))
                                                      : QString();
        if (stream.m_nType == STREAM_VIDEO) {
            rows.push_back({number, QStringLiteral("Video")});
            rows.push_back({QStringLiteral("Format"), Text(stream.m_strFormat)});
            rows.push_back({QStringLiteral("Width x Height"), Size(stream.m_nWidth, stream.m_nHeight)});
            rows.push_back({QStringLiteral("Frame Rate"),
                            Text(FormatFrameRate(stream.m_nFrameRateNum, stream.m_nFrameRateDen, "%.3f", true,
                                                 false))});
            rows.push_back({QStringLiteral("Bit Rate"), bitRate});
        } else if (stream.m_nType == STREAM_AUDIO) {
            rows.push_back({number, QStringLiteral("Audio")});
            rows.push_back({QStringLiteral("Format"), Text(stream.m_strFormat)});
            rows.push_back({QStringLiteral("Channels"), Text(FormatChannels(stream.m_nChannels, true))});
            rows.push_back({QStringLiteral("Sample Rate"), QString::number(stream.m_nSampleRate)});
            rows.push_back({QStringLiteral("Bit Rate"), bitRate});
        }
    }
}

// "0-1,023, 2,048-2,859": first and last byte of each, as a range request names them.
QString SpansText(const std::vector<RESPONSE_SPAN>& spans)
{
    QStringList parts;
    for (const RESPONSE_SPAN& span : spans)
        parts << QStringLiteral("%1-%2").arg(Grouped(span.first), Grouped(span.first + span.length - 1));
    return parts.join(QStringLiteral(", "));
}

void AddCacheRows(const CFoundFile& file, std::vector<PROPERTY_ROW>& rows)
{
    rows.push_back({QStringLiteral("URL"), Text(file.m_strUrl)});
    rows.push_back({QStringLiteral("Content Type"), Text(file.m_strContentType)});
    // The stored count and completeness both come from CheckStoredBody.
    const STORED_BODY stored = CheckStoredBody(file);
    rows.push_back({QStringLiteral("Stored"), Grouped(stored.stored)});
    // A negative full size shows as an empty value.
    rows.push_back({QStringLiteral("Full Size"), file.m_nFullSize >= 0 ? Grouped(file.m_nFullSize) : QString()});
    rows.push_back({QStringLiteral("Stored Ranges"), SpansText(file.StoredSpans())});
    rows.push_back({QStringLiteral("Complete"), stored.complete ? QStringLiteral("Yes") : QStringLiteral("No")});
}

}  // namespace

std::vector<PROPERTY_ROW> PropertyRows(const CFoundFile& file)
{
    std::vector<PROPERTY_ROW> rows;
    rows.push_back({QStringLiteral("File Name"), Text(file.FileName())});
    // A negative size shows as 0.
    rows.push_back({QStringLiteral("File Size"), Grouped(std::max<int64_t>(file.m_nSize, 0))});
    rows.push_back({QStringLiteral("Format"), Text(file.m_strFormat)});
    if (file.m_nCategory == CATEGORY_IMAGE)
        rows.push_back({QStringLiteral("Width x Height"), Size(file.m_nWidth, file.m_nHeight)});
    const bool media = file.m_nCategory == CATEGORY_VIDEO || file.m_nCategory == CATEGORY_AUDIO;
    // Media rows wait for STATE_INFO_DONE, so a file whose info is not made yet shows only the
    // basic rows.
    if (media && (file.m_wState & STATE_INFO_DONE)) {
        const CMediaInfo& info = file.m_mediaInfo;
        rows.push_back({QStringLiteral("Duration"),
                        info.m_nDuration > 0 ? Text(FormatTimeUs(info.m_nDuration, false, true, true)) : QString()});
        rows.push_back({QStringLiteral("Bit Rate"),
                        info.m_nBitRate > 0 ? QStringLiteral("%1 kbps").arg(info.m_nBitRate / 1000) : QString()});
        AddStreamRows(info, rows);
    }
    // Cache rows are added for every container kind except Plain.
    if (file.m_container != ContainerKind::Plain)
        AddCacheRows(file, rows);
    return rows;
}

CPropertiesDlg::CPropertiesDlg(const CFoundFile* file, QWidget* parent) : QDialog(parent), m_pFile(file)
{
    setWindowTitle(QStringLiteral("Properties"));
    m_pPath = new QLineEdit(this);
    m_pPath->setReadOnly(true);
    m_pList = new QTreeWidget(this);
    m_pList->setColumnCount(2);
    m_pList->setHeaderHidden(true);
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::AcceptRole);
    close->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pPath);
    layout->addWidget(m_pList, 1);
    layout->addWidget(buttons);
    resize(450, 342);
    // Without a file the title stays "Properties".
    if (m_pFile)
        setWindowTitle(QString::fromStdString(m_pFile->FileName()));
    Fill();
}

void CPropertiesDlg::Fill()
{
    // With no file the list stays empty and the path field blank.
    m_pList->clear();
    if (!m_pFile)
        return;
    m_pPath->setText(QString::fromStdString(m_pFile->m_strPath));
    m_pPath->setCursorPosition(0);  // the start of the path shows
    for (const PROPERTY_ROW& row : PropertyRows(*m_pFile)) {
        auto* item = new QTreeWidgetItem(m_pList, {row.name, row.value});
        item->setToolTip(1, row.value);  // long URLs do not fit
    }
    // The first row is scrolled into view.
    if (m_pList->topLevelItemCount() > 0)
        m_pList->scrollToItem(m_pList->topLevelItem(0));
}

void CPropertiesDlg::resizeEvent(QResizeEvent* event)
{
    // The base resize runs first, so the viewport width read below is current.
    QDialog::resizeEvent(event);
    m_pList->setColumnWidth(0, kNameColumnWidth);
    // The name column is fixed and the value column takes the rest of the viewport, never less
    // than zero; with the horizontal scroll bar off, both columns stay in view.
    m_pList->setColumnWidth(1, std::max(m_pList->viewport()->width() - kNameColumnWidth, 0));
}

}  // namespace vorlix
