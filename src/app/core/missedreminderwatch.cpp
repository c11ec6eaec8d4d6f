#include "app/core/missedreminderwatch.h"

#include <QSignalBlocker>
#include <QStyle>

#include <algorithm>

#include <cstdio>
#include <utility>

#include "alarm/alarmengine.h"
#include "alarm/missedreminderactions.h"
#include "alarm/reminderwindows.h"
#include "app/core/currentscreen.h"
#include "app/core/documentsession.h"
#include "app/lastseenstore.h"
#include "app/windowplacement.h"
#include "model/alarmdoc.h"
#include "model/alarmline.h"
#include "model/clock.h"
#include "model/datetimespan.h"
#include "platform/logindsleepwatch.h"
#include "platform/sleepwatch.h"
#include "platform/timerfdwakealarm.h"
#include "platform/wakealarm.h"
#include "strings/stringtable.h"

namespace {

QString Text(const char* key) {
    return StringTable::Instance().Dialog(QStringLiteral("missedReminders"),
                                          QString::fromLatin1(key));
}

// Whole seconds from `from` to `to` (0 when either is not valid).
int64_t SecondsBetween(const DateTime& from, const DateTime& to) {
    const DateTimeSpan span = to - from;
    return span.IsValid() ? span.GetTotalSeconds() : 0;
}

}  // namespace

MissedReminderWatch::Backends MissedReminderWatch::Backends::System() {
    return Backends{std::make_unique<LastSeenStore>(), std::make_unique<LogindSleepWatch>(),
                    std::make_unique<TimerfdWakeAlarm>(), std::make_unique<MissedReminderStore>()};
}

MissedReminderWatch::MissedReminderWatch(Parts parts, Backends backends, QWidget* dialogParent)
    : m_doc(parts.doc),
      m_session(parts.session),
      m_engine(parts.engine),
      m_clock(parts.clock),
      m_backends(std::move(backends)),
      m_dialogParent(dialogParent),
      m_wake(*m_backends.wake) {
    m_backends.sleep->SetSleepHandler([this](bool sleeping) { OnSleep(sleeping); });
    m_backends.sleep->SetErrorHandler([this](const std::string& error) { Complain(error); });
    m_backends.wake->SetHandlers(
        [this] {
            // Woken for a window (or it simply came): arm for the one after.
            if (m_started) {
                UpdateWake(m_clock.Now());
            }
        },
        [this] {
            if (m_started) {
                m_wake.Invalidate();
                UpdateWake(m_clock.Now());
            }
        });
    connect(&m_session, &DocumentSession::documentChanged, this,
            &MissedReminderWatch::OnDocumentChanged);
}

MissedReminderWatch::~MissedReminderWatch() {
    delete m_dialog.data();
    m_backends.sleep->SetSleepHandler({});
    m_backends.sleep->SetErrorHandler({});
    m_backends.wake->SetHandlers({}, {});
}

void MissedReminderWatch::SetPostponeAsker(CMissedRemindersDlg::PostponeAsker asker) {
    m_askPostpone = std::move(asker);
    if (m_dialog && m_askPostpone) {
        m_dialog->SetPostponeAsker(m_askPostpone);
    }
}

void MissedReminderWatch::Start() {
    if (m_started) {
        return;
    }
    m_started = true;
    const DateTime now = m_clock.Now();
    m_path = m_session.Path();
    LoadWaiting();
    m_tracker.Reset(m_backends.store->LastSeen(m_path));
    Report(m_tracker.Advance(m_doc, now));
    StoreLastSeen(now);
    m_fingerprint = ReminderWindows::Fingerprint(m_doc);
    m_revision = m_doc.Revision();
    m_nextBoundary = ReminderWindows::NextBoundary(m_doc, now);
    UpdateWake(now);
    UpdateSleepLock();
}

void MissedReminderWatch::OnTick(int64_t plannedStep) {
    if (!m_started) {
        return;
    }
    const DateTime now = m_clock.Now();
    const int64_t step = SecondsBetween(m_tracker.LastSeen(), now);
    // Ticks come a second apart, or as far apart as the wake-up rested;
    // anything else is the clock set, or sleep that nobody announced.
    const bool jumped = m_tracker.LastSeen().IsValid() && (step > plannedStep + 1 || step < 0);
    std::vector<MissedReminder> found;
    if (jumped) {
        found = m_tracker.Advance(m_doc, now);
        Report(found);
    } else {
        // The tick rested no longer than until the next window could open.
        m_tracker.Follow(now);
    }

    // The document's windows moved (an edit, an import, an alarm started or
    // ended): announced by the document itself, not found by looking at
    // every reminder on every tick.
    const bool changed = m_doc.Revision() != m_revision;
    if (changed) {
        m_revision = m_doc.Revision();
        m_fingerprint = ReminderWindows::Fingerprint(m_doc);
    }
    // Written only when a window opened or closed since the last write: after
    // a crash, windows after the stored moment are exactly those not seen.
    const int64_t sinceStored = SecondsBetween(m_lastStored, now);
    const bool boundaryPassed = m_nextBoundary.IsValid() && !(now < m_nextBoundary);
    const bool storeNow =
        !found.empty() || jumped || !m_lastStored.IsValid() || boundaryPassed || sinceStored < 0;
    if (storeNow) {
        StoreLastSeen(now);
    }
    if (storeNow || changed) {
        m_nextBoundary = ReminderWindows::NextBoundary(m_doc, now);
    }
    if (jumped) {
        m_wake.Invalidate();
    }
    const bool reached = m_wake.ArmedFor().IsValid() && !(now < m_wake.ArmedFor());
    // A wake-up that could not be set is tried again at each tick (the
    // program's pulse then wakes at least each minute); otherwise the next
    // window stands until the document, the clock or the wake-up moves it.
    if (changed || jumped || reached || m_wakeFailed) {
        UpdateWake(now);
    }
    UpdateSleepLock();
}

void MissedReminderWatch::Stop() {
    if (!m_started) {
        return;
    }
    StoreLastSeen(m_clock.Now(), LastSeenStore::Durability::OnDisk);
    SaveWaiting(m_path);
    m_backends.sleep->ReleaseSleepDelay();
    m_started = false;
}

void MissedReminderWatch::ReportUnanswered(const std::vector<MissedReminder>& unanswered) {
    Report(unanswered);
}

int MissedReminderWatch::NotAnsweredCount() const {
    return m_dialog ? int(m_dialog->NotAnsweredCount()) : 0;
}

void MissedReminderWatch::SaveWaiting(const QString& path) {
    if (!m_backends.waiting || path.isEmpty()) {
        return;
    }
    const std::vector<MissedReminder> none;
    QString error;
    if (!m_backends.waiting->Save(path, m_dialog ? m_dialog->Missed() : none, &error)) {
        Complain(error.toStdString());
    }
}

void MissedReminderWatch::LoadWaiting() {
    if (!m_backends.waiting || m_path.isEmpty()) {
        return;
    }
    QString error;
    const std::vector<MissedReminder> waiting = m_backends.waiting->Load(m_path, &error);
    if (!error.isEmpty()) {
        Complain(error.toStdString());
    }
    Report(waiting);
}

void MissedReminderWatch::OnSleep(bool sleeping) {
    if (!m_started) {
        return;
    }
    const DateTime now = m_clock.Now();
    Report(m_tracker.Advance(m_doc, now));
    StoreLastSeen(now, LastSeenStore::Durability::OnDisk);
    m_asleep = sleeping;
    if (sleeping) {
        // Noted: the machine may go to sleep now.
        m_backends.sleep->ReleaseSleepDelay();
        return;
    }
    m_wake.Invalidate();
    UpdateWake(now);
    UpdateSleepLock();
    emit wokeUp();
}

void MissedReminderWatch::OnDocumentChanged() {
    if (!m_started) {
        return;
    }
    const DateTime now = m_clock.Now();
    const QString path = m_session.Path();
    const uint64_t fingerprint = ReminderWindows::Fingerprint(m_doc);
    if (fingerprint == m_fingerprint) {
        // The reminders that were running are still there: the document was
        // saved under another name (or the same reminders opened again), so it
        // was seen running up to now.
        m_path = path;
        StoreLastSeen(now);
        SaveWaiting(m_path);
        return;
    }
    // Another document: the one before was last seen at the last tick, and
    // this one is checked against its own moment.
    if (!m_path.isEmpty() && m_tracker.LastSeen().IsValid() &&
        !m_backends.store->Store(m_path, m_tracker.LastSeen())) {
        Complain("the last moment seen could not be written");
    }
    SaveWaiting(m_path);
    if (m_dialog) {
        // Kept above for the document they belong to, not cleared there.
        const QSignalBlocker quiet(m_dialog.data());
        m_dialog->Clear();
        m_dialog->hide();
        emit waitingChanged();
    }
    m_path = path;
    LoadWaiting();
    m_tracker.Reset(m_backends.store->LastSeen(m_path));
    Report(m_tracker.Advance(m_doc, now));
    StoreLastSeen(now);
    m_fingerprint = fingerprint;
    m_revision = m_doc.Revision();
    m_nextBoundary = ReminderWindows::NextBoundary(m_doc, now);
    m_wake.Invalidate();
    UpdateWake(now);
}

void MissedReminderWatch::Report(const std::vector<MissedReminder>& found) {
    if (found.empty()) {
        return;
    }
    if (!m_dialog) {
        CMissedRemindersDlg::Handlers handlers{
            [this](const MissedReminder& missed) {
                MissedReminderActions::ShowNow(m_doc, missed, m_clock.Now());
            },
            [this](const MissedReminder& missed, int32_t seconds) { Postpone(missed, seconds); },
            [this](const MissedReminder& missed) {
                MissedReminderActions::Dismiss(m_doc, missed);
            }};
        const auto texts = [](const QString& key) {
            return StringTable::Instance().Dialog(QStringLiteral("missedReminders"), key);
        };
        const auto postponeTexts = [](const QString& key) {
            return StringTable::Instance().Dialog(QStringLiteral("postpone"), key);
        };
        m_dialog = new CMissedRemindersDlg(m_clock, std::move(handlers), m_dialogParent, texts,
                                           postponeTexts);
        if (m_askPostpone) {
            m_dialog->SetPostponeAsker(m_askPostpone);
        }
        connect(&StringTable::Instance(), &StringTable::languageChanged, m_dialog.data(),
                &CMissedRemindersDlg::ReloadTexts);
        connect(m_dialog.data(), &CMissedRemindersDlg::missedChanged, this, [this] {
            SaveWaiting(m_path);
            emit waitingChanged();
        });
    }
    m_dialog->AddMissed(found);
    m_dialog->show();
    KeepDialogClearOfClock();
    RaiseDialog();
}

void MissedReminderWatch::AnsweredElsewhere(size_t index, const DateTime& when) {
    const CAlarmLine* alarm = m_doc.AlarmAt(index);
    if (!m_dialog || alarm == nullptr || !when.IsValid()) {
        return;
    }
    m_dialog->Drop([&](const MissedReminder& missed) {
        return missed.IsReminder(*alarm) && !(when < missed.due);
    });
}

void MissedReminderWatch::Postpone(const MissedReminder& missed, int32_t seconds) {
    const CAlarmLine* alarm = MissedReminderActions::Find(m_doc, missed);
    const DateTime from = alarm != nullptr ? alarm->m_dtTime : DateTime::MakeInvalid();
    if (!MissedReminderActions::Postpone(m_doc, missed, m_clock.Now(), seconds) ||
        alarm == nullptr || seconds == 0) {
        return;
    }
    for (size_t i = 0; i < m_doc.GetAlarmCount(); ++i) {
        if (m_doc.AlarmAt(i) == alarm) {
            emit reminderPostponed(i, from, alarm->m_dtTime);
            return;
        }
    }
}

void MissedReminderWatch::RaiseDialog() {
    if (m_dialog && m_dialog->isVisible()) {
        m_dialog->raise();
        m_dialog->activateWindow();
    }
}

void MissedReminderWatch::KeepDialogClearOfClock() {
    const QRect clock = m_clockArea ? m_clockArea() : QRect();
    if (clock.isEmpty()) {
        return;
    }
    // The window manager's title bar sits above the window's own area; its
    // height is the style's until the window manager has framed it.
    const QRect inner = m_dialog->geometry();
    const int titleBar = std::max(inner.top() - m_dialog->frameGeometry().top(),
                                  m_dialog->style()->pixelMetric(QStyle::PM_TitleBarHeight));
    const QRect whole = inner.adjusted(0, -titleBar, 0, 0);
    if (!whole.intersects(clock)) {
        return;
    }
    const int top = WindowPlacement::TopClearing(whole.top(), whole.height(), clock.top(),
                                                 clock.bottom(), CurrentScreenInfo().height);
    m_dialog->move(m_dialog->x(), top + titleBar + (m_dialog->y() - inner.top()));
}

void MissedReminderWatch::StoreLastSeen(const DateTime& moment,
                                        LastSeenStore::Durability durability) {
    m_lastStored = moment;
    if (!m_path.isEmpty() && !m_backends.store->Store(m_path, moment, durability)) {
        Complain("the last moment seen could not be written");
    }
}

void MissedReminderWatch::UpdateWake(const DateTime& now) {
    const WakeScheduler::Outcome outcome = m_wake.Update(m_doc, now);
    m_wakeFailed = outcome == WakeScheduler::Outcome::Failed;
    switch (outcome) {
        case WakeScheduler::Outcome::Refused:
            Complain(Text("wakeRefused").toStdString() + " (" + m_wake.LastError() + ")");
            emit wakeRefused();
            break;
        case WakeScheduler::Outcome::Failed:
            Complain("the wake-up for the next reminder could not be set: " + m_wake.LastError());
            break;
        default:
            break;
    }
}

void MissedReminderWatch::UpdateSleepLock() {
    SleepWatch& sleep = *m_backends.sleep;
    const bool showing = m_engine.IsAlarmShowing() || m_engine.IsAlarmInProgress();
    if (showing && !m_asleep) {
        if (!sleep.HoldsSleepDelay()) {
            sleep.HoldSleepDelay(Text("sleepReason").toStdString());
        }
    } else if (sleep.HoldsSleepDelay()) {
        sleep.ReleaseSleepDelay();
    }
}

void MissedReminderWatch::Complain(const std::string& message) {
    if (m_complaints.insert(message).second) {
        std::fprintf(stderr, "zorvane: %s\n", message.c_str());
    }
}
