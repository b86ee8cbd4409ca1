/*
 * Implements windowless bar items that paint into and take mouse events from an owner widget. Four
 * file-level pointers hold the one hovered, pressed, captured and armed item of the whole process.
 * Replace switches them and repaints both the item losing a state and the one getting it. Each
 * item's State turns those pointers and its flags into an index that selects images from its
 * strips. Buttons click through OnButtonMouse and report to CBarOwner::OnItemCommand; sliders
 * capture the thumb for dragging and report through OnSliderChanged. CBarItemList draws its items
 * in order and passes every mouse event to each visible, enabled item.
 */
#include "ui/controls/bar_items.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QWidget>

namespace vorlix {

namespace {

// Shared by every item of every owner, so at most one item is hovered, pressed or captured at a
// time; ~CBarItem clears any slot left pointing at the dying item.
CBarItem* g_pHovered = nullptr;
CBarItem* g_pPressed = nullptr;
CBarItem* g_pCaptured = nullptr;
// The button the left button went down on: moving out and back in before
// the release still clicks it.
CBarItem* g_pArmed = nullptr;

// Does nothing when the slot already holds `item`, so repeated moves over one item cause no
// repaints; otherwise both the old and the new holder, either possibly null, are scheduled for
// repaint.
void Replace(CBarItem*& slot, CBarItem* item)
{
    if (slot == item)
        return;
    CBarItem* old = slot;
    slot = item;
    if (old)
        old->Redraw();
    if (item)
        item->Redraw();
}

}  // namespace

void CImageStrip::Draw(QPainter& painter, int index, QPoint at) const
{
    if (index < 0 || index >= Count())
        return;
    // The source is the index-th cell of the strip: with 16x16 images, index 3 reads x 48 to 64.
    painter.drawPixmap(at, m_pixmap, QRect(index * m_size.width(), 0, m_size.width(), m_size.height()));
}

void CImageStrip::TileX(QPainter& painter, int index, int from, int to, int y) const
{
    if (index < 0 || index >= Count())
        return;
    // Full tiles until the last one, which is cut to fit: from 0 to 50 with 16-wide images gives
    // tiles at 0, 16 and 32, then a 2-pixel slice at 48.
    for (int x = from; x < to; x += m_size.width()) {
        const int width = std::min(m_size.width(), to - x);
        painter.drawPixmap(QPoint(x, y), m_pixmap, QRect(index * m_size.width(), 0, width, m_size.height()));
    }
}

CBarItem::CBarItem(CBarOwner* owner, const QRect& rect, int command)
    : m_pOwner(owner), m_rect(rect), m_nCommand(command)
{
}

CBarItem::~CBarItem()
{
    // Only clears the slots, with no repaint, since the item is going away.
    for (CBarItem** slot : {&g_pHovered, &g_pPressed, &g_pCaptured, &g_pArmed})
        if (*slot == this)
            *slot = nullptr;
}

CBarItem* CBarItem::Hovered()
{
    return g_pHovered;
}

CBarItem* CBarItem::Pressed()
{
    return g_pPressed;
}

CBarItem* CBarItem::Captured()
{
    return g_pCaptured;
}

void CBarItem::SetHovered(CBarItem* item)
{
    Replace(g_pHovered, item);
}

void CBarItem::SetPressed(CBarItem* item)
{
    Replace(g_pPressed, item);
}

void CBarItem::SetCaptured(CBarItem* item)
{
    Replace(g_pCaptured, item);
}

// Redraw uses m_rect, so calling it before and after the change invalidates both the old and the
// new area.
void CBarItem::SetRect(const QRect& rect, bool redraw)
{
    if (redraw)
        Redraw();
    m_rect = rect;
    if (redraw)
        Redraw();
}

void CBarItem::ModifyFlags(uint32_t remove, uint32_t add, bool redraw)
{
    // Removal is applied before addition, so a flag present in both masks ends up set.
    m_dwFlags = (m_dwFlags & ~remove) | add;
    if (redraw)
        Redraw();
}

void CBarItem::Enable(bool enable)
{
    // Returns when the item is already in the requested state, for example Enable(true) on an item
    // that is not disabled, so no needless repaint happens.
    if (enable != IsDisabled())
        return;
    ModifyFlags(enable ? BAR_DISABLED : 0u, enable ? 0u : BAR_DISABLED, true);
}

void CBarItem::Redraw() const
{
    if (m_pOwner && m_pOwner->OwnerWidget())
        m_pOwner->OwnerWidget()->update(m_rect);
}

// Disabled takes precedence over pressed, and pressed over hovered; the result is also the image
// index used by the strips.
int CBarItem::State() const
{
    if (IsDisabled())
        return BAR_STATE_DISABLED;
    if (g_pPressed == this)
        return BAR_STATE_PRESSED;
    return g_pHovered == this ? BAR_STATE_HOVERED : BAR_STATE_NORMAL;
}

void CBarItem::Draw(QPainter& painter) const
{
    if (IsHidden())
        return;
    const int state = State();
    DrawBack(painter, m_rect, state);
    DrawFore(painter, m_rect, state);
}

bool CBarItem::OnButtonMouse(BAR_MOUSE message, QPoint point)
{
    // Press-and-release state machine: a down inside arms and presses the item. Moving out drops
    // pressed and hovered but keeps it armed, and moving back in presses it again. An up fires the
    // command only if the item is still both pressed and armed. For example, pressing, dragging
    // out, dragging back in and releasing still clicks.
    const bool inside = HitTest(point);
    switch (message) {
    case BAR_MOUSE_MOVE:
        if (inside) {
            SetHovered(this);
            if (g_pArmed == this)
                SetPressed(this);
            return true;
        }
        if (g_pPressed == this)
            SetPressed(nullptr);
        if (g_pHovered == this)
            SetHovered(nullptr);
        return false;
    case BAR_LBUTTON_DOWN:
        if (!inside)
            return false;
        g_pArmed = this;
        SetPressed(this);
        return true;
    case BAR_LBUTTON_UP: {
        // Taken before the slots are cleared below, which would otherwise make every release look
        // like a non-click.
        const bool clicked = g_pPressed == this && g_pArmed == this;
        if (g_pArmed == this)
            g_pArmed = nullptr;
        if (g_pPressed == this)
            SetPressed(nullptr);
        // A release outside the item has already cleared its state above but reports the event as
        // not handled.
        if (!inside)
            return false;
        // A command of -1 makes the item clickable-looking but silent.
        if (clicked && m_nCommand != -1 && m_pOwner)
            m_pOwner->OnItemCommand(m_nCommand);
        return true;
    }
    case BAR_MOUSE_LEAVE:
        if (g_pPressed == this)
            SetPressed(nullptr);
        if (g_pHovered == this)
            SetHovered(nullptr);
        return true;
    default:
        return false;
    }
}

void CBackStrip::Draw(QPainter& painter, const QRect& rect, int state) const
{
    if (m_images.IsEmpty())
        return;
    const QSize size = m_images.m_size;
    // Mode 0 draws image `state` unscaled at the top-left corner.
    if (m_nMode == 0) {
        m_images.Draw(painter, state, rect.topLeft());
        return;
    }
    // Three images per state in modes 1 and 2: for the pressed state (3) those are images 9, 10
    // and 11.
    const int first = 3 * state;
    if (m_nMode == 1) {
        const int right = rect.x() + rect.width();
        m_images.Draw(painter, first, rect.topLeft());
        // Middle tiles stop short of the far end, and the end image is drawn last over any
        // overlap: for x 0, width 50 and 16-wide images, the middles go at 16 and 32 and the end
        // at 34 covers the last middle's tail.
        for (int x = rect.x() + size.width(); x < right - size.width(); x += size.width())
            m_images.Draw(painter, first + 1, QPoint(x, rect.y()));
        m_images.Draw(painter, first + 2, QPoint(right - size.width(), rect.y()));
    } else {
        const int bottom = rect.y() + rect.height();
        m_images.Draw(painter, first, rect.topLeft());
        for (int y = rect.y() + size.height(); y < bottom - size.height(); y += size.height())
            m_images.Draw(painter, first + 1, QPoint(rect.x(), y));
        m_images.Draw(painter, first + 2, QPoint(rect.x(), bottom - size.height()));
    }
}

// All three colours start as the palette's button text colour, so hover and disable change nothing
// until a caller sets them.
CTextColors::CTextColors()
    : m_normal(QApplication::palette().color(QPalette::ButtonText)), m_hovered(m_normal), m_disabled(m_normal)
{
}

QColor CTextColors::For(int state) const
{
    // The pressed and normal states both use m_normal.
    if (state == BAR_STATE_DISABLED)
        return m_disabled;
    return state == BAR_STATE_HOVERED ? m_hovered : m_normal;
}

void CBarStripItem::SetBackStrip(const CImageStrip& strip, int mode, bool redraw)
{
    m_back.m_images = strip;
    m_back.m_nMode = mode;
    if (redraw)
        Redraw();
}

void CBarStripItem::DrawBack(QPainter& painter, const QRect& rect, int state) const
{
    m_back.Draw(painter, rect, state);
}

void CBarButton::SetForeImages(const CImageStrip& strip, bool redraw)
{
    m_fore = strip;
    if (redraw)
        Redraw();
}

void CBarButton::DrawFore(QPainter& painter, const QRect& rect, int state) const
{
    if (m_fore.IsEmpty())
        return;
    // The image is centred in the rect: a 16-wide image in a 40-wide rect starts 12 pixels in.
    QPoint at(rect.x() + (rect.width() - m_fore.m_size.width()) / 2,
              rect.y() + (rect.height() - m_fore.m_size.height()) / 2);
    if (state == BAR_STATE_PRESSED)
        at += QPoint(1, 1);
    // The state picks the image; a strip with fewer images than the state index draws nothing,
    // because CImageStrip::Draw skips indexes out of range.
    m_fore.Draw(painter, state, at);
}

void CBarTextButton::SetIcons(const CImageStrip& strip, bool redraw)
{
    m_icons = strip;
    if (redraw)
        Redraw();
}

void CBarTextButton::SetText(const QString& text, bool redraw)
{
    m_strText = text;
    if (redraw)
        Redraw();
}

void CBarTextButton::DrawFore(QPainter& painter, const QRect& rect, int state) const
{
    // 4 pixels of padding on each side. The icon is vertically centred at the left, and the text
    // then starts 4 pixels after it. The pressed state nudges both by one pixel down and right.
    QRect inner = rect.adjusted(4, 0, -4, 0);
    const QPoint shift = state == BAR_STATE_PRESSED ? QPoint(1, 1) : QPoint();
    if (!m_icons.IsEmpty()) {
        m_icons.Draw(painter, state,
                     QPoint(inner.x(), inner.y() + (inner.height() - m_icons.m_size.height()) / 2) + shift);
        inner.setLeft(inner.x() + m_icons.m_size.width() + 4);
    }
    // The text box is raised one pixel, and the text is elided with an ellipsis to its width.
    QRect text = inner.adjusted(0, -1, 0, -1).translated(shift);
    // Without SetFont the painter's current font is used.
    if (m_bFont)
        painter.setFont(m_font);
    painter.setPen(m_colors.For(state));
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(m_strText, Qt::ElideRight, text.width()));
}

void CBarText::SetText(const QString& text, bool redraw)
{
    m_strText = text;
    if (redraw)
        Redraw();
}

void CBarText::DrawFore(QPainter& painter, const QRect& rect, int state) const
{
    // An empty text draws nothing, so only the back strip shows.
    if (m_strText.isEmpty())
        return;
    const QRect text = rect.adjusted(2, 0, -2, -1);
    if (m_bFont)
        painter.setFont(m_font);
    painter.setPen(TextColor(state));
    // Horizontal placement comes from m_alignment, while vertical centring and a single line are
    // always forced.
    painter.drawText(text, m_alignment | Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(m_strText, Qt::ElideRight, text.width()));
}

int CBarSlider::State() const
{
    if (IsDisabled())
        return BAR_STATE_DISABLED;
    // Capture counts as pressed, so a dragged thumb keeps its pressed look even when the pointer
    // leaves the item.
    if (Pressed() == this || Captured() == this)
        return BAR_STATE_PRESSED;
    return Hovered() == this ? BAR_STATE_HOVERED : BAR_STATE_NORMAL;
}

// Only the upper bound changes, and the position is lowered to it when above; the redraw is
// unconditional.
void CBarSlider::SetRange(int maximum)
{
    m_nMax = maximum;
    if (m_nPos > m_nMax)
        m_nPos = m_nMax;
    Redraw();
}

void CBarSlider::SetPos(int position, bool redraw)
{
    // Clamped into [m_nMin, m_nMax]: with 0..100, 150 becomes 100.
    position = std::max(m_nMin, std::min(position, m_nMax));
    if (position == m_nPos)
        return;
    m_nPos = position;
    if (redraw)
        Redraw();
}

void CBarSlider::SetTrackImages(const CImageStrip& strip)
{
    m_track = strip;
    Redraw();
}

QRect CBarSlider::TrackRect() const
{
    // The track is inset by w/2 on the left and by w - w/2 on the right, so a thumb image centred
    // on either end stays inside m_rect. For rect x 10, width 100 and w 9, the track runs from 14
    // to 105, and thumbs span 10..19 and 101..110.
    const int w = m_track.m_size.width(), h = m_track.m_size.height();
    const int left = m_rect.x() + w / 2;
    const int right = m_rect.x() + m_rect.width() - w + w / 2;
    const int top = m_rect.y() + (m_rect.height() - h) / 2;
    return QRect(left, top, right - left, h);
}

int CBarSlider::ThumbX() const
{
    const QRect track = TrackRect();
    // Both ends are pinned exactly so rounding cannot move the thumb off them.
    if (m_nMax <= m_nMin || m_nPos <= m_nMin)
        return track.x();
    if (m_nPos == m_nMax)
        return track.x() + track.width();
    // Linear between the ends: track x 14, width 91, range 0..10 and pos 5 give a unit of 9.1, an
    // offset of 45.5 truncated to 45, and x 59.
    const double unit = static_cast<double>(track.width()) / (m_nMax - m_nMin);
    return track.x() + static_cast<int>(unit * (m_nPos - m_nMin));
}

QRect CBarSlider::ThumbRect() const
{
    const QRect track = TrackRect();
    const int w = m_track.m_size.width();
    return QRect(ThumbX() - w / 2, track.y(), w, track.height());
}

int CBarSlider::PosFromPoint(QPoint point, bool clicked) const
{
    // Returns -1 for an inverted range or an empty track, and 0 when the range holds one value.
    if (m_nMax < m_nMin)
        return -1;
    if (m_nMax == m_nMin)
        return 0;
    const QRect track = TrackRect();
    if (track.width() <= 0)
        return -1;
    // With `clicked`, a point outside the item gives -1, and a point beyond either track end gives
    // that end's limit.
    if (clicked && !m_rect.contains(point))
        return -1;
    const int right = track.x() + track.width();
    if (clicked && point.x() > right)
        return m_nMax;
    if (clicked && point.x() < track.x())
        return m_nMin;
    // The point is held to the track, and half a unit is added so the result rounds to the nearest
    // position. With track x 14, width 91 and range 0..10, x 60 gives 50 / 9.1, truncated to 5,
    // and x 65 gives 55 / 9.1, truncated to 6.
    const int x = std::max(track.x(), std::min(point.x(), right));
    const double unit = static_cast<double>(track.width()) / (m_nMax - m_nMin);
    return m_nMin + static_cast<int>((x - track.x() + static_cast<int>(unit / 2)) / unit);
}

void CBarSlider::MoveTo(int position)
{
    // Callers pass only positions differing from m_nPos; the owner is told the stored, clamped
    // value.
    SetPos(position, true);
    if (m_pOwner)
        m_pOwner->OnSliderChanged(this, m_nPos);
}

void CBarSlider::Release()
{
    if (Captured() == this)
        SetCaptured(nullptr);
    if (Pressed() == this)
        SetPressed(nullptr);
    // Always redrawn so the hovered or pressed thumb image goes away.
    Redraw();
}

bool CBarSlider::OnMouse(BAR_MOUSE message, QPoint point)
{
    // With no range, presses, moves and releases are swallowed and any capture or press is
    // dropped, so the slider cannot be dragged.
    if (m_nMax <= m_nMin &&
        (message == BAR_LBUTTON_DOWN || message == BAR_MOUSE_MOVE || message == BAR_LBUTTON_UP)) {
        Release();
        return true;
    }
    switch (message) {
    case BAR_LBUTTON_DOWN:
        // A press on the thumb only captures it without moving. A press elsewhere jumps to the
        // clicked position, and the event goes unhandled when that gives nothing or the current
        // position.
        if (ThumbRect().contains(point) && m_rect.contains(point)) {
            SetCaptured(this);
        } else {
            const int position = PosFromPoint(point, true);
            if (position == -1 || position == m_nPos)
                return false;
            MoveTo(position);
        }
        SetPressed(this);
        return true;
    case BAR_MOUSE_MOVE:
        // While captured, the thumb follows x held to the track, even outside the item; otherwise
        // the slider hovers like a button.
        if (Captured() == this) {
            const int position = PosFromPoint(point, false);
            if (position != -1 && position != m_nPos)
                MoveTo(position);
            return true;
        }
        return OnButtonMouse(message, point);
    case BAR_LBUTTON_UP:
        Release();
        return true;
    case BAR_CANCEL_MODE:
        if (Hovered() == this)
            SetHovered(nullptr);
        Release();
        return true;
    case BAR_MOUSE_LEAVE:
        // Swallowed here; CBarItemList::OnMouse clears the hovered item itself for this message.
        return true;
    default:
        return false;
    }
}

void CBarSlider::DrawBack(QPainter& painter, const QRect&, int state) const
{
    if (m_track.IsEmpty())
        return;
    const QRect track = TrackRect();
    const int right = track.x() + track.width();
    m_track.TileX(painter, 0, track.x(), right, track.y());
    const int thumbX = ThumbX();
    // The filled track covers the start up to the thumb; the thumb image is drawn only when
    // hovered or pressed, and only when the range is not empty.
    if (m_nPos > m_nMin)
        m_track.TileX(painter, 1, track.x(), thumbX, track.y());
    if (!m_caps.IsEmpty()) {
        const int y = track.y() + (track.height() - m_caps.m_size.height()) / 2;
        m_caps.Draw(painter, 0, QPoint(track.x(), y));
        m_caps.Draw(painter, 1, QPoint(right - m_caps.m_size.width(), y));
    }
    if (m_nMax > m_nMin && (state == BAR_STATE_PRESSED || state == BAR_STATE_HOVERED))
        m_track.Draw(painter, state == BAR_STATE_PRESSED ? 3 : 2,
                     QPoint(thumbX - m_track.m_size.width() / 2, track.y()));
}

// In list order, so a later item paints over an earlier one where they overlap.
void CBarItemList::Draw(QPainter& painter) const
{
    for (const auto& item : m_items)
        item->Draw(painter);
}

bool CBarItemList::OnMouse(BAR_MOUSE message, QPoint point)
{
    if (message == BAR_MOUSE_MOVE) {
        // Button releases and leave clear the hover for all items before dispatch; the next move
        // over an item sets it again.
        m_bTrackingLeave = true;
    } else if (message == BAR_LBUTTON_UP || message == BAR_RBUTTON_UP || message == BAR_MBUTTON_UP ||
               message == BAR_MOUSE_LEAVE) {
        m_bTrackingLeave = false;
        CBarItem::SetHovered(nullptr);
    }
    bool handled = false;
    for (const auto& item : m_items)
        if (!item->IsHidden() && !item->IsDisabled())
            handled = item->OnMouse(message, point) || handled;
    return handled;
}

// The first item in list order containing the point wins, including hidden and disabled items.
int CBarItemList::HitTest(QPoint point) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_items[i]->HitTest(point))
            return i;
    return -1;
}

// Gives -1 for null or for an item of another list, since the shared hovered and pressed slots can
// hold any owner's item.
int CBarItemList::IndexOf(const CBarItem* item) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_items[i].get() == item)
            return i;
    return -1;
}

}  // namespace vorlix
