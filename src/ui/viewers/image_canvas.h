// The image viewer's canvas: the picture at a zoom percentage (with scroll
// bars) or fitted to the window (centred, no scroll bars), on a white, black
// or hatched background.
#pragma once

#include <QBrush>
#include <QImage>

#include "ui/viewers/scroll_canvas.h"

namespace vorlix {

enum : int { BACKGROUND_WHITE = 0, BACKGROUND_BLACK = 1, BACKGROUND_HATCH = 2 };

class CImageCanvas : public CScrollCanvas {
    Q_OBJECT
public:
    explicit CImageCanvas(QWidget* parent = nullptr);

    // Shows a picture at the current zoom or fit; a null image unloads.
    void SetImage(const QImage& image);
    // Replaces the picture by another of the same size (an animation's next frame).
    void SetFrame(const QImage& frame);
    void Unload() { SetImage(QImage()); }
    // Drawn centred while no picture is shown (why it cannot be).
    void SetMessage(const QString& message);
    QString Message() const { return m_strMessage; }
    bool IsLoaded() const { return !m_image.isNull(); }

    // False when refused: a percentage of 0 or less, or shrinking a picture
    // already shown at 8 pixels or less. Leaves fit mode either way.
    bool SetZoom(int percent);
    void SetFit(bool fit);
    int Zoom() const { return m_nZoom; }
    bool IsFit() const { return m_bFit; }
    QSize DisplayedSize() const { return {m_nDisplayedWidth, m_nDisplayedHeight}; }
    // Where the picture's top-left corner is drawn in the window.
    QPoint ImageOrigin() const;

    void SetBackground(int mode);
    int Background() const { return m_nBackground; }

protected:
    void OnClientResized() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ApplyZoom();
    void ApplyFit();

    QImage m_image;
    QString m_strMessage;
    int m_nBackground = BACKGROUND_WHITE;
    int m_nZoom = 100;
    bool m_bFit = false;
    int m_nDisplayedWidth = 0;
    int m_nDisplayedHeight = 0;
    QBrush m_brushHatch{QColor(192, 192, 192), Qt::DiagCrossPattern};
};

}  // namespace vorlix
