/*
 * Builds the viewers' bottom bar and the command aliases its buttons use. Each button is a
 * MakeCommandAlias action, so it runs its command through the router and mirrors the shared
 * action's enabled and check states. paintEvent tiles the bar strip, lets a subclass draw through
 * PaintExtra, then draws the information line right-aligned between the toolbar and the right
 * margin.
 */
#include "ui/viewers/view_bar.h"

#include <QAction>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

#include "ui/common/app_resources.h"
#include "ui/framework/command_router.h"

namespace vorlix {

namespace {

constexpr int kToolBarLeft = 4;
constexpr int kTextRightMargin = 8;

}  // namespace

QAction* MakeCommandAlias(QObject* owner, CCommandRouter* router, int id, const QString& text)
{
    QAction* shared = router->Action(id);
    // The alias belongs to owner. Only the status tip is copied from the shared action; the text
    // stays the caller's.
    auto* action = new QAction(text, owner);
    action->setStatusTip(shared->statusTip());
    auto follow = [shared, action] {
        action->setEnabled(shared->isEnabled());
        action->setCheckable(shared->isCheckable());
        action->setChecked(shared->isChecked());
    };
    follow();
    // With action as the context, the connection ends when the alias is deleted.
    QObject::connect(shared, &QAction::changed, action, follow);
    QObject::connect(action, &QAction::triggered, router, [router, id] {
        router->Execute(id);
        // Updating everything after the command keeps all aliases and shared actions showing fresh
        // states.
        router->UpdateAll();
    });
    return action;
}

CViewBar::CViewBar(QWidget* parent, CCommandRouter* router, const std::vector<VIEW_BUTTON>& buttons)
    : QWidget(parent)
{
    m_pToolBar = new QToolBar(this);
    m_pToolBar->setFont(AppResources().m_fontRegular);
    m_pToolBar->setIconSize(QSize(20, 20));
    m_pToolBar->setStyleSheet(QStringLiteral("QToolBar { background: transparent; border: none; }"));
    for (const VIEW_BUTTON& button : buttons) {
        if (button.m_nID == 0) {
            m_pToolBar->addSeparator();
            continue;
        }
        QAction* action = MakeCommandAlias(m_pToolBar, router, button.m_nID, QString::fromUtf8(button.m_pszText));
        // The image name becomes a Qt resource path under :/ui/ with a .png suffix.
        action->setIcon(QIcon(QStringLiteral(":/ui/%1.png").arg(QLatin1String(button.m_pszImage))));
        action->setToolTip(QString::fromUtf8(button.m_pszTip));
        m_pToolBar->addAction(action);
        if (auto* tool = qobject_cast<QToolButton*>(m_pToolBar->widgetForAction(action)))
            tool->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
}

void CViewBar::SetText(const QString& text)
{
    m_strText = text;
    update();
}

int CViewBar::ToolBarRight() const
{
    // QRect::right is left + width - 1, so adding 1 gives the first free column.
    return m_pToolBar->geometry().right() + 1;
}

void CViewBar::resizeEvent(QResizeEvent*)
{
    if (width() <= 0 || height() <= 0)
        return;
    const QSize size = m_pToolBar->sizeHint();
    // Vertically centred, one pixel lower: a 26-pixel hint in a 32-pixel bar goes at y = 4.
    m_pToolBar->setGeometry(kToolBarLeft, (height() - size.height()) / 2 + 1, size.width(), size.height());
}

void CViewBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPixmap& strip = AppResources().m_stripBar;
    for (int x = 0; x < width(); x += 8)
        painter.drawPixmap(x, 0, strip, 0, 0, 8, height());
    painter.setFont(AppResources().m_fontRegular);
    // Extra drawing comes before the text, in the space the subclass keeps free through
    // TextOffset.
    PaintExtra(painter);
    if (m_strText.isEmpty())
        return;
    const QRect area(QPoint(ToolBarRight() + TextOffset(), 1), QPoint(width() - kTextRightMargin - 1, height() - 1));
    // When the toolbar leaves no room, nothing is drawn; otherwise a long line is cut at the right
    // with an ellipsis.
    if (area.width() <= 0)
        return;
    const QString shown = painter.fontMetrics().elidedText(m_strText, Qt::ElideRight, area.width());
    painter.drawText(area, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

}  // namespace vorlix
