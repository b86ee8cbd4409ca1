// "About": the product's name and version, what it does, who makes it and
// the vendor's links.
#pragma once

#include <QDialog>

class QLabel;

namespace vorlix {

class CHyperLink;

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent);

    QLabel* Title() const { return m_pTitle; }
    QLabel* VersionLine() const { return m_pVersion; }
    QLabel* Description() const { return m_pDescription; }
    QLabel* MakerLine() const { return m_pMaker; }
    CHyperLink* WebLink() const { return m_pWebLink; }
    CHyperLink* EmailLink() const { return m_pEmailLink; }

signals:
    // The e-mail link has no target of its own: the owner runs Email Us.
    void emailClicked();

private:
    QLabel* m_pTitle;
    QLabel* m_pVersion;
    QLabel* m_pDescription;
    QLabel* m_pMaker;
    CHyperLink* m_pWebLink;
    CHyperLink* m_pEmailLink;
};

}  // namespace vorlix
