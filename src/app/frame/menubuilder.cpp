/*
 * Turns the JSON menu tables into Qt menus. BuildMenuBar walks the top level and hands each
 * popup's items to BuildMenu, which recurses into nested popups. Each command item becomes an
 * action whose data() holds its id and goes into the shared id map, where a later duplicate id
 * replaces the earlier.
 */
#include "app/frame/menubuilder.h"

#include <QAction>
#include <QJsonObject>
#include <QMenu>
#include <QMenuBar>

void BuildMenu(QMenu* menu, const QJsonArray& items, QHash<int, QAction*>& actions) {
    for (const QJsonValue& value : items) {
        const QJsonObject item = value.toObject();
        // The separator flag is tested first here, so an item marked as a separator is never read
        // as a popup or a command.
        if (item.value("separator").toBool()) {
            menu->addSeparator();
        } else if (item.contains("items")) {
            QMenu* popup = menu->addMenu(item.value("text").toString());
            BuildMenu(popup, item.value("items").toArray(), actions);
        } else {
            const int id = item.value("id").toInt();
            QAction* action = menu->addAction(item.value("text").toString());
            action->setData(id);
            actions.insert(id, action);
        }
    }
}

void BuildMenuBar(QMenuBar* bar, const QJsonArray& menu, QHash<int, QAction*>& actions) {
    for (const QJsonValue& value : menu) {
        const QJsonObject item = value.toObject();
        if (item.contains("items")) {
            QMenu* popup = bar->addMenu(item.value("text").toString());
            BuildMenu(popup, item.value("items").toArray(), actions);
        } else if (!item.value("separator").toBool()) {
            const int id = item.value("id").toInt();
            QAction* action = bar->addAction(item.value("text").toString());
            action->setData(id);
            actions.insert(id, action);
        }
    }
}
