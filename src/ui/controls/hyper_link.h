// A link-like button: its text in one colour and font, another under the
// mouse; a click opens its URL, or reaches the owner when it has none.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>

namespace vorlix {

class CHyperLink : public QAbstractButton {
    Q_OBJECT
public:
    explicit CHyperLink(QWidget* parent = nullptr);

    void SetURL(const QString& url, const QString& text = QString());
    QString URL() const { return m_strURL; }
    // Width of the text plus 2 pixels; left, top and height kept.
    void SizeToText();

    void SetHoverFont(const QFont& font) { m_fontHover = font; m_bHoverFont = true; }
    void SetColors(const QColor& normal, const QColor& hover) { m_colorNormal = normal; m_colorHover = hover; }
    void SetBackground(const QColor& colour, bool transparent) { m_colorBackground = colour; m_bTransparent = transparent; }
    void SetAlignment(Qt::Alignment alignment) { m_alignment = alignment; }
    bool IsHovering() const { return m_bHover; }
    // The colour and font the text is drawn with now.
    QColor TextColor() const { return m_bHover ? m_colorHover : m_colorNormal; }
    QFont TextFont() const { return m_bHover && m_bHoverFont ? m_fontHover : font(); }

signals:
    // A click on a link without a URL.
    void linkClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void OnClicked();

    QFont m_fontHover;
    bool m_bHoverFont = false;
    QColor m_colorNormal{0, 0, 255};
    QColor m_colorHover{255, 0, 0};
    QColor m_colorBackground;
    QString m_strURL;
    bool m_bHover = false;
    bool m_bTransparent = true;
    Qt::Alignment m_alignment = Qt::AlignHCenter;
};

}  // namespace vorlix
