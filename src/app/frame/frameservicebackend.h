#pragma once

#include "app/service/alarmsignaltracker.h"
#include "app/service/servicebackend.h"

class CAlarmApp;
class CMainFrame;

// What the D-Bus service asks, carried out by the running program: reminders
// added to and listed from its document, the showing alarm turned off or put
// off through the engine, and the commands of the main window. It follows
// the frame's ticks to tell the service when alarms start and end. Made once
// the main window exists; every request is refused once it is closing.
class FrameServiceBackend final : public ServiceBackend {
    Q_OBJECT

public:
    explicit FrameServiceBackend(CAlarmApp& app, QObject* parent = nullptr);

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

private:
    // The main window while it takes commands, else null.
    CMainFrame* Frame() const;
    static ServiceReply Closing();
    ServiceReply Command(int id);
    ServiceReply StopShowing(int32_t postponeSeconds);
    void OnTick();

    CAlarmApp& m_app;
    AlarmSignalTracker m_tracker;
};
