// The play window's view of Flash movies. No Flash player exists on this
// system, so every movie shows the message that it cannot be played, with
// what its header tells (kind of compression, version, frame size, rate and
// count) and the information line; the next file tries again.
#pragma once

#include <QString>

#include "ui/play/play_view.h"

namespace vorlix {

class CViewBar;

class CFlashView : public CPlayView {
    Q_OBJECT
public:
    explicit CFlashView(CPlayFrame* frame);

    // Shows the message for the file (there is no player to create): 1.
    int OpenFile() override;
    int Close() override;
    void OnFileChanged() override;
    void OnLayout() override;

    CViewBar* Bar() const { return m_pBar; }
    // -1 once a player could not be made for the shown file; 0 before.
    int FlashVersion() const { return m_nFlashVersion; }
    // The header's facts under the message, one per line.
    QString HeaderText() const { return m_strHeader; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CViewBar* m_pBar;
    int m_nFlashVersion = 0;
    QString m_strHeader;
};

// The facts of a movie's header, or why there are none.
QString SwfHeaderText(const CFoundFile& file);

}  // namespace vorlix
