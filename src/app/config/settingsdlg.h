#pragma once

#include <QDialog>
#include <QString>

class Clock;
class CSetSkinsDlgBar;
class QDialogButtonBox;
class QPushButton;
class QTabWidget;

// The configuration dialog: one tab per settings page, OK and Cancel. Each
// page works on its own copy of the settings it edits; OK takes the pages'
// values, Cancel leaves the values the dialog was opened with.
//
// Tests find the tabs as "pages" and the buttons as "okButton" and
// "cancelButton".
class CSettingsDlg : public QDialog {
    Q_OBJECT

public:
    // `clock` drives the skins page's preview and must outlive the dialog;
    // `skinPath` is the current skin's path.
    CSettingsDlg(const Clock& clock, const QString& skinPath, QWidget* parent = nullptr);

    // The skin path: the one the dialog was opened with until OK, then the
    // skins page's.
    QString SkinPath() const { return m_skinPath; }

    CSetSkinsDlgBar* SkinsPage() const { return m_skinsPage; }

    void accept() override;

private:
    void ReloadTexts();

    QTabWidget* m_pages = nullptr;
    CSetSkinsDlgBar* m_skinsPage = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QString m_skinPath;
};
