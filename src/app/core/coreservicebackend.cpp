/*
 * Answers service requests by acting on the ProgramCore it is given. Each request that changes
 * something first checks whether the core has shut down and then refuses with NotReady. Named
 * toggles go through the core's command table by id, so they behave exactly like the menu
 * commands. The core's ticked signal drives OnTick, which passes the showing reminders to a
 * tracker and emits alarmStarted and alarmEnded from its results.
 */
#include "app/core/coreservicebackend.h"

#include "alarm/alarmengine.h"
#include "app/appsettings.h"
#include "app/commandids.h"
#include "app/core/programcore.h"
#include "app/service/scriptedreminders.h"
#include "desktop/wallpaperchanger.h"
#include "model/alarmdoc.h"
#include "platform/interfaceformat.h"

CoreServiceBackend::CoreServiceBackend(ProgramCore& core, QObject* parent)
    : ServiceBackend(parent), m_core(core) {
    // Every core tick reaches OnTick; the check for a shut-down core happens there.
    connect(&m_core, &ProgramCore::ticked, this, &CoreServiceBackend::OnTick);
}

bool CoreServiceBackend::Closing() const {
    return m_core.IsShutDown();
}

ServiceReply CoreServiceBackend::ClosingReply() {
    return ServiceReply::Refused(ServiceReply::Error::NotReady,
                                 QStringLiteral("Zorvane is closing"));
}

ServiceReply CoreServiceBackend::AddReminder(const QString& expression, const QString& text,
                                             QString* resolved) {
    if (Closing()) {
        return ClosingReply();
    }
    // Weeks start where the calendar and the editors start them; Qt counts
    // from Monday 1 to Sunday 7, the parser from Sunday 1 to Saturday 7.
    const InterfaceFormat format(m_core.Settings().Language);
    // Converting between the two numberings: Monday 1 becomes 1 % 7 + 1 = 2, Saturday 6 becomes 7,
    // and Sunday 7 becomes 0 + 1 = 1.
    const int firstDay = format.FirstDayOfWeek() % 7 + 1;
    CAlarmDoc& doc = m_core.Document();
    const ScriptedAddition added =
        AddScriptedReminder(doc, expression.toStdString(), text.toStdString(),
                            m_core.GetClock().Now(), firstDay, format.ForTypedReminders());
    // On failure, resolved is left untouched; on success it is written through the pointer, so
    // callers must pass a non-null one.
    if (!added.ok) {
        // A text past the reminders' length is out of range, not unreadable.
        return ServiceReply::Refused(
            added.tooLong ? ServiceReply::Error::OutOfRange : ServiceReply::Error::BadExpression,
            QString::fromStdString(added.error));
    }
    // The lists, the calendar and the title's "*" show it at once.
    doc.UpdateAllViews();
    *resolved = QString::fromStdString(added.due);
    return ServiceReply::Done();
}

QList<ScriptReminder> CoreServiceBackend::ListReminders() {
    QList<ScriptReminder> reminders;
    const CAlarmDoc& doc = m_core.Document();
    // Lists one entry per alarm in document order; any state other than Inactive counts as active.
    for (size_t i = 0; i < doc.GetAlarmCount(); ++i) {
        const CAlarmLine* line = doc.AlarmAt(i);
        reminders.append({QString::fromStdString(ReminderDueText(*line)),
                          QString::fromStdString(line->m_strText),
                          line->m_nState != CAlarmLine::Inactive});
    }
    return reminders;
}

ServiceReply CoreServiceBackend::StopShowing(int32_t postponeSeconds) {
    if (Closing()) {
        return ClosingReply();
    }
    // Like the buttons of the desktop notification: the reminders showing at
    // this moment, without their exit action.
    if (!m_core.StopShowingAlarms(postponeSeconds)) {
        // StopShowingAlarms returning false means nothing was showing, which is reported as
        // NoAlarm.
        return ServiceReply::Refused(ServiceReply::Error::NoAlarm,
                                     QStringLiteral("No alarm is showing"));
    }
    return ServiceReply::Done();
}

ServiceReply CoreServiceBackend::TurnOff() {
    // A postponement of zero seconds turns the showing reminders off.
    return StopShowing(0);
}

ServiceReply CoreServiceBackend::Postpone(int minutes) {
    // Minutes become seconds, so 10 becomes 600.
    return StopShowing(minutes * 60);
}

ServiceReply CoreServiceBackend::Command(int id) {
    // Both a closing core and an id the table does not hold return the NotReady reply.
    if (Closing() || !m_core.Commands().Run(id)) {
        return ClosingReply();
    }
    return ServiceReply::Done();
}

ServiceReply CoreServiceBackend::ToggleClock() {
    return Command(kCmdViewClock);
}

ServiceReply CoreServiceBackend::ToggleWindow() {
    return Command(kCmdShowHide);
}

ServiceReply CoreServiceBackend::OpenStopwatch() {
    return Command(kCmdStopwatch);
}

ServiceReply CoreServiceBackend::SyncNow() {
    if (Closing()) {
        return ClosingReply();
    }
    // The table's enabled test for this id is the sync link's HasAccount, and IsEnabled is also
    // false if the id is not registered.
    if (!m_core.Commands().IsEnabled(kCmdSyncNow)) {
        return ServiceReply::Refused(
            ServiceReply::Error::NoAccount,
            QStringLiteral("No calendar account is set up (Tools > Configuration > "
                           "Calendar account)"));
    }
    return Command(kCmdSyncNow);
}

ServiceReply CoreServiceBackend::ChangeWallpaper() {
    if (Closing()) {
        return ClosingReply();
    }
    // A result of zero from ChangeWallpaper is refused with NoWallpaper.
    if (m_core.Wallpaper().ChangeWallpaper(true) == 0) {
        return ServiceReply::Refused(
            ServiceReply::Error::NoWallpaper,
            QStringLiteral("The wallpaper changer is off, stands still today, or finds no "
                           "picture in its folders"));
    }
    return ServiceReply::Done();
}

ServiceReply CoreServiceBackend::PasteQuick(int index) {
    if (Closing()) {
        return ClosingReply();
    }
    // The service counts strings from one, the core from zero, so index 1 asks for
    // PasteQuickText(0).
    if (!m_core.PasteQuickText(index - 1)) {
        return ServiceReply::Refused(
            ServiceReply::Error::NoQuickString,
            QStringLiteral("The document has no quick-paste string %1").arg(index));
    }
    return ServiceReply::Done();
}

void CoreServiceBackend::OnTick() {
    if (Closing()) {
        return;
    }
    AlarmEngine& engine = m_core.Engine();
    // Most ticks show nothing and knew of nothing: no walk of the list.
    if (!engine.IsAlarmShowing() && !m_tracker.Tracking()) {
        return;
    }
    // The tracker compares the reminders showing now with what it saw before. Each newly started
    // text is emitted once, and alarmEnded is emitted at most once per tick.
    const AlarmSignalTracker::News news = m_tracker.Update(engine.ShowingReminders());
    for (const std::string& text : news.started) {
        emit alarmStarted(QString::fromStdString(text));
    }
    if (news.ended) {
        emit alarmEnded();
    }
}
