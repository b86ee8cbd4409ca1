// The flat header of the file list's report view, drawn from a strip of
// 4x24 cells (background, separator) or plain lines without one.
#pragma once

#include <QHeaderView>
#include <QPixmap>

namespace vorlix {

class CListHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit CListHeader(QWidget* parent = nullptr);

    // Pixels; -1 keeps the style's own height.
    void SetHeight(int height) { m_nHeight = height; updateGeometry(); }
    void SetStrip(const QPixmap& strip) { m_strip = strip; viewport()->update(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    QPixmap m_strip;
    int m_nHeight = -1;
};

}  // namespace vorlix
