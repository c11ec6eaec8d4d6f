/*
 * Drives outside programs from tests, with every wait bounded by kTestWaitMs. StartPrivateBus and
 * StartStandIn both take the first line the child prints through ReadProcessLine: the bus address
 * or the word ready. When that line does not arrive, they clean up with StopProcess. RunTool runs
 * a program to its end, and RunUntil pumps this process's events. ScopedEnv puts back one variable
 * of this process when it is destroyed.
 */
#include "testprocesses.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

void EnsureTestApplication() {
    if (!QCoreApplication::instance()) {
        // QCoreApplication keeps a reference to argc and uses argv, so both are static and live as
        // long as the application. The application is created only once.
        static int argc = 1;
        static char name[] = "zrv_tests";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }
}

bool ReadProcessLine(QProcess& process, QByteArray* line) {
    const QDeadlineTimer deadline(kTestWaitMs);
    while (!process.canReadLine()) {
        if (deadline.hasExpired() || process.state() == QProcess::NotRunning ||
            !process.waitForReadyRead(int(deadline.remainingTime()))) {
            // A process that has exited or stopped writing may still have a whole line buffered,
            // so that is checked before giving up.
            if (!process.canReadLine()) {
                return false;
            }
        }
    }
    *line = process.readLine().trimmed();
    return true;
}

void StopProcess(QProcess* process) {
    if (process && process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(kTestWaitMs);
    }
}

bool RunUntil(const std::function<bool()>& done, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents returns at once when nothing is queued: a short pause
        // keeps the loop from taking a whole core from the programs it waits for.
        QThread::msleep(5);
    }
    return true;
}

ToolResult RunTool(const QString& program, const QStringList& args) {
    EnsureTestApplication();
    QProcess process;
    process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    process.start(program, args);
    ToolResult result;
    // A tool that does not finish in time is killed, and the default result is returned: exitCode
    // -1 and empty output.
    if (!process.waitForFinished(kTestWaitMs)) {
        StopProcess(&process);
        return result;
    }
    // A crash also reports -1, so from the code alone a crash looks the same as a timeout.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = process.readAllStandardOutput().trimmed().toStdString();
    return result;
}

QString StartPrivateBus(QProcess* bus, const QString& dir) {
    EnsureTestApplication();
    const QString config = dir + QStringLiteral("/bus.conf");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        return QString();
    }
    file.write(
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig>\n"
        "  <type>session</type>\n"
        "  <listen>unix:path=" +
        dir.toUtf8() +
        "/bus</listen>\n"
        "  <policy context=\"default\">\n"
        "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
        "    <allow eavesdrop=\"true\"/>\n"
        "    <allow own=\"*\"/>\n"
        "  </policy>\n"
        "</busconfig>\n");
    file.close();
    bus->setProcessChannelMode(QProcess::SeparateChannels);
    bus->start(QStringLiteral("dbus-daemon"),
               {"--config-file=" + config, "--nofork", "--print-address"});
    QByteArray address;
    if (!bus->waitForStarted(kTestWaitMs) || !ReadProcessLine(*bus, &address)) {
        StopProcess(bus);
        return QString();
    }
    return QString::fromUtf8(address);
}

bool StartStandIn(QProcess* standin, const QString& program, const QString& address,
                  const QString& mode) {
    EnsureTestApplication();
    QStringList args{address};
    if (!mode.isEmpty()) {
        args << mode;
    }
    standin->start(program, args);
    QByteArray line;
    if (!standin->waitForStarted(kTestWaitMs) || !ReadProcessLine(*standin, &line) ||
        line != "ready") {
        StopProcess(standin);
        return false;
    }
    return true;
}

ScopedEnv::ScopedEnv(const char* name, const QByteArray& value)
    : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
    qputenv(name, value);
}

ScopedEnv::~ScopedEnv() {
    if (m_had) {
        qputenv(m_name.constData(), m_old);
    } else {
        qunsetenv(m_name.constData());
    }
}
