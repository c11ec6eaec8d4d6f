#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "alarm/dialogs/missedremindersdlg.h"
#include "alarm/missedremindertracker.h"
#include "alarm/wakescheduler.h"
#include "app/lastseenstore.h"
#include "app/missedreminderstore.h"
#include "model/datetime.h"
#include "platform/sleepwatch.h"
#include "platform/wakealarm.h"

class AlarmEngine;
class CAlarmDoc;
class Clock;
class DocumentSession;

// Keeps reminders from being lost while the machine sleeps or the program is
// off. It notes, per document, the last moment the program saw running with
// it (when a window has opened or closed since, before sleep and at exit:
// a window after that moment is one nobody saw); at start, after each wake-up,
// on any tick that finds the clock jumped forward, and when another document
// is opened, it lists the windows that passed unseen in the "Missed
// reminders" window. While an alarm shows it holds a sleep delay lock, so
// going to sleep waits until the moment is noted; and it keeps the machine's
// wake-up armed for the next window to open.
class MissedReminderWatch : public QObject {
    Q_OBJECT

public:
    struct Parts {
        CAlarmDoc& doc;
        DocumentSession& session;
        AlarmEngine& engine;
        const Clock& clock;
    };
    struct Backends {
        std::unique_ptr<LastSeenStore> store;
        std::unique_ptr<SleepWatch> sleep;
        std::unique_ptr<WakeAlarm> wake;
        // Where the list that waits for an answer is kept per document; none:
        // it is not kept past the program's end.
        std::unique_ptr<MissedReminderStore> waiting;

        // The program's own: its folder of moments, logind on the system bus, a
        // timerfd.
        static Backends System();
    };

    MissedReminderWatch(Parts parts, Backends backends, QWidget* dialogParent = nullptr);
    ~MissedReminderWatch() override;

    // The first activation: the document open now is checked against the last
    // moment it was seen.
    void Start();
    // After each tick of the engine. `plannedStep`: the seconds the program's
    // wake-up was let rest before this tick; a longer step is the clock set
    // or a sleep nobody announced.
    void OnTick(int64_t plannedStep = 1);
    // The program ends: the moment is stored and the lock let go.
    void Stop();
    // Alarms that ended with nobody answering them: listed until the user does.
    void ReportUnanswered(const std::vector<MissedReminder>& unanswered);
    // The reminder at `index` was turned off on another machine at `when`:
    // its windows listed here that began by then are answered.
    void AnsweredElsewhere(size_t index, const DateTime& when);
    // How many listed alarms were not answered.
    int NotAnsweredCount() const;

    // The "Missed reminders" window, or null before anything was missed.
    CMissedRemindersDlg* Dialog() const { return m_dialog.data(); }
    // Where the "Missed reminders" window is centred from now on.
    void SetDialogParent(QWidget* parent) { m_dialogParent = parent; }
    // Where the on-screen clock is while it shows: the window, its title bar
    // included, is kept clear of it.
    void SetClockArea(std::function<QRect()> area) { m_clockArea = std::move(area); }
    // The window comes to the front (the main window was shown over it).
    void RaiseDialog();
    // Replaces the postpone dialog the window opens (tests).
    void SetPostponeAsker(CMissedRemindersDlg::PostponeAsker asker);
    // The system does not let the program wake the machine.
    bool WakeRefused() const { return m_wake.Refused(); }
    // The machine's wake-up could not be set; it is tried again at each tick.
    bool WakeFailed() const { return m_wakeFailed; }
    const WakeScheduler& Wake() const { return m_wake; }
    const QString& DocumentPath() const { return m_path; }

signals:
    // The system refused to let the program wake the machine (once).
    void wakeRefused();
    // What the "Missed reminders" window lists changed.
    void waitingChanged();
    // The machine woke up from sleep (after the missed windows were listed).
    void wokeUp();
    // The user put the missed reminder at `index` off from the "Missed
    // reminders" window: its time moved from `from` to `until`.
    void reminderPostponed(size_t index, const DateTime& from, const DateTime& until);

private:
    void OnSleep(bool sleeping);
    void OnDocumentChanged();
    void Report(const std::vector<MissedReminder>& found);
    void Postpone(const MissedReminder& missed, int32_t seconds);
    void KeepDialogClearOfClock();
    // The list as it stands goes to the document's file of waiting reminders.
    void SaveWaiting(const QString& path);
    void LoadWaiting();
    void StoreLastSeen(const DateTime& moment,
                       LastSeenStore::Durability durability = LastSeenStore::Durability::Written);
    void UpdateWake(const DateTime& now);
    void UpdateSleepLock();
    // One line on standard error, once for each different message.
    void Complain(const std::string& message);

    CAlarmDoc& m_doc;
    DocumentSession& m_session;
    AlarmEngine& m_engine;
    const Clock& m_clock;
    Backends m_backends;
    QPointer<QWidget> m_dialogParent;
    MissedReminderTracker m_tracker;
    WakeScheduler m_wake;
    QPointer<CMissedRemindersDlg> m_dialog;
    CMissedRemindersDlg::PostponeAsker m_askPostpone;
    std::function<QRect()> m_clockArea;

    QString m_path;  // the document the moment belongs to; empty for a new one
    DateTime m_lastStored = DateTime::MakeInvalid();
    uint64_t m_fingerprint = 0;
    uint64_t m_revision = 0;  // the document's, when its windows were last looked at
    // The next moment a window opens or closes: the last moment seen is
    // written again once it has passed.
    DateTime m_nextBoundary = DateTime::MakeInvalid();
    bool m_started = false;
    bool m_asleep = false;
    bool m_wakeFailed = false;  // the last arming failed; tried again at each store
    std::set<std::string> m_complaints;
};
