// "Clear Cache": the applications to clear, checked, and a worker that clears
// them while a small animation turns; Cancel stops it at the next entry.
#pragma once

#include <QDialog>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/model/found_file.h"
#include "ui/framework/message_target.h"

class QListWidget;
class QPushButton;

namespace vorlix {

class CAppView;
class CImageStatic;
struct CFilterTreeNode;

class CClearCacheDialog : public QDialog, public CMessageTarget {
    Q_OBJECT
public:
    // With no preselected node, every listed application is checked.
    CClearCacheDialog(CAppView* appList, CFilterTreeNode* preselected);
    ~CClearCacheDialog() override;

    QListWidget* List() const { return m_pList; }
    QPushButton* ClearButton() const { return m_pClear; }
    CImageStatic* Animation() const { return m_pAnimation; }
    bool IsClearing() const { return m_pWorker != nullptr; }
    // Requests stop from outside the dialog, as if the user cancelled.
    void reject() override;

    void OnClear();

    // Says what could not be deleted and why, once the worker is done;
    // replaceable for tests.
    std::function<void(const QString& text)> m_reportFailures;

protected:
    bool event(QEvent* event) override;
    int64_t OnMessage(uint32_t message, WPARAM wParam, LPARAM lParam) override;

private:
    void RunWorker();

    CAppView* m_pAppList;
    QListWidget* m_pList;
    QPushButton* m_pClear;
    QPushButton* m_pCancel;
    CImageStatic* m_pAnimation;
    std::unique_ptr<std::thread> m_pWorker;
    StopFlag m_nCancel{0};
    std::vector<std::string> m_failures;  // "PATH (REASON)", filled by the worker
    QTimer m_timer;
};

}  // namespace vorlix
