// Commands as QActions with one state everywhere. A triggered command goes to
// the first object on the route that handles it (active view, frame, main
// frame, application); the same route decides its enable and check state,
// refreshed at idle and before a menu opens. A command nobody handles is off.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <map>
#include <vector>

class QAction;
class QMenu;

namespace vorlix {

struct CCmdUI {
    int m_nID = 0;
    bool m_bEnabled = false;
    bool m_bChecked = false;
    void Enable(bool enabled = true) { m_bEnabled = enabled; }
    void SetCheck(bool checked) { m_bChecked = checked; }
};

class ICommandTarget {
public:
    virtual ~ICommandTarget() = default;
    // True when this object handles the command (it has then run it).
    virtual bool OnCommand(int id) = 0;
    // True when this object handles the command; it then sets the state.
    virtual bool OnUpdateCommand(CCmdUI& cmdUI) = 0;
};

class CCommandRouter : public QObject {
    Q_OBJECT
public:
    using Route = std::function<std::vector<ICommandTarget*>()>;

    explicit CCommandRouter(QObject* parent = nullptr);

    void SetRoute(Route route) { m_route = std::move(route); }
    // The one action of a command, made from the string table on first use.
    QAction* Action(int id);
    // A menu of these commands (0 = separator), refreshed before it shows.
    QMenu* MakeMenu(const std::vector<int>& ids, QWidget* parent);

    // The state the route gives the command.
    CCmdUI Query(int id) const;
    // Runs the command when it is enabled; true when someone ran it.
    bool Execute(int id);
    void UpdateAll();

private:
    void Update(int id, QAction* action);

    Route m_route;
    std::map<int, QAction*> m_actions;
    QTimer m_idleTimer;
};

}  // namespace vorlix
