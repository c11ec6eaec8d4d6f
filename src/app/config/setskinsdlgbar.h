#pragma once

#include <cstdint>

#include <QIcon>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "app/config/skincontextlist.h"

class Clock;
class CRoundClockStatic;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

// The skins page of the configuration dialog: lists the program's default
// skin (the program folder's skin.xml) first and then the skin files of the
// Skins folder in the current directory, each under its own name; marks the
// current skin, describes the selected one and shows it on a live analog
// clock, and lets the user make it the default. The choice is only the
// page's path; the dialog hands ChosenSkinPath() on when it is closed with
// OK, so the skin selected in the list is the one applied.
//
// Tests find the controls as "skinsGroup", "skinList", "setDefaultButton",
// "description" and the preview clock as "clock".
class CSetSkinsDlgBar : public QWidget {
    Q_OBJECT

public:
    // The folder below the current directory that holds the installed skins.
    static constexpr const char* kSkinsFolder = "Skins";
    // The program's own skin, and the skin path that names it (the setting's default).
    static constexpr const char* kDefaultSkin = "skin.xml";
    // The preview clock's built-in hands and background colours (0x00BBGGRR).
    static constexpr std::uint32_t kPreviewHandsColor = 0xA0A0A0;
    static constexpr std::uint32_t kPreviewBackColor = 0x818080;

    // `clock` drives the preview and must outlive the page.
    explicit CSetSkinsDlgBar(const Clock& clock, QWidget* parent = nullptr);

    // The current skin's path: set before Initialise to mark its row; after
    // "Set as default", the chosen skin's full path ("skin.xml" for the
    // program's default skin).
    void SetSkinPath(const QString& path) { m_strSkinPath = path; }
    QString SkinPath() const { return m_strSkinPath; }
    // The skin OK applies: the one selected in the list, else SkinPath().
    QString ChosenSkinPath() const;

    // (Re)builds the list from the program's default skin and the Skins
    // folder of the current directory (by name), marks and selects the
    // current skin, makes the preview clock the first time, and shows the
    // selection. Files that cannot be loaded are listed
    // all the same; their messages are shown in one error box ("ErrorBox")
    // as soon as the page is on screen.
    void Initialise();
    // The selection changed: the button, the description and the preview
    // follow the selected skin.
    void OnSkinSelChanged();
    // Makes the selected skin the page's skin path and moves the mark to it.
    void OnSetDefault();
    // Takes the texts of the interface language.
    void ReloadTexts();

    const CSkinContextList& Skins() const { return m_skins; }
    // The folder the list was read from (absolute); empty before Initialise.
    const QString& SkinFolder() const { return m_skinFolder; }
    CRoundClockStatic* PreviewClock() const { return m_wndClock; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The path a row stands for, and the skin it shows.
    QString RowPath(int row) const;
    const CSkinContext* RowSkin(int row) const;
    int SelectedRow() const;
    // Shows the mark on `row` only (-1: on none).
    void SetMarkedRow(int row);
    void ShowDescription(const CSkinContext* skin);
    void ShowPreview(const CSkinContext& skin);
    void ShowPendingErrors();

    const Clock& m_clock;
    QGroupBox* m_group = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_setDefault = nullptr;
    QLabel* m_description = nullptr;
    QWidget* m_preview = nullptr;
    CRoundClockStatic* m_wndClock = nullptr;
    QIcon m_markIcon;
    QIcon m_noMarkIcon;

    QString m_strSkinPath;
    QString m_strInfoFormat;
    QString m_skinFolder;
    QStringList m_pendingErrors;
    CSkinContextList m_skins;
};
