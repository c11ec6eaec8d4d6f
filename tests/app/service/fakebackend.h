/*
 * Stands in for the program behind the service. Each call appends a line naming it and its
 * arguments to calls, in order, and returns whatever reply and reminders the test placed in the
 * public fields. Tests compare calls with expected lines, for example "AddReminder tomorrow 9:00
 * tea|" for an expression with empty text.
 */
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "app/service/servicebackend.h"

// A program that writes down what it was asked and answers as the test says.
class FakeBackend : public ServiceBackend {
public:
    ServiceReply AddReminder(const QString& expression, const QString& text,
                             QString* resolved) override {
        // The resolved time is always the same fixed value, so a request that reached this backend
        // can be recognised by its printed time.
        calls << QStringLiteral("AddReminder %1|%2").arg(expression, text);
        *resolved = QStringLiteral("2024-05-16T09:00:00");
        return reply;
    }
    QList<ScriptReminder> ListReminders() override {
        calls << QStringLiteral("ListReminders");
        return reminders;
    }
    ServiceReply TurnOff() override { return Note(QStringLiteral("TurnOff")); }
    ServiceReply Postpone(int minutes) override {
        return Note(QStringLiteral("Postpone %1").arg(minutes));
    }
    ServiceReply ToggleClock() override { return Note(QStringLiteral("ToggleClock")); }
    ServiceReply ToggleWindow() override { return Note(QStringLiteral("ToggleWindow")); }
    ServiceReply ChangeWallpaper() override { return Note(QStringLiteral("ChangeWallpaper")); }
    ServiceReply PasteQuick(int index) override {
        return Note(QStringLiteral("PasteQuick %1").arg(index));
    }
    ServiceReply OpenStopwatch() override { return Note(QStringLiteral("OpenStopwatch")); }
    ServiceReply SyncNow() override { return Note(QStringLiteral("SyncNow")); }

    QStringList calls;
    // A default-constructed reply is returned until a test sets another.
    ServiceReply reply;
    QList<ScriptReminder> reminders;

private:
    ServiceReply Note(const QString& call) {
        calls << call;
        return reply;
    }
};
