/*
 * Carries out the service's requests inside the running program. Each request that needs the main
 * window asks Frame() first and is refused as NotReady when that is null, including while the
 * window is being destroyed. TurnOff and Postpone share StopShowing, and the window, clock and
 * stopwatch requests share Command, which runs a frame command id. OnTick follows the frame's
 * ticks and turns the tracker's news into alarmStarted and alarmEnded signals.
 */
#include "app/frame/frameservicebackend.h"

#include "alarm/alarmengine.h"
#include "app/commandids.h"
#include "app/frame/alarmapp.h"
#include "app/frame/mainframe.h"
#include "app/service/scriptedreminders.h"
#include "desktop/wallpaperchanger.h"
#include "model/alarmdoc.h"
#include "platform/interfaceformat.h"

FrameServiceBackend::FrameServiceBackend(CAlarmApp& app, QObject* parent)
    : ServiceBackend(parent), m_app(app) {
    // Connected only when the frame exists at construction; without it no alarm signals are ever
    // sent.
    if (CMainFrame* frame = app.Frame()) {
        connect(frame, &CMainFrame::ticked, this, &FrameServiceBackend::OnTick);
    }
}

CMainFrame* FrameServiceBackend::Frame() const {
    CMainFrame* frame = m_app.Frame();
    return frame != nullptr && !frame->IsDestroyed() ? frame : nullptr;
}

ServiceReply FrameServiceBackend::Closing() {
    return ServiceReply::Refused(ServiceReply::Error::NotReady,
                                 QStringLiteral("Zorvane is closing"));
}

ServiceReply FrameServiceBackend::AddReminder(const QString& expression, const QString& text,
                                              QString* resolved) {
    if (Frame() == nullptr) {
        return Closing();
    }
    // Weeks start where the calendar and the editors start them; Qt counts
    // from Monday 1 to Sunday 7, the parser from Sunday 1 to Saturday 7.
    const int firstDay = InterfaceFormat(m_app.Settings().Language).FirstDayOfWeek() % 7 + 1;
    CAlarmDoc& doc = m_app.Document();
    const ScriptedAddition added = AddScriptedReminder(
        doc, expression.toStdString(), text.toStdString(), m_app.GetClock().Now(), firstDay);
    if (!added.ok) {
        return ServiceReply::Refused(ServiceReply::Error::BadExpression,
                                     QString::fromStdString(added.error));
    }
    // The lists, the calendar and the title's "*" show it at once.
    doc.UpdateAllViews();
    *resolved = QString::fromStdString(added.due);
    return ServiceReply::Done();
}

// Reads the document alone, so it answers even while the frame is closing.
QList<ScriptReminder> FrameServiceBackend::ListReminders() {
    QList<ScriptReminder> reminders;
    const CAlarmDoc& doc = m_app.Document();
    for (size_t i = 0; i < doc.GetAlarmCount(); ++i) {
        const CAlarmLine* line = doc.AlarmAt(i);
        // A reminder counts as active in any state but Inactive.
        reminders.append({QString::fromStdString(ReminderDueText(*line)),
                          QString::fromStdString(line->m_strText),
                          line->m_nState != CAlarmLine::Inactive});
    }
    return reminders;
}

ServiceReply FrameServiceBackend::StopShowing(int32_t postponeSeconds) {
    CMainFrame* frame = Frame();
    if (frame == nullptr) {
        return Closing();
    }
    AlarmEngine& engine = frame->Engine();
    // Like the buttons of the desktop notification: the reminders showing at
    // this moment, without their exit action.
    if (!engine.StopAlarms(engine.ShowingReminders(), false, postponeSeconds)) {
        return ServiceReply::Refused(ServiceReply::Error::NoAlarm,
                                     QStringLiteral("No alarm is showing"));
    }
    // Turned off or moved on: the reminders' stored state or time changed.
    m_app.Document().SetModifiedFlag();
    m_app.Document().UpdateAllViews();
    return ServiceReply::Done();
}

ServiceReply FrameServiceBackend::TurnOff() {
    return StopShowing(0);
}

ServiceReply FrameServiceBackend::Postpone(int minutes) {
    // Minutes become seconds: Postpone(5) puts the alarm off by 300.
    return StopShowing(minutes * 60);
}

ServiceReply FrameServiceBackend::Command(int id) {
    CMainFrame* frame = Frame();
    if (frame == nullptr) {
        return Closing();
    }
    frame->OnCommand(id);
    return ServiceReply::Done();
}

ServiceReply FrameServiceBackend::ToggleClock() {
    return Command(kCmdViewClock);
}

ServiceReply FrameServiceBackend::ToggleWindow() {
    return Command(kCmdShowHide);
}

ServiceReply FrameServiceBackend::OpenStopwatch() {
    return Command(kCmdStopwatch);
}

ServiceReply FrameServiceBackend::ChangeWallpaper() {
    CMainFrame* frame = Frame();
    if (frame == nullptr) {
        return Closing();
    }
    // A result of 0 is taken to mean that no picture was set.
    if (frame->Wallpaper().ChangeWallpaper(true) == 0) {
        return ServiceReply::Refused(
            ServiceReply::Error::NoWallpaper,
            QStringLiteral("The wallpaper changer is off, stands still today, or finds no "
                           "picture in its folders"));
    }
    return ServiceReply::Done();
}

ServiceReply FrameServiceBackend::PasteQuick(int index) {
    CMainFrame* frame = Frame();
    if (frame == nullptr) {
        return Closing();
    }
    // The service counts quick strings from 1, the frame from 0: PasteQuick(1) pastes entry 0.
    if (!frame->PasteQuickText(index - 1)) {
        return ServiceReply::Refused(
            ServiceReply::Error::NoQuickString,
            QStringLiteral("The document has no quick-paste string %1").arg(index));
    }
    return ServiceReply::Done();
}

void FrameServiceBackend::OnTick() {
    CMainFrame* frame = Frame();
    if (frame == nullptr) {
        return;
    }
    AlarmEngine& engine = frame->Engine();
    // Most ticks show nothing and knew of nothing: no walk of the list.
    if (!engine.IsAlarmShowing() && !m_tracker.Tracking()) {
        return;
    }
    // The tracker is asked only when something shows or it still tracks; its news gives the text
    // of each reminder that started and whether the showing ended.
    const AlarmSignalTracker::News news = m_tracker.Update(engine.ShowingReminders());
    for (const std::string& text : news.started) {
        emit alarmStarted(QString::fromStdString(text));
    }
    if (news.ended) {
        emit alarmEnded();
    }
}
