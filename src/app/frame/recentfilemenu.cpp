/*
 * Lays out and fills the File menu's recent-document entries. AddEntries runs once after the menu
 * is built and inserts the other entries after the menu's own item. Update then sets each entry's
 * text and tips, shows the menu's text again when the list is empty, and hides the unused entries.
 */
#include "app/frame/recentfilemenu.h"

#include <QAction>
#include <QMenu>
#include <QVariant>

namespace {

// Longer paths are shortened in the middle, as menus are read at a glance.
constexpr int kMaxShown = 48;
// The property under which the first entry keeps the menu's own text, for Update to restore.
constexpr const char* kItemText = "zrvRecentItemText";

QString Shortened(const QString& path) {
    if (path.size() <= kMaxShown) {
        return path;
    }
    const QStringList parts = path.split(u'/');
    // A path of fewer than three parts has no middle to drop, so it is returned whole however long
    // it is.
    if (parts.size() < 3) {
        return path;
    }
    // The first part (a "~" or the root) and as many of the last as fit.
    const QString head = parts.front() + QStringLiteral("/...");
    QString tail = QStringLiteral("/") + parts.back();
    // Adds parts inward from the one before the file name while the result stays within kMaxShown.
    // The file name itself is always kept, even when it alone is longer.
    for (qsizetype i = parts.size() - 2; i > 0; --i) {
        const QString longer = QStringLiteral("/") + parts[i] + tail;
        if (head.size() + longer.size() > kMaxShown) {
            break;
        }
        tail = longer;
    }
    return head + tail;
}

}  // namespace

QString RecentFileMenu::EntryText(int number, const QString& path, const QString& home) {
    QString shown = path;
    // The trailing '/' stops "/home/u" from matching "/home/u2". The root is excluded because
    // every path starts with it.
    if (!home.isEmpty() && home != QStringLiteral("/") && path.startsWith(home + u'/')) {
        shown = QStringLiteral("~") + path.mid(home.size());
    }
    shown = Shortened(shown);
    shown.replace(u'&', QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(number).arg(shown);
}

void RecentFileMenu::AddEntries(QHash<int, QAction*>& actions) {
    QAction* first = actions.value(kFirstCommand);
    auto* menu = first != nullptr ? qobject_cast<QMenu*>(first->parent()) : nullptr;
    if (menu == nullptr) {
        return;
    }
    first->setObjectName(QStringLiteral("RecentFile1"));
    // The menu's own text, shown while there is no recent document.
    first->setProperty(kItemText, first->text());
    const QList<QAction*> items = menu->actions();
    const qsizetype at = items.indexOf(first);
    // Inserting each new entry before this same action, or at the end when it is null, keeps the
    // entries in order 2, 3, and so on.
    QAction* before = at + 1 < items.size() ? items[at + 1] : nullptr;
    for (int i = 1; i < kEntries; ++i) {
        auto* entry = new QAction(menu);
        entry->setData(kFirstCommand + i);
        entry->setObjectName(QStringLiteral("RecentFile%1").arg(i + 1));
        menu->insertAction(before, entry);
        actions.insert(kFirstCommand + i, entry);
    }
}

void RecentFileMenu::Update(const QHash<int, QAction*>& actions, const QStringList& files,
                            const QString& home) {
    for (int i = 0; i < kEntries; ++i) {
        QAction* entry = actions.value(kFirstCommand + i);
        if (entry == nullptr) {
            continue;
        }
        if (i < files.size()) {
            entry->setText(EntryText(i + 1, files[i], home));
            entry->setStatusTip(files[i]);
            entry->setToolTip(files[i]);
            entry->setVisible(true);
        } else if (i == 0) {
            entry->setText(entry->property(kItemText).toString());
            entry->setStatusTip(QString());
            entry->setToolTip(QString());
            entry->setVisible(true);
        } else {
            entry->setVisible(false);
        }
    }
}
