/*
 * Builds the browser's top bar from two tool bars. The command buttons on the left take their
 * actions from the command router and get an icon from their picture name. The Options and Help
 * menu buttons on the right get menus that the router builds from fixed lists of command ids.
 * resizeEvent places the menus against the right edge and gives the commands the room to their
 * left, and paintEvent tiles the bar's background strip.
 */
#include "ui/browser/find_bar.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

#include "ui/common/app_resources.h"
#include "ui/framework/command_ids.h"
#include "ui/framework/command_router.h"

namespace vorlix {

namespace {

struct TOOL_BUTTON {
    int m_nID;
    const char* m_pszImage;
    // When true, the button shows its text beside the icon; otherwise it shows the icon only, as
    // the divider does.
    bool m_bText;
};

const TOOL_BUTTON kCommandButtons[] = {
    {ID_RESCAN, "rescan", true}, {ID_STOP, "stop", true}, {ID_DIVIDER, "divider", false},
    {ID_PLAY, "play", true},     {ID_SAVE, "save", true},
};

// Entries are command ids in menu order, passed unchanged to the router's MakeMenu.
const std::vector<int> kOptionsMenu = {ID_GRID_VIEW, ID_LIST_VIEW, 0, ID_LARGE_THUMBNAILS, ID_MEDIUM_THUMBNAILS,
                                       ID_SMALL_THUMBNAILS, 0, ID_SHOW_TITLE, ID_SHOW_RESOLUTION,
                                       ID_SHOW_DURATION, ID_SHOW_QUALITY, 0, ID_VIEW_STATUS_BAR, 0, ID_SETTINGS};
const std::vector<int> kHelpMenu = {ID_CHECK_UPDATES, 0, ID_EMAIL_US, ID_WEB_SITE, 0, ID_APP_ABOUT};

// The space between the tool bars and the bar's edges, and between the two tool bars.
constexpr int MARGIN = 8;

QToolBar* MakeToolBar(QWidget* parent)
{
    auto* bar = new QToolBar(parent);
    bar->setFont(AppResources().m_fontRegular);
    bar->setIconSize(QSize(24, 24));
    bar->setStyleSheet(QStringLiteral("QToolBar { background: transparent; border: none; }"));
    return bar;
}

}  // namespace

CFindBar::CFindBar(QWidget* parent, CCommandRouter* router) : QWidget(parent)
{
    m_pMenus = MakeToolBar(this);
    m_pCommands = MakeToolBar(this);
    for (const TOOL_BUTTON& button : kCommandButtons) {
        QAction* action = router->Action(button.m_nID);
        action->setIcon(QIcon(QStringLiteral(":/ui/tool_%1.png").arg(QLatin1String(button.m_pszImage))));
        m_pCommands->addAction(action);
        // Without a tool button for the action, the button style is left at its default.
        if (auto* tool = qobject_cast<QToolButton*>(m_pCommands->widgetForAction(action)))
            tool->setToolButtonStyle(button.m_bText ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    }
    const std::pair<int, const std::vector<int>*> menus[] = {{ID_OPTIONS_MENU, &kOptionsMenu},
                                                            {ID_HELP_MENU, &kHelpMenu}};
    for (const auto& [id, entries] : menus) {
        QAction* action = router->Action(id);
        QMenu* menu = router->MakeMenu(*entries, parent);
        action->setMenu(menu);
        m_pMenus->addAction(action);
        if (auto* tool = qobject_cast<QToolButton*>(m_pMenus->widgetForAction(action))) {
            // InstantPopup opens the menu on a press of the button itself, with no separate arrow
            // to click.
            tool->setPopupMode(QToolButton::InstantPopup);
            tool->setToolButtonStyle(Qt::ToolButtonTextOnly);
            // The menu took the mouse: the button never heard it leave.
            connect(menu, &QMenu::aboutToHide, tool, [tool]() {
                // Hover is cleared only if the cursor really is outside the button; if it is still
                // over the button, the hover look stays.
                if (!tool->rect().contains(tool->mapFromGlobal(QCursor::pos()))) {
                    tool->setAttribute(Qt::WA_UnderMouse, false);
                    tool->update();
                }
            });
        }
    }
}

void CFindBar::resizeEvent(QResizeEvent*)
{
    if (width() <= 0 || height() <= 0)
        return;
    const QSize menus = m_pMenus->sizeHint();
    // The menus sit against the right margin, centred vertically.
    m_pMenus->setGeometry(width() - MARGIN - menus.width(), (height() - menus.height()) / 2, menus.width(),
                          menus.height());
    const int commandsHeight = m_pCommands->sizeHint().height();
    // The commands get the width from the left margin to 8 px short of the menus, never less than
    // 0. The 2 px taken from the height lifts them slightly: a height of 48 and a hint of 34 give
    // y 6 instead of 7.
    m_pCommands->setGeometry(MARGIN, (height() - commandsHeight - 2) / 2,
                             std::max(0, m_pMenus->x() - MARGIN - MARGIN), commandsHeight);
}

void CFindBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPixmap& strip = AppResources().m_stripBar;
    // Assumes a 64-pixel-high strip. A shorter bar draws the strip's bottom part: a height of 48
    // draws strip rows 16 to 63.
    const int top = std::max(0, 64 - height());
    // The strip is tiled across the width in 8-pixel columns.
    for (int x = 0; x < width(); x += 8)
        painter.drawPixmap(x, 0, strip, 0, top, 8, 64 - top);
}

}  // namespace vorlix
