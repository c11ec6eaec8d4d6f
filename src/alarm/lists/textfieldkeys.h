#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QKeyEvent;
class QLineEdit;
class QWidget;

// The editing keys of the editors' text fields, the same on every desktop:
// Ctrl+Insert copies, Shift+Delete cuts, Shift+Insert pastes and
// Alt+Backspace undoes, beside Ctrl+C, Ctrl+X, Ctrl+V and Ctrl+Z, which the
// fields have of their own. Qt's key bindings for X11 desktops lack
// Alt+Backspace (it deletes a character there), and a desktop's theme may
// drop the others.
class TextFieldKeys : public QObject {
    Q_OBJECT

public:
    // What a key does in a text field.
    enum class Action { None, Copy, Cut, Paste, Undo };

    // What `key` with `modifiers` does; Shift, Ctrl, Alt and Meta must be
    // exactly those of the binding, the keypad makes no difference.
    static Action ActionOf(int key, Qt::KeyboardModifiers modifiers);

    // Gives these keys to every line edit below `root` (made so far),
    // spin boxes' and combo boxes' own edits left aside. The filter is a
    // child of `root`.
    static TextFieldKeys* InstallOn(QWidget* root);

    // The fields the keys were given to.
    const QList<QPointer<QLineEdit>>& Fields() const { return m_fields; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TextFieldKeys(QObject* parent) : QObject(parent) {}

    QList<QPointer<QLineEdit>> m_fields;
};
