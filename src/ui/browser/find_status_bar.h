// The browser's status bar: a message pane and three fixed panes.
#pragma once

#include <QStringList>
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
    // Widens a fixed pane (1 to 3) so that the widest of these texts shows whole.
    void FitPane(int pane, const QStringList& usualTexts);
    // Where a pane's text goes, in the bar's coordinates.
    QRect TextRect(int pane) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_texts[4];  // message, "Information", "Results", "Application"
    int m_widths[4] = {0, 280, 240, 120};  // pane 0 stretches
};

}  // namespace vorlix
