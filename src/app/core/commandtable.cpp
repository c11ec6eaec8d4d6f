/*
 * Keeps each command in a map keyed by its id, where registering an id again replaces its entry.
 * Run looks the entry up, calls a copy of its run function and then emits ran. The Is* queries
 * treat an unknown id as false and an empty enabled function as always usable.
 */
#include "app/core/commandtable.h"

void CommandTable::Register(int id, Command command) {
    m_commands[id] = std::move(command);
}

void CommandTable::Unregister(int id) {
    m_commands.erase(id);
}

const CommandTable::Command* CommandTable::Find(int id) const {
    const auto it = m_commands.find(id);
    return it == m_commands.end() ? nullptr : &it->second;
}

bool CommandTable::Run(int id) {
    const Command* command = Find(id);
    if (command == nullptr) {
        return false;
    }
    // A command may replace its own entry (a language change rebuilds the
    // menus): it runs from a copy.
    const std::function<void()> run = command->run;
    if (run) {
        run();
    }
    // Emitted even when the entry has no run function, so views refresh for any registered id.
    emit ran(id);
    return true;
}

// An entry with no enabled function counts as usable; for example, Command{run} gives true.
bool CommandTable::IsEnabled(int id) const {
    const Command* command = Find(id);
    return command != nullptr && (!command->enabled || command->enabled());
}

// Checkable whenever a checked function is set, whatever it returns at the moment.
bool CommandTable::IsCheckable(int id) const {
    const Command* command = Find(id);
    return command != nullptr && bool(command->checked);
}

bool CommandTable::IsChecked(int id) const {
    const Command* command = Find(id);
    return command != nullptr && command->checked && command->checked();
}
