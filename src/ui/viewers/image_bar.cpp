/*
 * Provides the image viewer's bar: the common view buttons plus four zoom buttons. It also paints
 * the current zoom percentage to the right of the buttons, except in fit-to-window mode.
 */
#include "ui/viewers/image_bar.h"

#include <QPainter>

#include "ui/framework/command_ids.h"

namespace vorlix {

namespace {

const std::vector<VIEW_BUTTON> kButtons = {
    VIEW_GO_BACK,
    VIEW_DIVIDER,
    VIEW_SAVE,
    VIEW_PREVIOUS,
    VIEW_NEXT,
    VIEW_DIVIDER,
    {ID_ZOOM_IN, "view_zoom_in", "Zoom In", "Zoom in (+)"},
    {ID_ZOOM_OUT, "view_zoom_out", "Zoom Out", "Zoom out (-)"},
    {ID_ZOOM_100, "view_original_size", "Original Size", "Original size (O)"},
    {ID_ZOOM_FIT, "view_fit_window", "Fit Window", "Zoom to fit window (W)"},
    VIEW_FULL_SCREEN,
    VIEW_DIVIDER,
};

}  // namespace

CImageBar::CImageBar(QWidget* parent, CCommandRouter* router) : CViewBar(parent, router, kButtons) {}

void CImageBar::SetZoom(int percent)
{
    m_nZoom = percent;
    // An explicit percentage ends fit mode, so the number becomes visible again.
    m_bFit = false;
    update();
}

void CImageBar::SetFit(bool fit)
{
    // Leaves m_nZoom untouched, so turning fit off shows the last percentage again.
    m_bFit = fit;
    update();
}

void CImageBar::PaintExtra(QPainter& painter)
{
    if (m_bFit)
        return;
    // The text starts 4 pixels right of the buttons. For example, m_nZoom 150 shows "150 %".
    const QRect area(ToolBarRight() + 4, 1, TextOffset() + 200, height() - 1);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QStringLiteral("%1 %").arg(m_nZoom));
}

}  // namespace vorlix
