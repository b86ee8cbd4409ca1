// The play window's view of pictures: the canvas with fifteen zoom steps,
// fit-to-window and three backgrounds, and the bar with the toolbar, the
// zoom percentage and the file's information line.
#pragma once

#include <QTimer>
#include <array>
#include <memory>

#include "ui/play/play_view.h"

namespace vorlix {

class CAnimation;
class CImageBar;
class CImageCanvas;

class CImageView : public CPlayView {
    Q_OBJECT
public:
    static constexpr std::array<int, 15> ZOOM_STEPS = {5, 10, 25, 50, 75, 100, 200, 300,
                                                       400, 500, 600, 700, 800, 900, 1000};
    static constexpr int ZOOM_START = 5;  // 100 %

    explicit CImageView(CPlayFrame* frame);
    ~CImageView() override;

    // A picture that cannot be shown keeps the view, with a message on the
    // canvas and the information line, so the user sees why: 1 either way.
    int OpenFile() override;
    int Close() override;
    void OnFileChanged() override;
    void OnLayout() override;
    bool OnCommand(int id) override;
    bool OnUpdateCommand(CCmdUI& cmdUI) override;

    CImageCanvas* Canvas() const { return m_pCanvas; }
    CImageBar* Bar() const { return m_pBar; }
    int ZoomIndex() const { return m_nZoomIndex; }
    bool IsAnimating() const { return m_frameTimer.isActive(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void ZoomToStep(int index);
    void PostCommand(int id);
    // Puts the picture (or the first frame of an animation) on the canvas.
    bool ShowPicture(const CFoundFile& file);
    void ShowNextFrame();
    void StopAnimation();

    CImageBar* m_pBar;
    CImageCanvas* m_pCanvas;
    int m_nZoomIndex = ZOOM_START;
    std::unique_ptr<CAnimation> m_pAnimation;
    QTimer m_frameTimer;
};

}  // namespace vorlix
