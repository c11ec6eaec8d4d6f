#pragma once

#include <QString>
#include <QStringList>

// The program's entry in the desktop's list of programs started at login
// (the XDG autostart folder): $XDG_CONFIG_HOME/autostart/zorvane.desktop,
// ~/.config when XDG_CONFIG_HOME is not set. The folders are looked up on
// every call, so a changed environment applies.
class AutostartEntry {
public:
    static constexpr const char* kFileName = "zorvane.desktop";

    // `program` is the program file to start, `arguments` what it was started
    // with that must be given again (such as --home DIR).
    AutostartEntry(QString program, QStringList arguments);

    // Whether the program starts at login: the user's entry decides when
    // there is one, else one of the system's autostart folders
    // ($XDG_CONFIG_DIRS, /etc/xdg when not set). An entry marked Hidden=true
    // or X-GNOME-Autostart-enabled=false does not count.
    bool Exists() const;
    // Writes the user's entry (whole, in one step, replacing any there).
    bool Create(QString* error) const;
    // Removes the user's entry; where a system folder also starts the
    // program, writes a user entry with Hidden=true that masks it.
    bool Remove(QString* error) const;

    // The user's entry file.
    static QString FilePath();
    // The Exec value for `program` and `arguments`, each quoted where the
    // desktop entry format needs it and escaped for a string value.
    static QString ExecValue(const QString& program, const QStringList& arguments);
    // The entry's text.
    QString Contents() const;

private:
    QString m_program;
    QStringList m_arguments;
};
