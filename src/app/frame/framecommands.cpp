#include "app/frame/framecommands.h"

#include "alarm/lists/listcommandrules.h"
#include "alarm/lists/listsdlg.h"
#include "app/commandids.h"
#include "app/core/commandtable.h"
#include "app/frame/framedialogs.h"

namespace FrameCommands {

namespace {

// The lists window's own commands, each forwarded to it by the same id.
constexpr int kListCommands[] = {kCmdListAdd, kCmdListDelete, kCmdListModify, kCmdListActive};

// Every id that Register enters, so Unregister can take each of them out; a command added to
// Register must be added here too.
constexpr int kWindowCommands[] = {
    kCmdShowHide,  kCmdStatusBar,      kCmdReminders,    kCmdConfiguration,
    kCmdStopwatch, kCmdSpecialSymbols, kCmdAppAbout,     kCmdNextPane,
    kCmdPrevPane,  kCmdButtonAdd,      kCmdButtonDelete, kCmdButtonModify,
    kCmdListAdd,   kCmdListDelete,     kCmdListModify,   kCmdListActive};

// Does not create the lists window: one that was never made counts as hidden.
bool ListsShown(const FrameCommandWindow& frame) {
    const CListsDlg* lists = frame.ExistingListsWindow();
    return lists != nullptr && lists->isVisible();
}

void RegisterListCommands(FrameCommandWindow& frame, CommandTable& table) {
    // The lists window's context menus, passed on to it.
    for (const int id : kListCommands) {
        // The action makes the lists window when needed through ListsWindow, while the enabled
        // test only looks at one that already exists.
        CommandTable::Command command{[&frame, id] { frame.ListsWindow()->OnCommand(id); },
                                      // Until the lists window is made, what a fresh one allows:
                                      // its reminders with nothing selected.
                                      [&frame, id] {
                                          const CListsDlg* lists = frame.ExistingListsWindow();
                                          return lists != nullptr
                                                     ? lists->IsCommandEnabled(id)
                                                     : ListCommandRules::IsEnabled(
                                                           id, ListCommandRules::kReminders, 0);
                                      }};
        // Only the active toggle has a check mark, and it stays unchecked until the lists window
        // exists.
        if (id == kCmdListActive) {
            command.checked = [&frame, id] {
                const CListsDlg* lists = frame.ExistingListsWindow();
                return lists != nullptr && lists->IsCommandChecked(id);
            };
        }
        table.Register(id, std::move(command));
    }
    // The keys of the lists window's "+", "-" and "I" buttons, in the main window.
    table.Register(kCmdButtonAdd, {[&frame] {
                       // What is added shows in the lists, so they open for it.
                       frame.ShowLists(true);
                       // The lists are shown first, so the new item appears in a visible list.
                       frame.ListsWindow()->OnCommand(kCmdListAdd);
                   }});
    // Each pair maps a main-window key to the list command it forwards.
    const int buttons[][2] = {{kCmdButtonDelete, kCmdListDelete},
                              {kCmdButtonModify, kCmdListModify}};
    for (const auto& button : buttons) {
        const int listCommand = button[1];
        table.Register(button[0], {[&frame, listCommand] {
                           // Only a selection the user can see is deleted or changed.
                           if (ListsShown(frame)) {
                               frame.ListsWindow()->OnCommand(listCommand);
                           }
                       }});
    }
}

}  // namespace

// Every entry pairs an action with an optional enabled test and checked test. They capture the
// window and dialogs by reference, so Unregister must run before either of them goes.
void Register(CommandTable& table, FrameCommandWindow& frame, FrameDialogs& dialogs) {
    // Checked while the window shows: the tray's entry then offers to hide it.
    table.Register(kCmdShowHide,
                   {[&frame] { frame.ShowOrHide(); }, {}, [&frame] { return frame.IsShown(); }});
    // The empty middle slot leaves the enabled test unset, as in the show/hide entry above.
    table.Register(kCmdStatusBar, {[&frame] { frame.ShowStatusBar(!frame.IsStatusBarShown()); },
                                   {},
                                   [&frame] { return frame.IsStatusBarShown(); }});
    // Toggles on what the user sees: a lists window that was made but is hidden opens again.
    table.Register(kCmdReminders, {[&frame] { frame.ShowLists(!ListsShown(frame)); },
                                   {},
                                   [&frame] { return ListsShown(frame); }});
    table.Register(kCmdConfiguration, {[&dialogs] { dialogs.OnConfiguration(); }});
    table.Register(kCmdStopwatch, {[&dialogs] { dialogs.OnStopwatch(); }});
    table.Register(kCmdSpecialSymbols, {[&dialogs] { dialogs.OnSpecialSymbols(); }});
    table.Register(kCmdAppAbout, {[&dialogs] { dialogs.OnAbout(); }});
    table.Register(kCmdNextPane, {[&frame] { frame.MovePane(true); }});
    table.Register(kCmdPrevPane, {[&frame] { frame.MovePane(false); }});
    RegisterListCommands(frame, table);
}

void Unregister(CommandTable& table) {
    // Unregisters the ids in kWindowCommands, which lists each one Register enters.
    for (const int id : kWindowCommands) {
        table.Unregister(id);
    }
}

}  // namespace FrameCommands
