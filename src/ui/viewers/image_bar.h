// The image viewer's bar: its toolbar, the zoom percentage (hidden in fit
// mode) and the information line.
#pragma once

#include "ui/viewers/view_bar.h"

namespace vorlix {

class CImageBar : public CViewBar {
    Q_OBJECT
public:
    CImageBar(QWidget* parent, CCommandRouter* router);

    void SetZoom(int percent);
    // While set, no percentage is shown.
    void SetFit(bool fit);
    int Zoom() const { return m_nZoom; }
    bool IsFit() const { return m_bFit; }

protected:
    int TextOffset() const override { return 48; }
    void PaintExtra(QPainter& painter) override;

private:
    int m_nZoom = 100;
    bool m_bFit = false;
};

}  // namespace vorlix
