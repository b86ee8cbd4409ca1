// The browser's status bar: a message pane and three fixed panes.
#pragma once

#include <QString>
#include <QWidget>

namespace vorlix {

// The message pane's text while no prompt is shown.
inline constexpr char kIdleMessage[] = "Ready";

class CFindStatusBar : public QWidget {
    Q_OBJECT
public:
    explicit CFindStatusBar(QWidget* parent);
    void SetPaneText(int pane, const QString& text);
    QString PaneText(int pane) const { return m_texts[pane]; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_texts[4];  // message, "Information", "Results", "Application"
};

}  // namespace vorlix
