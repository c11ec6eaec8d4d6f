#pragma once

class CListsDlg;
class CommandTable;
class FrameDialogs;

// What the main window's own commands act on; the window gives it.
class FrameCommandWindow {
public:
    virtual ~FrameCommandWindow() = default;

    // Shows the window, hides it to the tray, or (without a tray) to the taskbar.
    virtual void ShowOrHide() = 0;
    virtual bool IsShown() const = 0;
    virtual void ShowStatusBar(bool visible) = 0;
    virtual bool IsStatusBarShown() const = 0;
    virtual void ShowLists(bool visible) = 0;
    // The lists window, made at its first use.
    virtual CListsDlg* ListsWindow() = 0;
    // The lists window when it was made, else null.
    virtual CListsDlg* ExistingListsWindow() const = 0;
    // Moves the keyboard to the next (or previous) pane.
    virtual void MovePane(bool forward) = 0;
};

// The main window's own commands: showing and hiding it, the status bar,
// the reminder lists and their buttons' keys, the panes, and its dialogs.
namespace FrameCommands {

// Enters them into the command table.
void Register(CommandTable& table, FrameCommandWindow& window, FrameDialogs& dialogs);
// Takes them out again: the window goes.
void Unregister(CommandTable& table);

}  // namespace FrameCommands
