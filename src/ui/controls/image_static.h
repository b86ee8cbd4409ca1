// Shows one image of a list (busy animations), centred, or nothing.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>
#include <vector>

namespace vorlix {

class CImageStatic : public QWidget {
    Q_OBJECT
public:
    explicit CImageStatic(QWidget* parent = nullptr);

    void SetImageList(std::vector<QPixmap> images, int index);
    // -1 shows nothing; an index past the list shows nothing either.
    void SetImage(int index);
    int Image() const { return m_nImage; }
    void SetBkColor(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<QPixmap> m_images;
    int m_nImage = -1;
    QSize m_sizeImage{16, 16};
    QColor m_colorBackground;  // invalid = none
};

}  // namespace vorlix
