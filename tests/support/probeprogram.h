#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdio>

// What the probe programs share, which a test starts on its X server to
// watch windows from the inside: the lines they report, and the time limit
// the test gives them.

// One line on standard output, at once: the test reads it while the probe runs.
inline void Say(const QString& line) {
    std::fputs(qPrintable(line + '\n'), stdout);
    std::fflush(stdout);
}

// The probe's arguments when there are `count` after its name, the last of
// them the time limit in milliseconds, past which it ends with 1; else a
// usage line is said and the list is empty.
inline QStringList ProbeArguments(QCoreApplication& app, int count, const char* usage) {
    const QStringList args = app.arguments();
    if (args.size() < count + 1) {
        Say(QStringLiteral("usage: ") + QLatin1String(usage));
        return {};
    }
    QTimer::singleShot(args[count].toInt(), &app, [&app] { app.exit(1); });
    return args;
}
