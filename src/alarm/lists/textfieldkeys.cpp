#include "alarm/lists/textfieldkeys.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

TextFieldKeys::Action TextFieldKeys::ActionOf(int key, Qt::KeyboardModifiers modifiers) {
    // Keys of the keypad (Insert and Delete with Num Lock off) count as the
    // same keys.
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (key == Qt::Key_Insert && held == Qt::ControlModifier) {
        return Action::Copy;
    }
    if (key == Qt::Key_Delete && held == Qt::ShiftModifier) {
        return Action::Cut;
    }
    if (key == Qt::Key_Insert && held == Qt::ShiftModifier) {
        return Action::Paste;
    }
    if (key == Qt::Key_Backspace && held == Qt::AltModifier) {
        return Action::Undo;
    }
    return Action::None;
}

TextFieldKeys* TextFieldKeys::InstallOn(QWidget* root) {
    auto* keys = new TextFieldKeys(root);
    for (QLineEdit* field : root->findChildren<QLineEdit*>()) {
        // The edit inside a spin box or a combo box gets its keys through its
        // owner, past any filter of its own.
        QWidget* owner = field->parentWidget();
        if (qobject_cast<QAbstractSpinBox*>(owner) != nullptr ||
            qobject_cast<QComboBox*>(owner) != nullptr) {
            continue;
        }
        field->installEventFilter(keys);
        keys->m_fields.append(field);
    }
    return keys;
}

bool TextFieldKeys::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) {
        return false;
    }
    auto* field = qobject_cast<QLineEdit*>(watched);
    auto* key = static_cast<QKeyEvent*>(event);
    const Action action = ActionOf(key->key(), key->modifiers());
    if (field == nullptr || action == Action::None) {
        return false;
    }
    // The field takes the key before any shortcut of its window.
    event->accept();
    if (type == QEvent::ShortcutOverride) {
        return true;
    }
    const bool editable = !field->isReadOnly();
    switch (action) {
        case Action::Copy:
            field->copy();
            break;
        case Action::Cut:
            if (editable) {
                field->cut();
            }
            break;
        case Action::Paste:
            if (editable) {
                field->paste();
            }
            break;
        case Action::Undo:
            if (editable) {
                field->undo();
            }
            break;
        case Action::None:
            break;
    }
    return true;
}
