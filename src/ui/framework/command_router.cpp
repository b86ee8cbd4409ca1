/*
 * Creates one QAction per command id on demand, owned by the router. Each action's enabled and
 * checked state follows whatever the current route answers, refreshed every IDLE_UPDATE_MS by the
 * timer and again just before any menu built here shows.
 */
#include "ui/framework/command_router.h"

#include <QAction>
#include <QMenu>

#include "ui/framework/command_table.h"

namespace vorlix {

namespace {
// How often the states are refreshed while the program is idle.
constexpr int IDLE_UPDATE_MS = 100;
}  // namespace

CCommandRouter::CCommandRouter(QObject* parent) : QObject(parent)
{
    m_idleTimer.setInterval(IDLE_UPDATE_MS);
    connect(&m_idleTimer, &QTimer::timeout, this, &CCommandRouter::UpdateAll);
    m_idleTimer.start();
}

QAction* CCommandRouter::Action(int id)
{
    auto found = m_actions.find(id);
    if (found != m_actions.end())
        return found->second;
    auto* action = new QAction(this);
    if (const COMMAND_TEXT* text = FindCommandText(id)) {
        action->setText(QString::fromUtf8(text->m_pszText));
        // The prompt splits at the newline: part one becomes the status tip, part two the tool
        // tip. Without a second part the tool tip is the menu text, and an empty prompt gives an
        // empty status tip.
        const QStringList prompt = QString::fromUtf8(text->m_pszPrompt).split(QLatin1Char('\n'));
        action->setStatusTip(prompt.value(0));
        action->setToolTip(prompt.size() > 1 ? prompt.value(1) : action->text());
        if (*text->m_pszShortcut)
            action->setShortcut(QKeySequence(QString::fromUtf8(text->m_pszShortcut)));
        action->setCheckable(text->m_bCheckable);
    }
    // Stays disabled until the first Update, which comes at the latest on the next idle tick.
    action->setEnabled(false);
    connect(action, &QAction::triggered, this, [this, id, action]() {
        // A checkable action flips itself; the handler decides the real state.
        Execute(id);
        Update(id, action);
    });
    m_actions.emplace(id, action);
    return action;
}

QMenu* CCommandRouter::MakeMenu(const std::vector<int>& ids, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    for (int id : ids) {
        if (id == 0)
            menu->addSeparator();
        else
            menu->addAction(Action(id));
    }
    connect(menu, &QMenu::aboutToShow, this, &CCommandRouter::UpdateAll);
    return menu;
}

CCmdUI CCommandRouter::Query(int id) const
{
    CCmdUI cmdUI;
    cmdUI.m_nID = id;
    // Targets are asked in route order, skipping null ones, and the first that claims the command
    // fixes the state. With no route or no claimant the command stays disabled and unchecked.
    if (m_route)
        for (ICommandTarget* target : m_route())
            if (target && target->OnUpdateCommand(cmdUI))
                return cmdUI;
    return cmdUI;
}

bool CCommandRouter::Execute(int id)
{
    // The route is called again after Query. A target that does not claim the command in OnCommand
    // lets the next target on the route try.
    if (!Query(id).m_bEnabled || !m_route)
        return false;
    for (ICommandTarget* target : m_route())
        if (target && target->OnCommand(id))
            return true;
    return false;
}

void CCommandRouter::UpdateAll()
{
    for (const auto& [id, action] : m_actions)
        Update(id, action);
}

void CCommandRouter::Update(int id, QAction* action)
{
    const CCmdUI cmdUI = Query(id);
    action->setEnabled(cmdUI.m_bEnabled);
    if (action->isCheckable())
        action->setChecked(cmdUI.m_bChecked);
}

}  // namespace vorlix
