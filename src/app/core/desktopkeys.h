#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class CommandTable;
class GlobalHotkeys;
class GlobalShortcutsPortal;
class QWidget;

// The program's seven global keys, Ctrl+Shift with Q, A, minus, W, 1, 2
// and 3: grabbed on X11, bound through the desktop's shortcuts portal on
// Wayland (or, where it has none, a note once on binding `zorvane --action`
// in the desktop's settings). A key runs its command in the command table.
class DesktopKeys : public QObject {
    Q_OBJECT

public:
    using ErrorSink = std::function<void(const QString& message)>;

    DesktopKeys(CommandTable& commands, ErrorSink showError, QObject* parent = nullptr);
    ~DesktopKeys() override;

    // The command of a key's id (GlobalHotkeys' ids), 0 for none.
    static int CommandOf(int keyId);

    // Takes the keys the way the session allows; once per process on X11.
    void Register();
    void Unregister();
    // A key was pressed.
    void OnKey(int keyId);
    // Where the note is centred.
    void SetDialogParent(QWidget* parent) { m_dialogParent = parent; }

    // The keys that could not be had, one message each.
    const QStringList& Errors() const { return m_errors; }

private:
    void BindThroughPortal();
    void ShowPortalNote();

    CommandTable& m_commands;
    ErrorSink m_showError;
    std::unique_ptr<GlobalHotkeys> m_hotkeys;
    // The keys as the desktop binds them on Wayland.
    std::unique_ptr<GlobalShortcutsPortal> m_portal;
    QPointer<QWidget> m_dialogParent;
    QStringList m_errors;
};
