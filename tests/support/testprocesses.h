#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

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

// Runs a tool to its end with the environment of this process.
struct ToolResult {
    int exitCode = -1;
    std::string output;
};
ToolResult RunTool(const QString& program, const QStringList& args);

// Starts a private session bus in `dir` whose configuration starts no
// services on demand; gives its address, or empty on failure.
QString StartPrivateBus(QProcess* bus, const QString& dir);

// Sets an environment variable of this process for the lifetime of the
// object, and puts back what was there before.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};
