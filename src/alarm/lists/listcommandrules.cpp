#include "alarm/lists/listcommandrules.h"

// Decides whether each list command is enabled and checked from the command, the tab and how many
// rows are selected. With 3 rows selected, Delete is on and Modify is off. Active needs the
// reminders tab and a single row.
bool ListCommandRules::IsEnabled(int command, int tab, int selected) {
    switch (command) {
        case kAdd:
            return true;
        case kDelete:
            return selected > 0;
        case kModify:
            return selected == 1;
        case kActive:
            return tab == kReminders && selected == 1;
        default:
            return false;
    }
}

bool ListCommandRules::IsChecked(int command, int tab, int selected, int32_t state) {
    // Active shows as checked only while it is enabled and the given state is nonzero.
    return command == kActive && IsEnabled(command, tab, selected) && state != 0;
}

int ListCommandRules::DoubleClickCommand(int selected) {
    // A double-click with exactly one row selected modifies that row; any other count adds.
    return selected == 1 ? kModify : kAdd;
}
