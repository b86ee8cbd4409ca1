/*
 * Builds a hyperlink with the shared hover font, the hand cursor and the parent's button colour as
 * background, then fixes its size to its text.
 */
#include "app/dialog_link.h"

#include <QWidget>

#include "ui/common/app_resources.h"
#include "ui/controls/hyper_link.h"

namespace vorlix {

CHyperLink* MakeDialogLink(QWidget* parent, const QString& text, const QString& url, const QFont& font)
{
    auto* link = new CHyperLink(parent);
    link->setFont(font);
    link->SetHoverFont(AppResources().m_fontUnderline);
    link->setCursor(AppResources().m_cursorHand);
    link->SetBackground(parent->palette().color(QPalette::Button), true);
    link->SetAlignment(Qt::AlignLeft);
    link->SetURL(url, text);
    // The height is the font's line height plus 4. The width is pinned after SizeToText so that
    // layouts cannot stretch the link.
    link->setFixedHeight(link->fontMetrics().height() + 4);
    link->SizeToText();
    link->setFixedWidth(link->width());
    return link;
}

}  // namespace vorlix
