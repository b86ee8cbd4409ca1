// Save All's progress: a worker saves copies of the records into a folder
// while a bar counts the files; Cancel stops it after the file being written,
// whose partial copy goes. What failed is said once the worker is done.
#pragma once

#include <QDialog>
#include <QTimer>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/model/found_file.h"
#include "ui/framework/message_target.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace vorlix {

class CSaveAllDialog : public QDialog, public CMessageTarget {
    Q_OBJECT
public:
    // `files` are copies (SaveCopy) that only the worker reads.
    CSaveAllDialog(QWidget* parent, std::vector<std::unique_ptr<CFoundFile>> files, std::string folder,
                   bool replaceExisting, bool bySite = false);
    ~CSaveAllDialog() override;

    // Shows the dialog and saves; returns once the worker has ended:
    // Accepted when every file was tried, Rejected after Cancel.
    int exec() override;
    // Cancel: stops the worker; the dialog closes once it has ended.
    void reject() override;

    int SavedCount() const { return m_nSaved; }
    // "SOURCE to TARGET: REASON" for each file that could not be saved.
    const std::vector<std::string>& Failures() const { return m_failures; }
    QProgressBar* Bar() const { return m_pBar; }
    QPushButton* CancelButton() const { return m_pCancel; }

protected:
    bool event(QEvent* event) override;
    int64_t OnMessage(uint32_t message, WPARAM wParam, LPARAM lParam) override;

private:
    void ShowProgress();

    std::vector<std::unique_ptr<CFoundFile>> m_files;
    const std::string m_strFolder;
    const bool m_bReplace;
    const bool m_bBySite;
    QLabel* m_pLabel;
    QProgressBar* m_pBar;
    QPushButton* m_pCancel;
    std::unique_ptr<std::thread> m_pWorker;
    StopFlag m_nCancel{STOP_NONE};
    std::atomic<size_t> m_nDone{0};
    int m_nSaved = 0;
    std::vector<std::string> m_failures;  // filled by the worker
    QTimer m_timer;
};

}  // namespace vorlix
