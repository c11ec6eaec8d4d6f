#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include "app/commandids.h"

class QAction;

// The recent documents in the File menu: numbered entries that open them, in
// the place of the menu's "Recent Files" item, which stays, greyed, while the
// list is empty.
class RecentFileMenu {
public:
    // The entries' command ids: the first is the menu's own item.
    static constexpr int kFirstCommand = kCmdRecentFile1;
    static constexpr int kEntries = kRecentFileCount;

    static bool IsEntry(int id) { return id >= kFirstCommand && id < kFirstCommand + kEntries; }
    static int IndexOf(int id) { return id - kFirstCommand; }

    // "&1 ~/Documents/reminders.alr": the number is the mnemonic, the home
    // folder shows as "~", a long folder is shortened in the middle (the
    // file's name stays whole), and an "&" of the path stays an "&".
    static QString EntryText(int number, const QString& path, const QString& home);

    // Adds the entries after the first to the menu that holds the first
    // entry's action, and to `actions`; nothing when the menu has no such item.
    static void AddEntries(QHash<int, QAction*>& actions);
    // Shows the entries of `files` (most recent first) and hides the rest.
    static void Update(const QHash<int, QAction*>& actions, const QStringList& files,
                       const QString& home);
};
