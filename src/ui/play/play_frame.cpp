/*
 * The play page holds one view per category slot, made by the factory on first need and sized to
 * ViewRect. Key shortcuts and menu commands go through m_router. The router's route is rebuilt on
 * each call as the active view, then the frame, then the outer targets, so the shown view handles
 * a command first. An application-wide event filter catches back keys and left double-clicks aimed
 * at the frame or its child widgets and calls GoBack. GoBack closes every view, and the hint band
 * counts down with each double-click back.
 */
#include "ui/play/play_frame.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>

#include "ui/browser/file_view.h"
#include "ui/common/app_resources.h"
#include "ui/common/app_settings.h"
#include "ui/framework/command_ids.h"
#include "ui/play/play_view.h"

namespace vorlix {

namespace {

// keys is text for QKeySequence; command is the id the router executes.
struct ACCELERATOR {
    const char* keys;
    int command;
};

// The play window's keys; whichever view is shown handles the command.
// Backspace, Enter and Escape go back before these are consulted.
const ACCELERATOR kAccelerators[] = {
    {"Alt+0", ID_ZOOM_FIT},          {"W", ID_ZOOM_FIT},         {"Alt+1", ID_ZOOM_50},
    {"Alt+2", ID_ZOOM_100},          {"O", ID_ZOOM_100},         {"Alt+3", ID_ZOOM_200},
    {"B", ID_GO_BACK},               {"Ctrl+B", ID_PREVIOUS},    {"PgUp", ID_PREVIOUS},
    {"Ctrl+F", ID_NEXT},             {"PgDown", ID_NEXT},        {"F", ID_FULL_SCREEN},
    {"S", ID_SAVE_THIS_FILE},        {"Ctrl+S", ID_SAVE_THIS_FILE}, {"F8", ID_MUTE},
    {"F9", ID_VOLUME_DOWN},          {"F10", ID_VOLUME_UP},      {"Ctrl+Left", ID_BACKWARD_10S},
    {"Ctrl+Right", ID_FORWARD_10S},  {"Space", ID_PLAY_PAUSE},
};

// Category to view slot: image, video and audio, Flash.
int SlotOf(int category)
{
    // Video (2) and audio (3) share slot 1, so one view serves both. Every other category gives
    // -1.
    switch (category) {
    case 1:
        return 0;
    case 2:
    case 3:
        return 1;
    case 4:
        return 2;
    default:
        return -1;
    }
}

}  // namespace

CPlayFrame::CPlayFrame(QWidget* parent, PlayViewFactory factory) : QWidget(parent), m_factory(std::move(factory))
{
    setObjectName(QStringLiteral("playFrame"));
    for (const ACCELERATOR& accelerator : kAccelerators) {
        auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(accelerator.keys)), this);
        // The shortcut fires only while focus is in the frame or one of its children.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        const int command = accelerator.command;
        connect(shortcut, &QShortcut::activated, this, [this, command]() { m_router.Execute(command); });
    }
    // The numeric pad's plus and minus only, not the main keyboard's.
    for (const auto& [key, command] : {std::pair{Qt::Key_Plus, ID_ZOOM_IN}, std::pair{Qt::Key_Minus, ID_ZOOM_OUT}}) {
        // The keypad modifier restricts these to the numeric pad's keys.
        auto* shortcut = new QShortcut(QKeySequence(Qt::KeypadModifier | key), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, id = command]() { m_router.Execute(id); });
    }
    // The lambda builds the route each time a command runs, so it always starts with the view
    // active at that moment.
    m_router.SetRoute([this]() {
        std::vector<ICommandTarget*> route{m_pActiveView, this};
        route.insert(route.end(), m_outerTargets.begin(), m_outerTargets.end());
        return route;
    });
    // The filter sees every object's events; IsOwnEvent limits it to this frame.
    qApp->installEventFilter(this);
}

CPlayFrame::~CPlayFrame()
{
    // The filter is removed before the views are closed.
    qApp->removeEventFilter(this);
    StopAll();
}

CPlayView* CPlayFrame::ViewOf(int category) const
{
    const int slot = SlotOf(category);
    // Null for an unknown category and for a slot whose view was never made.
    return slot < 0 ? nullptr : m_views[slot];
}

int CPlayFrame::ShowViewFor(int category)
{
    const int slot = SlotOf(category);
    if (slot < 0)
        return -1;
    // The old view is hidden only when another slot takes over.
    if (m_pActiveView && m_pActiveView != m_views[slot])
        m_pActiveView->hide();
    // Cleared first, so a factory that returns null leaves no active view. The result is still 0.
    m_pActiveView = nullptr;
    if (!m_views[slot]) {
        CPlayView* view = m_factory ? m_factory(category, this) : nullptr;
        if (!view)
            return 0;
        // The new view stays hidden until RecalcLayout has given it the view rectangle.
        view->hide();
        view->setObjectName(QStringLiteral("view%1").arg(0xE900 + slot));
        m_views[slot] = view;
        RecalcLayout();
    }
    m_pActiveView = m_views[slot];
    m_pActiveView->show();
    // Focus goes into the view so the frame's shortcuts and the view's keys work.
    m_pActiveView->setFocus();
    return 0;
}

int CPlayFrame::OpenItem(CFileView* list, int index)
{
    ShowViewFor(list->Category());
    // A null active view, where the factory made nothing, gives 0.
    return m_pActiveView ? m_pActiveView->OpenItem(list, index) : 0;
}

int CPlayFrame::PlaySelected(CFileView* list)
{
    ShowViewFor(list->Category());
    return m_pActiveView ? m_pActiveView->PlaySelected(list) : 0;
}

int CPlayFrame::PlayAll(CFileView* list)
{
    ShowViewFor(list->Category());
    return m_pActiveView ? m_pActiveView->PlayAll(list) : 0;
}

void CPlayFrame::StopAll()
{
    // Every view that was made is closed, not only the shown one.
    for (CPlayView* view : m_views)
        if (view)
            view->Close();
}

void CPlayFrame::GoBack()
{
    StopAll();
    // Only the shown page hands over to the file list.
    if (isVisible())
        m_router.Execute(ID_SWITCH_PAGE);
}

void CPlayFrame::SetFullScreen(bool fullScreen)
{
    // The flag is set before RecalcLayout because ViewRect reads it.
    m_bFullScreen = fullScreen;
    for (CPlayView* view : m_views)
        if (view)
            view->SetFullScreen(fullScreen);
    RecalcLayout();
}

QRect CPlayFrame::ViewRect() const
{
    // For a page 600 high with the band shown, the views get rows 20..599, which is 580 pixels.
    QRect area = rect();
    if (AppSettings().m_nShowTips > 0 && !m_bFullScreen)
        area.setTop(HINT_BAND_HEIGHT);
    return area;
}

void CPlayFrame::RecalcLayout()
{
    for (CPlayView* view : m_views)
        if (view)
            view->setGeometry(ViewRect());
    update();
}

void CPlayFrame::CountDownTips()
{
    // A reference, so the decrement is stored in the settings.
    int& tips = AppSettings().m_nShowTips;
    if (tips <= 0)
        return;
    // Going from 1 to 0 hides the band, so the views are resized to fill it. Zero and negative
    // counts never change.
    if (--tips == 0)
        RecalcLayout();
}

bool CPlayFrame::OnCommand(int id)
{
    // Everything except Go Back is left to the next target on the route.
    if (id != ID_GO_BACK)
        return false;
    GoBack();
    return true;
}

bool CPlayFrame::OnUpdateCommand(CCmdUI& cmdUI)
{
    if (cmdUI.m_nID != ID_GO_BACK)
        return false;
    cmdUI.Enable(true);
    return true;
}

void CPlayFrame::paintEvent(QPaintEvent*)
{
    // The same condition as in ViewRect, so the band is painted exactly where the views leave
    // room.
    if (AppSettings().m_nShowTips <= 0 || m_bFullScreen)
        return;
    QPainter painter(this);
    const QRect band(0, 0, width(), HINT_BAND_HEIGHT);
    painter.fillRect(band, QColor(255, 255, 224));
    painter.setFont(AppResources().m_fontRegular);
    painter.setPen(Qt::black);
    // 8-pixel margins on each side. The text is elided to fit the space between them.
    const QRect text = band.adjusted(8, 0, -8, 0);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(
                         QStringLiteral("Double-click anywhere to go back to file list view."), Qt::ElideRight,
                         text.width()));
}

void CPlayFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    RecalcLayout();
}

bool CPlayFrame::IsOwnEvent(QObject* watched) const
{
    auto* widget = qobject_cast<QWidget*>(watched);
    // Counts only while the page is visible. Receivers that are not QWidgets, such as a QWindow,
    // never count.
    return widget && isVisible() && (widget == this || isAncestorOf(widget));
}

bool CPlayFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && IsOwnEvent(watched)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool back = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Return ||
                          key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape;
        // Escape in full screen belongs to the main window: it leaves full screen.
        const bool fullScreen = window()->windowState() & Qt::WindowFullScreen;
        // Only the keypad modifier is allowed, so the numeric pad's Enter counts but Shift+Enter
        // does not. Returning true consumes the key.
        if (back && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !(fullScreen && key->key() == Qt::Key_Escape)) {
            GoBack();
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonDblClick && IsOwnEvent(watched) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The global position is mapped into frame coordinates, so a double-click on any child is
        // tested against the frame's own rectangle.
        const QPoint point = mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        // The bottom BAR_HEIGHT rows are excluded. For a frame 600 high, y 0..567 goes back and y
        // 568..599 does not.
        if (rect().adjusted(0, 0, 0, -BAR_HEIGHT).contains(point)) {
            GoBack();
            CountDownTips();
            return true;
        }
    }
    // Everything else continues to its receiver.
    return QWidget::eventFilter(watched, event);
}

}  // namespace vorlix
