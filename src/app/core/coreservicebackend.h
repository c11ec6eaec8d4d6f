#pragma once

#include "app/service/alarmsignaltracker.h"
#include "app/service/servicebackend.h"

class ProgramCore;

// What the D-Bus service asks, carried out by the running program: reminders
// added to and listed from its document, the showing alarm turned off or put
// off, and the program's commands through its command table. It follows the
// core's ticks to tell the service when alarms start and end. Every request
// is refused once the program is closing.
class CoreServiceBackend final : public ServiceBackend {
    Q_OBJECT

public:
    explicit CoreServiceBackend(ProgramCore& core, QObject* parent = nullptr);

    ServiceReply AddReminder(const QString& expression, const QString& text,
                             QString* resolved) override;
    QList<ScriptReminder> ListReminders() override;
    ServiceReply TurnOff() override;
    ServiceReply Postpone(int minutes) override;
    ServiceReply ToggleClock() override;
    ServiceReply ToggleWindow() override;
    ServiceReply ChangeWallpaper() override;
    ServiceReply PasteQuick(int index) override;
    ServiceReply OpenStopwatch() override;
    ServiceReply SyncNow() override;

private:
    bool Closing() const;
    static ServiceReply ClosingReply();
    ServiceReply Command(int id);
    ServiceReply StopShowing(int32_t postponeSeconds);
    void OnTick();

    ProgramCore& m_core;
    AlarmSignalTracker m_tracker;
};
