/*
 * Shows a found file's picture in the play window: it reads the file's bytes, tries them as an
 * animation first and then as a still picture, and hands the result to the canvas. A single-shot
 * timer drives animations, rearmed with each frame's own delay. Zoom commands step through
 * ZOOM_STEPS and keep the canvas, the bar and m_nZoomIndex in step. Ctrl+wheel and Shift+wheel
 * over the canvas are caught by an event filter and turned into zoom commands or line scrolls. The
 * context menu reuses the router's shared actions.
 */
#include "ui/viewers/image_view.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QWheelEvent>

#include "core/model/found_file.h"
#include "imaging/animation.h"
#include "imaging/image.h"
#include "platform/file_body.h"
#include "ui/common/app_settings.h"
#include "ui/framework/command_ids.h"
#include "ui/play/play_frame.h"
#include "ui/viewers/image_bar.h"
#include "ui/viewers/image_canvas.h"
#include "ui/viewers/info_line.h"

namespace vorlix {

namespace {

constexpr int kWheelNotch = 120;

// QImage only wraps the CImage's pixels, so copy() gives the canvas pixels of its own that outlive
// the CImage.
QImage ToQImage(const CImage& image)
{
    return QImage(image.Bits(), image.Width(), image.Height(), image.BytesPerLine(), QImage::Format_RGBA8888)
        .copy();
}

}  // namespace

CImageView::CImageView(CPlayFrame* frame) : CPlayView(frame)
{
    m_pBar = new CImageBar(this, frame->Router());
    m_pCanvas = new CImageCanvas(this);
    m_pCanvas->SetBackground(AppSettings().m_nBackground);
    // The wheel over the picture is the view's: zoom, scroll or another file.
    m_pCanvas->viewport()->installEventFilter(this);
    m_frameTimer.setSingleShot(true);
    connect(&m_frameTimer, &QTimer::timeout, this, &CImageView::ShowNextFrame);
}

CImageView::~CImageView() = default;

int CImageView::OpenFile()
{
    // Stopping first keeps a pending timer from putting a frame of the previous file on the new
    // picture.
    StopAnimation();
    m_pCanvas->Unload();
    const CFoundFile* file = File();
    if (!file)
        return 0;
    // A file that cannot be shown still returns 1, leaving the view open with the message on the
    // canvas.
    if (!ShowPicture(*file))
        m_pCanvas->SetMessage(QStringLiteral("This picture cannot be shown: its format is unknown, "
                                             "or the file is damaged or gone."));
    return 1;
}

bool CImageView::ShowPicture(const CFoundFile& file)
{
    std::vector<uint8_t> bytes;
    // The read is limited to CImage::MAX_FILE_BYTES; a failed read is treated like an unknown
    // format.
    if (!ReadBody(file.m_strPath, file.m_body, CImage::MAX_FILE_BYTES, bytes))
        return false;
    CImage picture;
    int delayMs = 0;
    m_pAnimation = OpenAnimation(bytes);
    // Something that opens as an animation but gives no first frame is read again as a still
    // picture, and the animation is dropped so no timer starts.
    if (!m_pAnimation || !m_pAnimation->NextFrame(picture, delayMs)) {
        m_pAnimation.reset();
        if (!picture.LoadFromMemory(bytes))
            return false;
    }
    m_pCanvas->SetImage(ToQImage(picture));
    // The first frame's delay sets when ShowNextFrame runs; each later frame rearms the timer with
    // its own delay.
    if (m_pAnimation)
        m_frameTimer.start(delayMs);
    return true;
}

void CImageView::ShowNextFrame()
{
    CImage frame;
    int delayMs = 0;
    // A frame that cannot be had leaves the last one standing.
    if (!m_pAnimation || !m_pAnimation->NextFrame(frame, delayMs))
        return;
    // SetFrame keeps the zoom, fit and displayed size, so an animation does not reset how it is
    // shown.
    m_pCanvas->SetFrame(ToQImage(frame));
    m_frameTimer.start(delayMs);
}

void CImageView::StopAnimation()
{
    m_frameTimer.stop();
    m_pAnimation.reset();
}

int CImageView::Close()
{
    StopAnimation();
    m_pCanvas->Unload();
    return 1;
}

void CImageView::OnFileChanged()
{
    m_pBar->SetText(ImageInfoLine(File()));
}

void CImageView::OnLayout()
{
    // The bar keeps its 32 pixels at the bottom while the view is tall enough. At 20 pixels barTop
    // is 0, so the bar takes all 20 and the canvas gets none.
    const int barTop = std::max(height() - CImageBar::HEIGHT, 0);
    m_pBar->setGeometry(0, barTop, width(), height() - barTop);
    m_pCanvas->setGeometry(0, 0, width(), barTop);
}

void CImageView::ZoomToStep(int index)
{
    // The index follows the canvas: a refused zoom-out leaves both as they were.
    if (!m_pCanvas->SetZoom(ZOOM_STEPS[index]))
        return;
    m_nZoomIndex = index;
    m_pBar->SetZoom(ZOOM_STEPS[index]);
}

bool CImageView::OnCommand(int id)
{
    switch (id) {
    case ID_ZOOM_IN:
        // The index is clamped to the ends of ZOOM_STEPS. At an end, the step repeats the current
        // percentage, which the canvas accepts.
        ZoomToStep(std::min<int>(m_nZoomIndex + 1, ZOOM_STEPS.size() - 1));
        return true;
    case ID_ZOOM_OUT:
        ZoomToStep(std::max(m_nZoomIndex - 1, 0));
        return true;
    case ID_ZOOM_100:
        // The index returns to the step that holds 100, so the next zoom in or out moves from
        // there.
        m_nZoomIndex = ZOOM_START;
        m_pCanvas->SetZoom(100);
        m_pBar->SetZoom(100);
        return true;
    case ID_ZOOM_FIT:
        m_nZoomIndex = ZOOM_START;
        m_pCanvas->SetFit(!m_pCanvas->IsFit());
        // The canvas toggles between fit and zoom here, but the bar is always told it is in fit
        // mode.
        m_pBar->SetFit(true);
        return true;
    case ID_BACKGROUND_WHITE:
    case ID_BACKGROUND_BLACK:
    case ID_BACKGROUND_HATCH:
        // This relies on the three background ids being consecutive, in the order white, black,
        // hatch, like the BACKGROUND_ values. The canvas's clamped value is what gets saved.
        m_pCanvas->SetBackground(id - ID_BACKGROUND_WHITE);
        AppSettings().m_nBackground = m_pCanvas->Background();
        return true;
    }
    return CPlayView::OnCommand(id);
}

bool CImageView::OnUpdateCommand(CCmdUI& cmdUI)
{
    switch (cmdUI.m_nID) {
    case ID_ZOOM_IN:
        cmdUI.Enable(m_nZoomIndex < int(ZOOM_STEPS.size()) - 1);
        return true;
    case ID_ZOOM_OUT:
        cmdUI.Enable(m_nZoomIndex > 0);
        return true;
    case ID_ZOOM_100:
        cmdUI.Enable(true);
        return true;
    case ID_ZOOM_FIT:
        cmdUI.Enable(true);
        cmdUI.SetCheck(m_pCanvas->IsFit());
        return true;
    case ID_BACKGROUND_WHITE:
    case ID_BACKGROUND_BLACK:
    case ID_BACKGROUND_HATCH:
        cmdUI.Enable(true);
        // The same offset ties each menu item to one background, so only the one in use is
        // checked.
        cmdUI.SetCheck(m_pCanvas->Background() == cmdUI.m_nID - ID_BACKGROUND_WHITE);
        return true;
    }
    return CPlayView::OnUpdateCommand(cmdUI);
}

void CImageView::PostCommand(int id)
{
    // The command runs later from the event loop, through the router, as a menu or toolbar press
    // would, and not inside the wheel handler.
    QMetaObject::invokeMethod(this, [this, id] { Frame()->Router()->Execute(id); }, Qt::QueuedConnection);
}

bool CImageView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pCanvas->viewport() && event->type() == QEvent::Wheel) {
        // The wheel is consumed here, so the canvas never scrolls by itself.
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return CPlayView::eventFilter(watched, event);
}

void CImageView::wheelEvent(QWheelEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (!(modifiers & (Qt::ControlModifier | Qt::ShiftModifier))) {
        CPlayView::wheelEvent(event);
        return;
    }
    event->accept();
    // Some systems turn a Shift+wheel into a horizontal one.
    const QPoint angle = event->angleDelta();
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    // A delta of less than one full notch (120) either way is dropped, so small high-resolution
    // movements do nothing.
    if (delta > -kWheelNotch && delta < kWheelNotch)
        return;
    if (modifiers & Qt::ControlModifier) {
        PostCommand(delta > 0 ? ID_ZOOM_IN : ID_ZOOM_OUT);
        return;
    }
    // Shift scrolls vertically when the picture is taller than the window, else horizontally.
    // Turning the wheel towards the user (delta < 0) moves down or right.
    const bool vertical = m_pCanvas->ContentSize().height() > m_pCanvas->ClientSize().height();
    m_pCanvas->ScrollLine(vertical ? Qt::Vertical : Qt::Horizontal, delta < 0);
}

void CImageView::contextMenuEvent(QContextMenuEvent* event)
{
    CCommandRouter* router = Frame()->Router();
    // The states are refreshed first, so the shared actions show current enabled and check states
    // in the menu.
    router->UpdateAll();
    QMenu menu(this);
    // A 0 marks a separator.
    const int ids[] = {ID_GO_BACK, ID_SAVE_THIS_FILE, 0, ID_ZOOM_IN, ID_ZOOM_OUT, ID_ZOOM_100, ID_ZOOM_FIT};
    for (int id : ids) {
        if (id == 0)
            menu.addSeparator();
        else if (id == ID_ZOOM_100)  // "100%" elsewhere; the picture's own size here
            menu.addAction(MakeCommandAlias(&menu, router, id, QStringLiteral("Original Size")));
        else
            menu.addAction(router->Action(id));
    }
    menu.setDefaultAction(router->Action(ID_GO_BACK));
    QMenu* background = menu.addMenu(QStringLiteral("Background"));
    for (int id : {ID_BACKGROUND_WHITE, ID_BACKGROUND_BLACK, ID_BACKGROUND_HATCH})
        background->addAction(router->Action(id));
    menu.addSeparator();
    menu.addAction(router->Action(ID_FULL_SCREEN));
    // From the keyboard: at the mouse when it is over the view, else at its centre.
    QPoint where = event->globalPos();
    // A keyboard-opened menu appears at the mouse when it is inside the view, else at the view's
    // centre; a mouse-opened one appears at the click.
    if (event->reason() == QContextMenuEvent::Keyboard && !rect().contains(mapFromGlobal(QCursor::pos())))
        where = mapToGlobal(rect().center());
    else if (event->reason() == QContextMenuEvent::Keyboard)
        where = QCursor::pos();
    menu.exec(where);
}

}  // namespace vorlix
