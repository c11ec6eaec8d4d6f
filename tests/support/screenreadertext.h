#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QString>
#include <QWidget>

// What a screen reader is given for `widget`: the text `kind` (name,
// description, value) of the interface Qt's accessibility offers for it.
inline QString ScreenReaderText(QWidget* widget, QAccessible::Text kind = QAccessible::Name) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face != nullptr ? face->text(kind) : QString();
}
