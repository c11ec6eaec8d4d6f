#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>

// Helpers for tests that run outside programs: each wait is bounded.
constexpr int kTestWaitMs = 10000;

// QProcess and QtDBus want an application object in this process.
void EnsureTestApplication();

// Reads one line from a running process, at most kTestWaitMs.
bool ReadProcessLine(QProcess& process, QByteArray* line);

// Kills a process that still runs and waits for it.
void StopProcess(QProcess* process);

// Runs this process's events until `done` holds; false when it still does not
// after `timeoutMs`.
bool RunUntil(const std::function<bool()>& done, int timeoutMs = kTestWaitMs);

// Runs a tool to its end with the environment of this process.
struct ToolResult {
    int exitCode = -1;
    std::string output;
};
ToolResult RunTool(const QString& program, const QStringList& args);

// Starts a private session bus in `dir` whose configuration starts no
// services on demand; gives its address, or empty on failure.
QString StartPrivateBus(QProcess* bus, const QString& dir);

// Starts a stand-in service (see standin.h) on the bus at `address`, in the
// mode given ("--refuse", "--silent" or none), and waits until it says it is
// ready; false, with the stand-in stopped, when it does not.
bool StartStandIn(QProcess* standin, const QString& program, const QString& address,
                  const QString& mode = QString());

// Sets an environment variable of this process for the lifetime of the
// object, and puts back what was there before. The name is copied: it may
// come from a temporary.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    QByteArray m_name;
    bool m_had;
    QByteArray m_old;
};
