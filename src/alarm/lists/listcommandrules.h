#pragma once

#include <cstdint>

// Which of the lists' commands can be used, and when "Active" carries its
// check mark. The same rules serve the buttons, the context menus and the
// main frame's menu.
class ListCommandRules {
public:
    // Command ids of the lists' context menus and buttons.
    enum Command : int { kAdd = 159, kDelete = 160, kModify = 161, kActive = 162 };
    // The tabs of the lists window.
    enum Tab : int { kReminders = 0, kDates = 1 };

    // selected: how many entries of the current tab's list are selected.
    static bool IsEnabled(int command, int tab, int selected);
    // state: m_nState of the selected reminder (read only when one is selected).
    static bool IsChecked(int command, int tab, int selected, int32_t state);
    // A double-click edits the one selected entry, and otherwise adds one.
    static int DoubleClickCommand(int selected);
};
