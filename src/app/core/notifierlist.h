#pragma once

#include <QObject>

#include <memory>
#include <string>
#include <vector>

class CTaskbarNotifier;
class DesktopSkins;

// The main window's taskbar popups: one per notifier skin of the document,
// made the first time they are needed and kept until the window goes.
class NotifierList : public QObject {
    Q_OBJECT

public:
    explicit NotifierList(const DesktopSkins& skins);
    ~NotifierList() override;

    // Makes a popup for every notifier skin, in list order, when there are
    // none yet. Popups already made are not rebuilt when the skins reload.
    void CreateNotifiers();
    // Shows `text` for `seconds` in the first popup called `name` (exactly),
    // or in the first popup when `name` is empty; nothing when none matches.
    void ShowNotification(const std::string& text, int seconds, const std::string& name);
    void HideAll();
    void DestroyAll();

    const std::vector<std::unique_ptr<CTaskbarNotifier>>& Notifiers() const { return m_notifiers; }

signals:
    // A popup was clicked: the user wants to turn the alarm off or postpone it.
    void turnOffRequested();
    // A popup's close box was clicked: dismiss without the after-alarm action.
    void dismissRequested();

private:
    const DesktopSkins& m_skins;
    std::vector<std::unique_ptr<CTaskbarNotifier>> m_notifiers;
};
