// "A newer version is available": its version and description, links to the
// product page, and the choice to go and download it.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vorlix {

class CHyperLink;
class CUpdateChecker;

class CUpdateResultDialog : public QDialog {
    Q_OBJECT
public:
    CUpdateResultDialog(QWidget* parent, const CUpdateChecker& checker, const QString& productPage, bool autoCheck);

    QLabel* Headline() const { return m_pHeadline; }
    CHyperLink* VersionLink() const { return m_pVersionLink; }
    QLabel* YourVersion() const { return m_pYourVersion; }
    QPlainTextEdit* Description() const { return m_pDescription; }
    QCheckBox* AutoCheck() const { return m_pAutoCheck; }
    CHyperLink* LearnMore() const { return m_pLearnMore; }
    QPushButton* DownloadButton() const { return m_pDownload; }

private:
    QLabel* m_pHeadline;
    CHyperLink* m_pVersionLink;
    QLabel* m_pYourVersion;
    QPlainTextEdit* m_pDescription;
    QCheckBox* m_pAutoCheck;
    CHyperLink* m_pLearnMore;
    QPushButton* m_pDownload;
};

}  // namespace vorlix
