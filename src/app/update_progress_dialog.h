// The progress dialog of a check by hand: a bar that keeps moving while the
// feed is fetched, the "Auto check for updates" box and Cancel.
#pragma once

#include <QDialog>
#include <QTimer>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace vorlix {

class CUpdateProgressDialog : public QDialog {
    Q_OBJECT
public:
    CUpdateProgressDialog(QWidget* parent, bool autoCheck);

    QLabel* Text() const { return m_pText; }
    QProgressBar* Bar() const { return m_pBar; }
    QCheckBox* AutoCheck() const { return m_pAutoCheck; }
    QPushButton* CancelButton() const { return m_pCancel; }
    bool IsCancelled() const { return m_bCancelled; }

    // Cancel (button, Escape or the close box): asks the check to stop; the
    // dialog stays until the check's worker has ended.
    void reject() override;
    // The worker ended: closes with the cancel result when the user cancelled.
    void End();

signals:
    void cancelRequested();

private:
    void Step();

    QLabel* m_pText;
    QProgressBar* m_pBar;
    QCheckBox* m_pAutoCheck;
    QPushButton* m_pCancel;
    QTimer m_timer;
    bool m_bCancelled = false;
};

}  // namespace vorlix
