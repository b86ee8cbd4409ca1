// Windowless items of a bar: buttons made of image strips, a text button
// with an icon, text items and sliders. Each is a rectangle in its owner
// window, drawn by the owner's paint code and fed with the owner's mouse
// events; they share one mouse-state machine (hovered, pressed, captured).
#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <memory>
#include <vector>

class QPainter;
class QWidget;

namespace vorlix {

class CBarSlider;

// The window the items live in: repaints them and receives their commands.
class CBarOwner {
public:
    virtual ~CBarOwner() = default;
    virtual QWidget* OwnerWidget() = 0;
    // A click: pressed and released on the same item.
    virtual void OnItemCommand(int command) = 0;
    // The user moved a slider to `position`.
    virtual void OnSliderChanged(CBarSlider* slider, int position) = 0;
};

// Images of one size side by side in one picture.
struct CImageStrip {
    QPixmap m_pixmap;
    QSize m_size;

    CImageStrip() = default;
    CImageStrip(QPixmap pixmap, QSize size) : m_pixmap(std::move(pixmap)), m_size(size) {}
    bool IsEmpty() const { return m_pixmap.isNull() || m_size.isEmpty(); }
    int Count() const { return IsEmpty() ? 0 : m_pixmap.width() / m_size.width(); }
    // Nothing for an index the strip does not have.
    void Draw(QPainter& painter, int index, QPoint at) const;
    // Image `index` repeated from `from` to `to` along x (last tile cut).
    void TileX(QPainter& painter, int index, int from, int to, int y) const;
};

enum BAR_MOUSE { BAR_MOUSE_MOVE, BAR_LBUTTON_DOWN, BAR_LBUTTON_UP, BAR_RBUTTON_UP, BAR_MBUTTON_UP, BAR_MOUSE_LEAVE,
                 BAR_CANCEL_MODE };

enum : uint32_t { BAR_DISABLED = 0x10, BAR_HIDDEN = 0x20 };

// Drawing states: index into the strips.
enum : int { BAR_STATE_NORMAL = 0, BAR_STATE_HOVERED = 1, BAR_STATE_PRESSED = 3, BAR_STATE_DISABLED = 4 };

class CBarItem {
public:
    CBarItem(CBarOwner* owner, const QRect& rect, int command);
    virtual ~CBarItem();
    CBarItem(const CBarItem&) = delete;
    CBarItem& operator=(const CBarItem&) = delete;

    QRect GetRect() const { return m_rect; }
    int Command() const { return m_nCommand; }
    bool IsDisabled() const { return (m_dwFlags & BAR_DISABLED) != 0; }
    bool IsHidden() const { return (m_dwFlags & BAR_HIDDEN) != 0; }
    virtual void SetRect(const QRect& rect, bool redraw);
    virtual bool HitTest(QPoint point) const { return m_rect.contains(point); }
    void ModifyFlags(uint32_t remove, uint32_t add, bool redraw);
    void SetHidden(bool hidden) { ModifyFlags(hidden ? 0u : BAR_HIDDEN, hidden ? BAR_HIDDEN : 0u, true); }
    void Enable(bool enable);
    void Redraw() const;
    // Nothing when hidden; otherwise back, then fore, in the item's state.
    void Draw(QPainter& painter) const;
    // True when the item handled the event.
    virtual bool OnMouse(BAR_MOUSE message, QPoint point) = 0;
    virtual int State() const;

    // The one hovered, pressed and captured item of the program.
    static CBarItem* Hovered();
    static CBarItem* Pressed();
    static CBarItem* Captured();
    // Redraws the item that loses the state and the one that gets it.
    static void SetHovered(CBarItem* item);
    static void SetPressed(CBarItem* item);
    static void SetCaptured(CBarItem* item);

protected:
    virtual void DrawBack(QPainter& painter, const QRect& rect, int state) const = 0;
    virtual void DrawFore(QPainter& painter, const QRect& rect, int state) const = 0;
    // Mouse handling of buttons and texts.
    bool OnButtonMouse(BAR_MOUSE message, QPoint point);

    CBarOwner* m_pOwner;
    QRect m_rect;
    int m_nCommand;
    uint32_t m_dwFlags = 0;
};

// The background of buttons and texts: one image per state (mode 0), or
// three per state, ends and a tiled middle, across (mode 1) or down (mode 2).
struct CBackStrip {
    CImageStrip m_images;
    int m_nMode = 0;
    void Draw(QPainter& painter, const QRect& rect, int state) const;
};

// The text colours of an item: normal, hovered, disabled.
struct CTextColors {
    QColor m_normal, m_hovered, m_disabled;
    CTextColors();
    QColor For(int state) const;
};

// An item drawn on a back strip, clicked like a button.
class CBarStripItem : public CBarItem {
public:
    using CBarItem::CBarItem;
    bool OnMouse(BAR_MOUSE message, QPoint point) override { return OnButtonMouse(message, point); }
    void SetBackStrip(const CImageStrip& strip, int mode, bool redraw);

protected:
    void DrawBack(QPainter& painter, const QRect& rect, int state) const override;

    CBackStrip m_back;
};

class CBarButton : public CBarStripItem {
public:
    using CBarStripItem::CBarStripItem;
    // One image per state, drawn centred.
    void SetForeImages(const CImageStrip& strip, bool redraw);

protected:
    void DrawFore(QPainter& painter, const QRect& rect, int state) const override;

    CImageStrip m_fore;
};

class CBarTextButton : public CBarButton {
public:
    using CBarButton::CBarButton;
    void SetIcons(const CImageStrip& strip, bool redraw);
    void SetText(const QString& text, bool redraw);
    void SetFont(const QFont& font) { m_font = font; m_bFont = true; }
    CTextColors m_colors;

protected:
    void DrawFore(QPainter& painter, const QRect& rect, int state) const override;

    CImageStrip m_icons;
    QString m_strText;
    QFont m_font;
    bool m_bFont = false;
};

class CBarText : public CBarStripItem {
public:
    using CBarStripItem::CBarStripItem;
    void SetText(const QString& text, bool redraw);
    QString Text() const { return m_strText; }
    void SetFont(const QFont& font) { m_font = font; m_bFont = true; }
    void SetAlignment(Qt::Alignment alignment) { m_alignment = alignment; }
    CTextColors m_colors;

protected:
    void DrawFore(QPainter& painter, const QRect& rect, int state) const override;
    // The colour of the text in a state; a derived item may dim it further.
    virtual QColor TextColor(int state) const { return m_colors.For(state); }

    QString m_strText;
    QFont m_font;
    bool m_bFont = false;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};

class CBarSlider : public CBarItem {
public:
    using CBarItem::CBarItem;
    bool OnMouse(BAR_MOUSE message, QPoint point) override;
    int State() const override;

    int Min() const { return m_nMin; }
    int Max() const { return m_nMax; }
    int Pos() const { return m_nPos; }
    // The position is lowered to a new maximum below it.
    void SetRange(int maximum);
    // Clamped to the range; nothing happens when it does not change.
    void SetPos(int position, bool redraw);
    // Image 0 empty track, 1 filled track, 2 thumb hovered, 3 thumb pressed.
    void SetTrackImages(const CImageStrip& strip);
    void SetCapImages(const CImageStrip& strip) { m_caps = strip; }

    // Geometry, in the owner's coordinates.
    QRect TrackRect() const;
    int ThumbX() const;
    QRect ThumbRect() const;
    // The position under x: -1 for none; `clicked` counts only points
    // inside the item, otherwise x is held to the track.
    int PosFromPoint(QPoint point, bool clicked) const;

protected:
    void DrawBack(QPainter& painter, const QRect& rect, int state) const override;
    void DrawFore(QPainter&, const QRect&, int) const override {}

private:
    // The position changed by the user: set, redrawn and told to the owner.
    void MoveTo(int position);
    void Release();

    int m_nMin = 0, m_nMax = 0, m_nPos = 0;
    CImageStrip m_track;
    CImageStrip m_caps;
};

// The owner's items in order: drawing and the mouse.
class CBarItemList {
public:
    void Add(std::unique_ptr<CBarItem> item) { m_items.push_back(std::move(item)); }
    CBarItem* At(int index) const { return index >= 0 && index < Count() ? m_items[index].get() : nullptr; }
    int Count() const { return static_cast<int>(m_items.size()); }
    void Draw(QPainter& painter) const;
    // True when an item handled the event.
    bool OnMouse(BAR_MOUSE message, QPoint point);
    int HitTest(QPoint point) const;
    int HoveredIndex() const { return IndexOf(CBarItem::Hovered()); }
    int PressedIndex() const { return IndexOf(CBarItem::Pressed()); }
    void SetHoveredIndex(int index) { CBarItem::SetHovered(At(index)); }
    void SetPressedIndex(int index) { CBarItem::SetPressed(At(index)); }
    bool IsTrackingLeave() const { return m_bTrackingLeave; }

private:
    int IndexOf(const CBarItem* item) const;

    std::vector<std::unique_ptr<CBarItem>> m_items;
    bool m_bTrackingLeave = false;
};

}  // namespace vorlix
