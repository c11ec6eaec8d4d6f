#pragma once

#include <QObject>

#include <functional>
#include <map>

// Every command of the program by its id: what it does, whether it can be
// used now, and whether it carries a check mark. The menus, the tray, the
// accelerators, the global hotkeys, the desktop's shortcuts, `--action` and
// the D-Bus service all run commands here, so a command is one entry in one
// place, whoever asks for it.
class CommandTable : public QObject {
    Q_OBJECT

public:
    struct Command {
        // `enabled` empty: always usable; `checked` empty: no check mark.
        Command(std::function<void()> run = {}, std::function<bool()> enabled = {},
                std::function<bool()> checked = {})
            : run(std::move(run)), enabled(std::move(enabled)), checked(std::move(checked)) {}

        std::function<void()> run;
        std::function<bool()> enabled;
        std::function<bool()> checked;
    };

    using QObject::QObject;

    // Adds the command `id`, or replaces the one there was.
    void Register(int id, Command command);
    void Unregister(int id);
    bool Has(int id) const { return m_commands.count(id) != 0; }

    // Carries the command out, then tells whoever shows command states.
    // False when there is no such command.
    bool Run(int id);
    // False for an unknown command.
    bool IsEnabled(int id) const;
    bool IsCheckable(int id) const;
    bool IsChecked(int id) const;

signals:
    // After every command run here: menus and titles follow what it changed.
    void ran(int id);

private:
    const Command* Find(int id) const;

    std::map<int, Command> m_commands;
};
