#pragma once

#include <QHash>
#include <QJsonArray>

class QAction;
class QMenu;
class QMenuBar;

// Builds a menu bar from one of the string tables' menus. Every command item
// becomes an action carrying its id in data(); `actions` maps the ids to them
// (an id that appears twice maps to its last item).
void BuildMenuBar(QMenuBar* bar, const QJsonArray& menu, QHash<int, QAction*>& actions);

// The same for the items of one popup.
void BuildMenu(QMenu* menu, const QJsonArray& items, QHash<int, QAction*>& actions);
