#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "app/service/scriptreminder.h"
#include "app/service/servicereply.h"

// What the scripting service asks of the program. The service checks what a
// caller sent (types, ranges) before it asks; the program carries the request
// out, or says why it cannot. The program also tells the service when alarms
// start and end, for the service's signals.
class ServiceBackend : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Adds the reminder `expression` describes; its remaining words, then
    // `text`, are the reminder's text. `resolved` gets when it falls due (see
    // ReminderDueText).
    virtual ServiceReply AddReminder(const QString& expression, const QString& text,
                                     QString* resolved) = 0;
    virtual QList<ScriptReminder> ListReminders() = 0;
    // Turns off, or puts off by `minutes` (1 to 1440), the reminders showing now.
    virtual ServiceReply TurnOff() = 0;
    virtual ServiceReply Postpone(int minutes) = 0;
    virtual ServiceReply ToggleClock() = 0;
    virtual ServiceReply ToggleWindow() = 0;
    virtual ServiceReply ChangeWallpaper() = 0;
    // `index`: 1, 2 or 3.
    virtual ServiceReply PasteQuick(int index) = 0;
    virtual ServiceReply OpenStopwatch() = 0;
    // Starts a sync with the calendar account (its result shows in the tray
    // tip); refused when no account is set up.
    virtual ServiceReply SyncNow() = 0;

signals:
    // A reminder began showing (once for each showing of each reminder).
    void alarmStarted(const QString& text);
    // Nothing shows any more.
    void alarmEnded();
};
