#pragma once

#include <functional>

#include <QString>
#include <QWidget>

#include "desktop/wallpapercontext.h"

class CColorButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

// The "Wallpaper Changer" page: on or off, the picture folders, shuffle, the
// interval, centre or stretch, and the background (gradient or pattern, and
// its colour). It works on the settings copy the dialog gives it: placement,
// background, pattern file and colour change the copy as they are chosen;
// on, shuffle, interval and folders when the dialog calls Commit().
//
// Tests find the controls as "enableCheck", "foldersLabel", "folderList",
// "addFolderButton", "removeFolderButton", "shuffleCheck", "intervalLabel",
// "intervalCombo", "positionGroup", "stretchRadio", "centerRadio",
// "centerSample", "stretchSample", "backgroundGroup", "gradientRadio",
// "patternRadio", "patternButton", "patternPath", "colorButton" and
// "hotkeyNote"; the chooser's question box is "ExcludeFolderBox".
class CSetWallPaperDlgBar : public QWidget {
    Q_OBJECT

public:
    // Asks for a folder to add, with the caption given; empty when cancelled.
    using FolderChooser = std::function<QString(const QString& caption)>;
    // Asks for the pattern file starting from `current`; empty when cancelled.
    using FileChooser = std::function<QString(const QString& current)>;
    // Asks a yes/no question; true for Yes.
    using Asker = std::function<bool(const QString& question)>;

    explicit CSetWallPaperDlgBar(QWidget* parent = nullptr);

    // The settings copy the page works on; it must outlive the page.
    void SetContext(CWallpaperContext* copy);
    CWallpaperContext* Context() const { return m_pContext; }

    // Texts in the interface language and every control from the copy.
    void Initialise();
    void ReloadTexts();
    // On, shuffle, interval and folders into the copy. Nothing is refused.
    bool Commit();

    // Null restores the real dialogs.
    void SetFolderChooser(FolderChooser chooser);
    void SetFileChooser(FileChooser chooser);
    void SetAsker(Asker asker);
    CColorButton* ColorButton() const { return m_color; }

    void OnEnable();
    void OnAddFolder();
    void OnRemoveFolder();
    void OnChoosePattern();

private:
    QString Text(const char* key) const;
    void OnStyle();
    void OnBackgroundStyle();
    void UpdateDependentControls();
    void UpdateRemoveButton();

    CWallpaperContext m_ownContext;
    CWallpaperContext* m_pContext = &m_ownContext;
    FolderChooser m_chooseFolder;
    FileChooser m_chooseFile;
    Asker m_ask;

    QCheckBox* m_enable = nullptr;
    QLabel* m_foldersLabel = nullptr;
    QListWidget* m_folders = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    QCheckBox* m_shuffle = nullptr;
    QLabel* m_intervalLabel = nullptr;
    QComboBox* m_interval = nullptr;
    QGroupBox* m_position = nullptr;
    QRadioButton* m_stretch = nullptr;
    QRadioButton* m_center = nullptr;
    QLabel* m_centerSample = nullptr;
    QLabel* m_stretchSample = nullptr;
    QGroupBox* m_background = nullptr;
    QRadioButton* m_gradient = nullptr;
    QRadioButton* m_pattern = nullptr;
    QPushButton* m_choosePattern = nullptr;
    QLabel* m_patternPath = nullptr;
    CColorButton* m_color = nullptr;
    QLabel* m_hotkeyNote = nullptr;
};
