// The 32-pixel bar at the bottom of the image and Flash viewers: a toolbar
// on the left and the file's information line on the right, over the
// shared bar strip.
#pragma once

#include <QWidget>
#include <vector>

#include "ui/framework/command_ids.h"

class QAction;
class QToolBar;

namespace vorlix {

class CCommandRouter;

struct VIEW_BUTTON {
    int m_nID;  // 0: a divider
    const char* m_pszImage;
    const char* m_pszText;  // beside the image, and what the viewer calls the command
    const char* m_pszTip;
};

// The buttons both viewers carry.
inline constexpr VIEW_BUTTON VIEW_DIVIDER = {0, nullptr, nullptr, nullptr};
inline constexpr VIEW_BUTTON VIEW_GO_BACK = {ID_GO_BACK, "view_go_back", "Go Back",
                                             "Go back to file list view (Esc or Enter)"};
inline constexpr VIEW_BUTTON VIEW_SAVE = {ID_SAVE_THIS_FILE, "view_save", "Save", "Save this file (Ctrl+S)"};
inline constexpr VIEW_BUTTON VIEW_PREVIOUS = {ID_PREVIOUS, "view_previous", "Previous",
                                              "Play/view previous file (Ctrl+B or Page Up)"};
inline constexpr VIEW_BUTTON VIEW_NEXT = {ID_NEXT, "view_next", "Next", "Play/view next file (Ctrl+F or Page Down)"};
inline constexpr VIEW_BUTTON VIEW_FULL_SCREEN = {ID_FULL_SCREEN, "view_full_screen", "Full Screen",
                                                 "Full screen (F)"};

// An action of its own text that runs, and looks like, a shared command:
// the same command may be called differently in one place.
QAction* MakeCommandAlias(QObject* owner, CCommandRouter* router, int id, const QString& text);

class CViewBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int HEIGHT = 32;

    // The buttons run their commands through the router, which also gives
    // their enable and check states.
    CViewBar(QWidget* parent, CCommandRouter* router, const std::vector<VIEW_BUTTON>& buttons);

    QToolBar* ToolBar() const { return m_pToolBar; }
    // The information line, drawn right-aligned.
    void SetText(const QString& text);
    QString Text() const { return m_strText; }

protected:
    // Where the information line may start, right of the toolbar.
    virtual int TextOffset() const { return 4; }
    virtual void PaintExtra(class QPainter&) {}
    int ToolBarRight() const;

    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QToolBar* m_pToolBar;
    QString m_strText;
};

}  // namespace vorlix
