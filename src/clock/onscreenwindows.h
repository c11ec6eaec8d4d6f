#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

class X11StackingWatch;

// Where the program's on-screen windows (the clock, the alarm text, the
// taskbar popups) stand on the desktop. They are not windows a user switches
// to: they stay off the task list and the pager, carry the window type the
// window manager treats them by, and keep above other windows. While one of
// the program's own modal dialogs is open (the configuration, a file
// chooser, an editor, the turn-off dialog, a question) they give up their
// place above and never raise themselves, so they never cover the dialog;
// when the last one closes they are on top again.
//
// One watcher of the application's windows does it all: it sees every
// window of the program shown and hidden. On X11 it also hears when the
// stacking of the screen's windows changes, and raises an on-screen window
// only when another window has come over it: nothing is raised on a timer.
class OnScreenWindows : public QObject {
public:
    enum class Role {
        // A desktop utility the user places and drags: the on-screen clock.
        Clock,
        // Comes and goes with an alarm: the alarm text, the taskbar popups.
        Notification,
    };

    // Takes the top-level `window` into the watch (before it is first shown;
    // a window already shown takes its place at once). It leaves by itself
    // when destroyed.
    static void Add(QWidget* window, Role role);
    // Raises `window` over the other windows, unless it is an on-screen
    // window and a modal dialog of the program is open: that dialog stays on
    // top then.
    static void Raise(QWidget* window);
    // A modal dialog of the program is open, and the on-screen windows keep
    // below it.
    static bool HeldBelowDialogs();
    // Raises each shown on-screen window that another window (not one of
    // ours, not a menu or tooltip) stands above, unless a dialog holds them
    // below; the X server's stacking news call it. The number raised.
    static int RaiseCovered();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QPointer<QWidget> window;
        Role role;
    };

    explicit OnScreenWindows(QObject* parent);
    // The one watcher, made with the first window it watches.
    static OnScreenWindows* Instance();

    const Entry* Find(const QWidget* window) const;
    // Before the window is mapped: its type, its states and its place.
    void PrepareToMap(const Entry& entry);
    // Whether a modal dialog is open, and the windows' places when that changed.
    void UpdateHold();
    void ApplyPlace(const Entry& entry) const;

    std::vector<Entry> m_windows;
    bool m_held = false;
    X11StackingWatch* m_stacking = nullptr;
};
