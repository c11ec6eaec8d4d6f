#pragma once

// A desktop of its own for one test of the whole program: an X server (Xvfb,
// white root, no window manager), a private session bus, fresh user folders
// (home, configuration, data, cache and a 0700 runtime folder), and the
// program started in them. Nothing of the user's is read or touched, and
// tests never meet each other's servers, buses or running copies.
#include <QByteArray>
#include <QImage>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>
#include <optional>

#include "testprocesses.h"

// What one run of an outside tool gave.
struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// A top-level window as the X server reports it.
struct XWindow {
    QRect rect;  // absolute, on the root
    bool viewable = false;
};

class DesktopSession {
public:
    DesktopSession();
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // Starts the X server and the bus; false (with Error()) when one failed.
    bool Start();
    QString Error() const { return m_error; }

    QString Display() const { return m_display; }
    QString BusAddress() const { return m_busAddress; }
    // A path inside the session's own scratch folder.
    QString Path(const QString& name) const;
    QString SettingsPath() const;

    // The environment every program of the session runs with.
    QProcessEnvironment Environment() const { return m_env; }
    // Sets one variable for every program the session starts from now on.
    void SetEnvironment(const QString& name, const QString& value) { m_env.insert(name, value); }

    // Writes the settings file through the settings store, over what it
    // holds: keys are "Section/Key". Music and the spoken time are off unless
    // a test sets them.
    void WriteSettings(const QVariantMap& values);
    // Reads one value of the settings file as the store gives it.
    QVariant ReadSetting(const QString& key) const;

    // Writes `json` and builds the document `name` from it with zorvane-tool;
    // gives its path, or empty (with Error()) on failure.
    QString BuildDocument(const QString& name, const QJsonObject& json);

    // Starts the program with `args` in this session (not waiting for it).
    void StartProgram(QProcess* program, const QStringList& args) const;
    // Runs an outside tool (xdotool, xwininfo, ...) to its end in this session.
    ToolRun Run(const QString& program, const QStringList& args, int timeoutMs = kTestWaitMs) const;
    // Starts a helper that prints "ready" when it is, and waits for that line.
    bool StartHelper(QProcess* helper, const QString& program, const QStringList& args);
    // Starts a window manager (openbox, with its default settings) on the
    // server and waits until it manages the screen; false (with Error())
    // when it does not.
    bool StartWindowManager(QProcess* manager);

    // Top-level windows whose title matches `pattern` (a regular expression),
    // only those mapped when `onlyVisible`.
    QStringList FindWindows(const QString& pattern, bool onlyVisible) const;
    std::optional<XWindow> Window(const QString& id) const;
    // Waits for exactly one window titled `pattern` to be viewable; gives its id.
    QString WaitForVisibleWindow(const QString& pattern, int timeoutMs) const;
    // Waits until the window `id` is (or is not) viewable.
    bool WaitForViewable(const QString& id, bool viewable, int timeoutMs) const;
    // Presses keys on the server as the keyboard would (xdotool key syntax).
    bool PressKeys(const QString& keys) const;
    // The whole screen as the user sees it.
    QImage Screenshot() const;

private:
    QTemporaryDir m_dir;
    QProcess m_xvfb;
    QProcess m_bus;
    QString m_display;
    QString m_busAddress;
    QProcessEnvironment m_env;
    QString m_error;
};

// Polls `done` until it holds or `timeoutMs` has passed; the last answer.
bool PollUntil(const std::function<bool()>& done, int timeoutMs);

// Lets a running program end on SIGTERM; false when it did not end in time
// or did not end with code 0.
bool TerminateProgram(QProcess* program);
