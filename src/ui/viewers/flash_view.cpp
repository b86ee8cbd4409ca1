/*
 * Shows the Flash movie view: a white screen area with a message that the movie cannot be played,
 * the movie's header facts below it, and a view bar along the bottom. OpenFile reads the header
 * text and sets m_nFlashVersion to -1, and paintEvent draws the message only once that value is
 * -1. OnFileChanged puts the information line on the bar.
 */
#include "ui/viewers/flash_view.h"

#include <QLocale>
#include <QPainter>

#include "core/identify/swf_header.h"
#include "core/model/found_file.h"
#include "ui/common/app_resources.h"
#include "ui/play/play_frame.h"
#include "ui/viewers/info_line.h"
#include "ui/viewers/view_bar.h"

namespace vorlix {

namespace {

const std::vector<VIEW_BUTTON> kButtons = {
    VIEW_GO_BACK, VIEW_DIVIDER, VIEW_SAVE, VIEW_PREVIOUS, VIEW_NEXT, VIEW_DIVIDER, VIEW_FULL_SCREEN, VIEW_DIVIDER,
};

// What Windows calls the dark shadow of 3D objects.
const QColor kMessageColour(105, 105, 105);

QString Compression(const SWF_HEADER& header)
{
    // The first signature byte gives the compression: 'C' means zlib, 'Z' means LZMA, and anything
    // else is treated as uncompressed.
    switch (header.signature[0]) {
    case 'C': return QStringLiteral("zlib compressed");
    case 'Z': return QStringLiteral("LZMA compressed");
    default: return QStringLiteral("uncompressed");
    }
}

}  // namespace

QString SwfHeaderText(const CFoundFile& file)
{
    SWF_HEADER header;
    if (!ReadSwfHeaderOfFile(file.m_strPath, file.m_body, header))
        return QStringLiteral("The movie's header cannot be read.");
    // The first arg call fills %1 and %2, and each later one fills the next placeholder, from %3
    // to %7.
    return QStringLiteral("%1 (%2), Flash version %3\n%4 x %5 pixels, %6 frames per second, %7 frames")
        .arg(QLatin1String(header.signature, 3), Compression(header))
        .arg(header.version)
        .arg(header.Width())
        .arg(header.Height())
        .arg(QLocale::c().toString(header.FramesPerSecond(), 'g', 6))
        .arg(header.frameCount);
}

CFlashView::CFlashView(CPlayFrame* frame) : CPlayView(frame)
{
    m_pBar = new CViewBar(this, frame->Router(), kButtons);
}

int CFlashView::OpenFile()
{
    // Clears the previous file's header first, so a missing file leaves nothing stale.
    Close();
    const CFoundFile* file = File();
    if (!file)
        return 0;
    // No Flash player can be made here; tried again for every file.
    m_nFlashVersion = -1;
    m_strHeader = SwfHeaderText(*file);
    update();
    return 1;
}

int CFlashView::Close()
{
    // Clears only the header text. m_nFlashVersion keeps its -1, so the message itself stays.
    m_strHeader.clear();
    update();
    return 1;
}

void CFlashView::OnFileChanged()
{
    m_pBar->SetText(FlashInfoLine(File()));
}

void CFlashView::OnLayout()
{
    // The bar sits at the bottom, CViewBar::HEIGHT tall. In a view shorter than that, barTop is 0
    // and the bar takes the whole height.
    const int barTop = std::max(height() - CViewBar::HEIGHT, 0);
    m_pBar->setGeometry(0, barTop, width(), height() - barTop);
}

void CFlashView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect screen(0, 0, width(), std::max(height() - CViewBar::HEIGHT, 0));
    painter.fillRect(screen, Qt::white);
    // Until OpenFile has run, only the white area is painted.
    if (m_nFlashVersion != -1)
        return;
    painter.setPen(kMessageColour);
    painter.setFont(AppResources().m_fontLargeBold);
    // Elided so a narrow window shows one truncated line rather than wrapping.
    const QString message = painter.fontMetrics().elidedText(
        QStringLiteral("Can not play flash files (.swf) on this computer."), Qt::ElideRight, screen.width());
    painter.drawText(screen, Qt::AlignCenter | Qt::TextSingleLine, message);
    // The header's facts below the message.
    const int below = screen.center().y() + painter.fontMetrics().height();
    painter.setFont(AppResources().m_fontRegular);
    // The header block starts one line below the centre. Its height is clamped at 0 when the
    // screen area is too short.
    painter.drawText(QRect(0, below, screen.width(), std::max(screen.bottom() - below, 0)),
                     Qt::AlignHCenter | Qt::AlignTop, m_strHeader);
}

}  // namespace vorlix
