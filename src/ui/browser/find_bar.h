// The browser's top bar: the command toolbar on the left, the Options and
// Help buttons on the right.
#pragma once

#include <QWidget>

class QToolBar;

namespace vorlix {

class CCommandRouter;

class CFindBar : public QWidget {
    Q_OBJECT
public:
    CFindBar(QWidget* parent, CCommandRouter* router);
    QToolBar* CommandBar() const { return m_pCommands; }
    QToolBar* MenuBar() const { return m_pMenus; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QToolBar* m_pCommands;
    QToolBar* m_pMenus;
};

}  // namespace vorlix
