#pragma once

#include <functional>

#include <QIcon>
#include <QString>
#include <QWidget>

class PluginList;
class QLabel;
class QPushButton;
class QTreeWidget;

// The Plugins page of the configuration dialog: the plug-ins found at start,
// newest first, each with its name, its file and whether it loaded. Selecting
// one shows its description; Configure opens its own settings.
//
// A row stands for every plug-in of the same name: the description shown is
// the last such plug-in's, and Configure calls all of them. Below the list,
// each file that was not loaded is named with the reason, in the interface
// language; the note is hidden while every file loaded.
//
// Tests find the controls as "pluginList", "configureButton", "description",
// "notLoaded" and the message box of Configure without a selection as
// "pluginNotSelectedBox".
class CSetPluginsDlgBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int kNameColumnWidth = 200;
    static constexpr int kFileColumnWidth = 150;
    static constexpr int kIconSize = 16;

    explicit CSetPluginsDlgBar(QWidget* parent = nullptr);

    // The list shown; it must outlive the page. Null shows an empty list.
    void SetPlugins(const PluginList* plugins) { m_plugins = plugins; }

    // Loads the texts and fills the list and the note of the files not
    // loaded from the plug-ins.
    void Initialise();
    // Nothing to read back; never refuses.
    bool Commit() { return true; }
    void ReloadTexts();

    void OnSelChanged();
    void OnConfigure();

    // The row images: a loaded library and one that did not load.
    const QIcon& LoadedIcon() const { return m_loadedIcon; }
    const QIcon& NotLoadedIcon() const { return m_notLoadedIcon; }

private:
    // The note of the files not loaded, in the interface language.
    void ShowNotLoaded();
    // The description while no plug-in gives one, in the interface language.
    void ShowNoDescription();
    // Calls `visit` for every loaded record whose name is the selected row's.
    void ForEachMatch(const std::function<void(int record)>& visit) const;

    QTreeWidget* m_list = nullptr;
    QPushButton* m_configure = nullptr;
    QLabel* m_description = nullptr;
    QLabel* m_notLoaded = nullptr;
    // The description shows the text for none (it follows the language).
    bool m_noDescription = true;
    QIcon m_loadedIcon;
    QIcon m_notLoadedIcon;

    const PluginList* m_plugins = nullptr;
};
