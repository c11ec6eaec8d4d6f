// The watch over missed reminders with the real document, file session,
// engine and settings file, and stand-ins for logind and the wake-up timer:
// time is a manual clock the tests move, jumping across the windows.
#include "app/core/missedreminderwatch.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

#include <utime.h>

#include "alarm/alarmengine.h"
#include "alarm/recordinghost.h"
#include "app/core/documentsession.h"
#include "app/lastseenstore.h"
#include "app/missedreminderstore.h"
#include "model/alarmdoc.h"
#include "model/codepage.h"
#include "model/documentfile.h"
#include "model/manualclock.h"
#include "platform/sleepwatch.h"
#include "platform/wakealarm.h"
#include "strings/stringtable.h"

namespace {

// 2024-05-15 was a Wednesday.
DateTime At(int day, int h, int m, int s = 0) {
    return DateTime(2024, 5, day, h, m, s);
}

class FakeSleepWatch final : public SleepWatch {
public:
    void SetSleepHandler(SleepHandler handler) override { onSleep = std::move(handler); }
    void SetErrorHandler(ErrorHandler) override {}
    void HoldSleepDelay(const std::string& why) override {
        calls.push_back("Hold " + why);
        held = true;
    }
    void ReleaseSleepDelay() override {
        if (held) {
            calls.push_back("Release");
        }
        held = false;
    }
    bool HoldsSleepDelay() const override { return held; }

    SleepHandler onSleep;
    std::vector<std::string> calls;
    bool held = false;
};

class FakeWakeAlarm final : public WakeAlarm {
public:
    bool Arm(std::time_t at, std::string* error, bool* isRefused) override {
        calls.push_back("Arm " + DateTime::FromTimeT(at).ToIso());
        *isRefused = refuse;
        if (refuse) {
            *error = "timerfd_create(CLOCK_REALTIME_ALARM): Operation not permitted";
        } else if (fail) {
            *error = "timerfd_settime: Invalid argument";
        }
        return !refuse && !fail;
    }
    void Disarm() override { calls.push_back("Disarm"); }
    void SetHandlers(std::function<void()> f, std::function<void()> c) override {
        fired = std::move(f);
        clockSet = std::move(c);
    }

    bool refuse = false;
    bool fail = false;
    std::vector<std::string> calls;
    std::function<void()> fired;
    std::function<void()> clockSet;
};

using Lines = std::vector<std::string>;

class MissedReminderWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        StringTable::Instance().SetLanguage(StringTable::kEnglish);
        m_session.SetReporter(
            [](const QString& message) { ADD_FAILURE() << message.toStdString(); });
    }

    // The watch over the document open now.
    MissedReminderWatch& Watch() {
        if (!m_watch) {
            auto sleep = std::make_unique<FakeSleepWatch>();
            auto wake = std::make_unique<FakeWakeAlarm>();
            m_sleep = sleep.get();
            m_wake = wake.get();
            m_watch = std::make_unique<MissedReminderWatch>(
                MissedReminderWatch::Parts{m_doc, m_session, m_engine, m_clock},
                MissedReminderWatch::Backends{
                    std::make_unique<LastSeenStore>(MomentsFolder()), std::move(sleep),
                    std::move(wake), std::make_unique<MissedReminderStore>(WaitingFolder())});
        }
        return *m_watch;
    }
    QString MomentsFolder() const { return m_dir.filePath("DocumentLastSeen"); }
    QString WaitingFolder() const { return m_dir.filePath("DocumentMissed"); }

    static CAlarmLine Reminder(const std::string& text, const DateTime& at, bool daily = false) {
        CAlarmLine alarm(at, 60);
        alarm.m_strText = text;
        alarm.m_bDaily = daily ? 1 : 0;
        return alarm;
    }
    QString WriteDocument(const char* name, const std::vector<CAlarmLine>& alarms) {
        ManualClock clock;
        CAlarmDoc doc(clock);
        for (const CAlarmLine& alarm : alarms) {
            doc.AddAlarm(alarm);
        }
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(DocumentFile::Save(path.toStdString(), *CodePage::Get(1251), doc).ok);
        return path;
    }
    void SetLastSeen(const QString& path, const DateTime& moment) {
        LastSeenStore(MomentsFolder()).Store(path, moment);
    }
    // The moment stored for a document, as written in its file.
    QString StoredText(const QString& path) {
        QFile file(LastSeenStore(MomentsFolder()).FileOf(path));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).trimmed()
                                              : QString();
    }
    static void SetModified(const QString& path, const DateTime& moment) {
        const utimbuf times{moment.ToTimeT(), moment.ToTimeT()};
        ASSERT_EQ(::utime(path.toLocal8Bit().constData(), &times), 0);
    }

    // One tick of the program: the engine's, then the watch's.
    void Tick(const DateTime& now, int64_t plannedStep = 1) {
        m_clock.Set(now);
        m_engine.OnTimer();
        Watch().OnTick(plannedStep);
    }
    void TickThrough(const DateTime& from, int seconds) {
        int64_t day = 0;
        int second = 0;
        ASSERT_TRUE(from.GetDayAndSeconds(day, second));
        for (int i = 0; i < seconds; ++i) {
            Tick(DateTime::FromDayAndSeconds(day, second + i));
        }
    }

    // "due text" of each row the window lists; empty when it is not up.
    Lines Listed() {
        Lines rows;
        CMissedRemindersDlg* dialog = Watch().Dialog();
        if (dialog == nullptr || !dialog->isVisible()) {
            return rows;
        }
        auto* list = dialog->findChild<QTreeWidget*>("missedList");
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            rows.push_back((list->topLevelItem(i)->text(0) + " " + list->topLevelItem(i)->text(1))
                               .toStdString());
        }
        return rows;
    }
    QPushButton* RowButton(int row, const char* name) {
        auto* list = Watch().Dialog()->findChild<QTreeWidget*>("missedList");
        QWidget* actions = list->itemWidget(list->topLevelItem(row), 2);
        return actions ? actions->findChild<QPushButton*>(name) : nullptr;
    }
    Lines Shown() {
        Lines shown;
        for (const std::string& line : m_host.lines()) {
            if (line.rfind("ShowAlarmText", 0) == 0) {
                shown.push_back(line);
            }
        }
        return shown;
    }

    QTemporaryDir m_dir;
    ManualClock m_clock{At(15, 10, 0)};
    CAlarmDoc m_doc{m_clock};
    DocumentSession m_session{m_doc, 1251};
    RecordingHost m_host;
    AlarmEngine m_engine{m_doc, m_clock, m_host};
    std::unique_ptr<MissedReminderWatch> m_watch;
    FakeSleepWatch* m_sleep = nullptr;
    FakeWakeAlarm* m_wake = nullptr;
};

TEST_F(MissedReminderWatchTest, AtStartTheDocumentIsCheckedAgainstItsLastMoment) {
    struct Case {
        const char* what;
        bool stored;  // else only the file's modification time is known
        DateTime since;
        Lines listed;
    };
    const Case cases[] = {
        {"a stored moment",
         true,
         At(15, 8, 30),
         {"5/15/2024 9:00 AM Standup", "5/15/2024 9:30 AM Pills"}},
        {"a stored moment wins over the file's time",
         true,
         At(15, 9, 10),
         {"5/15/2024 9:30 AM Pills"}},
        {"none stored: the file's modification time",
         false,
         At(15, 9, 10),
         {"5/15/2024 9:30 AM Pills"}},
        {"seen after them all", true, At(15, 9, 59), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_watch.reset();
        QDir(MomentsFolder()).removeRecursively();
        // What the last case listed would wait to be answered, as a start of its own.
        QDir(WaitingFolder()).removeRecursively();
        const QString path = WriteDocument(
            "start.alr", {Reminder("Standup", DateTime(2020, 1, 1, 9, 0), true),
                          Reminder("Pills", At(15, 9, 30)), Reminder("Lunch", At(15, 12, 0))});
        SetModified(path, c.stored ? At(15, 8, 0) : c.since);
        if (c.stored) {
            SetLastSeen(path, c.since);
        }
        ASSERT_TRUE(m_session.Open(path));
        Watch().Start();
        EXPECT_EQ(Listed(), c.listed);
        EXPECT_EQ(Watch().DocumentPath(), path);
        // Seen now, written out at once.
        EXPECT_EQ(StoredText(path), "2024-05-15T08:00:00Z");
    }
}

TEST_F(MissedReminderWatchTest, ANewDocumentHasNothingMissed) {
    m_session.New();
    m_doc.AddAlarm(Reminder("Pills", At(15, 9, 30)));
    Watch().Start();
    EXPECT_EQ(Watch().Dialog(), nullptr);
    EXPECT_TRUE(Watch().DocumentPath().isEmpty());
}

TEST_F(MissedReminderWatchTest, AWakeUpListsWhatPassedDuringSleepOnce) {
    const QString path = WriteDocument(
        "sleep.alr", {Reminder("Pills", At(15, 12, 0)), Reminder("Walk", At(15, 18, 0))});
    SetLastSeen(path, At(15, 9, 59));
    ASSERT_TRUE(m_session.Open(path));
    Watch().Start();
    TickThrough(At(15, 10, 0, 1), 5);

    // Going to sleep notes the moment at once.
    m_clock.Set(At(15, 11, 0));
    m_sleep->onSleep(true);
    EXPECT_EQ(StoredText(path), "2024-05-15T09:00:00Z");

    // Awake at 19:00: both passed; the tick that follows finds nothing more.
    m_clock.Set(At(15, 19, 0));
    m_sleep->onSleep(false);
    const Lines both{"5/15/2024 12:00 PM Pills", "5/15/2024 6:00 PM Walk"};
    EXPECT_EQ(Listed(), both);
    EXPECT_EQ(StoredText(path), "2024-05-15T17:00:00Z");
    TickThrough(At(15, 19, 0, 1), 3);
    EXPECT_EQ(Listed(), both);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(MissedReminderWatchTest, ATickThatFindsTheClockJumpedListsWhatItJumpedPast) {
    const QString path = WriteDocument(
        "jump.alr", {Reminder("Pills", At(15, 12, 0)), Reminder("Tea", At(15, 14, 0))});
    SetLastSeen(path, At(15, 10, 0));
    ASSERT_TRUE(m_session.Open(path));
    Watch().Start();
    TickThrough(At(15, 10, 0, 1), 3);
    EXPECT_EQ(Listed(), Lines{});
    // Asleep with nobody telling: the next tick comes at 13:00 ...
    Tick(At(15, 13, 0));
    EXPECT_EQ(Listed(), Lines{"5/15/2024 12:00 PM Pills"});
    EXPECT_EQ(StoredText(path), "2024-05-15T11:00:00Z");
    // ... and the wake-up's own notice after it adds nothing.
    m_sleep->onSleep(false);
    EXPECT_EQ(Listed(), Lines{"5/15/2024 12:00 PM Pills"});
    // Set back an hour and forward again past the same window: still once.
    Tick(At(15, 11, 0));
    Tick(At(15, 15, 0));
    EXPECT_EQ(Listed(), (Lines{"5/15/2024 12:00 PM Pills", "5/15/2024 2:00 PM Tea"}));
}

// The moment is written when a window has opened or closed since it was last
// written, and at the end; between those the file is left alone, however long.
TEST_F(MissedReminderWatchTest, TheMomentIsWrittenWhenAWindowOpensOrClosesAndAtTheEnd) {
    const QString path = WriteDocument("boundary.alr", {Reminder("Pills", At(15, 10, 0, 30))});
    ASSERT_TRUE(m_session.Open(path));
    Watch().Start();
    EXPECT_EQ(StoredText(path), "2024-05-15T08:00:00Z");
    TickThrough(At(15, 10, 0, 1), 29);
    EXPECT_EQ(StoredText(path), "2024-05-15T08:00:00Z");
    Tick(At(15, 10, 0, 30));
    EXPECT_EQ(StoredText(path), "2024-05-15T08:00:30Z") << "the window opened";
    TickThrough(At(15, 10, 0, 31), 60);
    EXPECT_EQ(StoredText(path), "2024-05-15T08:00:30Z");
    Tick(At(15, 10, 1, 31));
    EXPECT_EQ(StoredText(path), "2024-05-15T08:01:31Z") << "the window closed";
    // Nothing opens or closes for hours: nothing is written.
    Tick(At(15, 10, 2, 0), 29);
    Tick(At(15, 12, 0, 0), 7080);
    EXPECT_EQ(StoredText(path), "2024-05-15T08:01:31Z");
    m_clock.Set(At(15, 12, 0, 20));
    Watch().Stop();
    EXPECT_EQ(StoredText(path), "2024-05-15T10:00:20Z");
}

// The program's wake-up rests while nothing can happen: a step it planned is
// no jump, a longer one is.
TEST_F(MissedReminderWatchTest, ARestedStepIsNoJump) {
    const QString path = WriteDocument("rest.alr", {Reminder("Pills", At(15, 12, 0))});
    ASSERT_TRUE(m_session.Open(path));
    Watch().Start();
    Tick(At(15, 10, 0, 1));
    Tick(At(15, 10, 0, 30), 29);
    EXPECT_EQ(StoredText(path), "2024-05-15T08:00:00Z");
    Tick(At(15, 10, 0, 50), 1);
    EXPECT_EQ(StoredText(path), "2024-05-15T08:00:50Z");
}

TEST_F(MissedReminderWatchTest, ASleepLockIsHeldWhileAnAlarmShowsAndLetGoForSleep) {
    const QString path = WriteDocument("lock.alr", {Reminder("Pills", At(15, 10, 0, 3))});
    ASSERT_TRUE(m_session.Open(path));
    Watch().Start();
    TickThrough(At(15, 10, 0, 1), 2);
    EXPECT_EQ(m_sleep->calls, Lines{});
    Tick(At(15, 10, 0, 3));
    ASSERT_TRUE(m_engine.IsAlarmShowing());
    EXPECT_EQ(m_sleep->calls, Lines{"Hold Zorvane is showing a reminder"});
    Tick(At(15, 10, 0, 4));
    EXPECT_EQ(m_sleep->calls.size(), 1u);

    // Going to sleep: the moment is noted, then the lock let go, and it is
    // not taken again before the machine is awake.
    m_clock.Set(At(15, 10, 0, 5));
    m_sleep->onSleep(true);
    EXPECT_EQ(StoredText(path), "2024-05-15T08:00:05Z");
    Tick(At(15, 10, 0, 6));
    EXPECT_EQ(m_sleep->calls, (Lines{"Hold Zorvane is showing a reminder", "Release"}));
    m_clock.Set(At(15, 10, 0, 30));
    m_sleep->onSleep(false);
    EXPECT_EQ(m_sleep->calls.back(), "Hold Zorvane is showing a reminder");

    // The alarm ends: the lock goes with it.
    m_engine.StopAlarms(false, 0);
    Tick(At(15, 10, 0, 31));
    EXPECT_FALSE(m_engine.IsAlarmShowing());
    EXPECT_EQ(m_sleep->calls.back(), "Release");
    EXPECT_FALSE(m_sleep->held);
}

TEST_F(MissedReminderWatchTest, TheWakeUpFollowsTheDocumentAndTheClock) {
    const QString path = WriteDocument(
        "wake.alr", {Reminder("Pills", At(15, 12, 0)), Reminder("Tea", At(15, 15, 0))});
    ASSERT_TRUE(m_session.Open(path));
    Watch().Start();
    EXPECT_EQ(m_wake->calls, Lines{"Arm 2024-05-15T12:00:00"});
    TickThrough(At(15, 10, 0, 1), 3);
    EXPECT_EQ(m_wake->calls.size(), 1u);
    // An edit, announced as every edit is, moves the wake-up at the next tick.
    m_doc.AlarmAt(0)->m_dtTime = At(15, 11, 0);
    m_doc.UpdateAllViews();
    Tick(At(15, 10, 0, 4));
    EXPECT_EQ(m_wake->calls.back(), "Arm 2024-05-15T11:00:00");
    // The system clock was set: armed again for the same window.
    m_wake->clockSet();
    EXPECT_EQ(m_wake->calls.size(), 3u);
    EXPECT_EQ(m_wake->calls.back(), "Arm 2024-05-15T11:00:00");
    // Woken for it: the next one.
    m_clock.Set(At(15, 11, 0));
    m_wake->fired();
    EXPECT_EQ(m_wake->calls.back(), "Arm 2024-05-15T15:00:00");
    EXPECT_FALSE(Watch().WakeRefused());
}

TEST_F(MissedReminderWatchTest, ARefusedWakeUpIsToldOnce) {
    const QString path = WriteDocument("refused.alr", {Reminder("Pills", At(15, 12, 0))});
    ASSERT_TRUE(m_session.Open(path));
    Watch();
    m_wake->refuse = true;
    int told = 0;
    QObject::connect(&Watch(), &MissedReminderWatch::wakeRefused, [&told] { ++told; });
    Watch().Start();
    EXPECT_TRUE(Watch().WakeRefused());
    m_doc.AlarmAt(0)->m_dtTime = At(15, 11, 0);
    TickThrough(At(15, 10, 0, 1), 3);
    m_sleep->onSleep(false);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(m_wake->calls, Lines{"Arm 2024-05-15T12:00:00"});
}

// Armed once, the wake-up stands through the ticks; one the system failed to
// set is tried again at the next tick, which then comes within the minute.
TEST_F(MissedReminderWatchTest, AFailedWakeUpIsTriedAgainAtTheNextTick) {
    const QString path = WriteDocument("retry.alr", {Reminder("Pills", At(15, 12, 0))});
    ASSERT_TRUE(m_session.Open(path));
    Watch();
    m_wake->fail = true;
    Watch().Start();
    EXPECT_EQ(m_wake->calls, Lines{"Arm 2024-05-15T12:00:00"});
    EXPECT_TRUE(Watch().WakeFailed());
    Tick(At(15, 10, 1, 0), 60);
    EXPECT_EQ(m_wake->calls.size(), 2u);
    m_wake->fail = false;
    Tick(At(15, 10, 2, 0), 60);
    EXPECT_EQ(m_wake->calls.size(), 3u);
    EXPECT_FALSE(Watch().WakeFailed());
    Tick(At(15, 10, 3, 0), 60);
    Tick(At(15, 10, 4, 0), 60);
    EXPECT_EQ(m_wake->calls, (Lines{"Arm 2024-05-15T12:00:00", "Arm 2024-05-15T12:00:00",
                                    "Arm 2024-05-15T12:00:00"}));
    EXPECT_FALSE(Watch().WakeRefused());
}

TEST_F(MissedReminderWatchTest, AnotherDocumentIsCheckedButTheSameOneSavedElsewhereIsNot) {
    const QString first = WriteDocument("first.alr", {Reminder("Pills", At(15, 9, 30))});
    const QString other = WriteDocument("other.alr", {Reminder("Call", At(15, 9, 0))});
    const QString copy = m_dir.filePath("copy.alr");
    // Both other names were seen long ago, with the program on other documents.
    SetLastSeen(copy, At(14, 8, 0));
    SetLastSeen(other, At(14, 8, 0));
    SetLastSeen(first, At(15, 9, 59));
    ASSERT_TRUE(m_session.Open(first));
    Watch().Start();
    TickThrough(At(15, 10, 0, 1), 5);
    EXPECT_EQ(Listed(), Lines{});

    m_session.SetFileChooser([&](bool, const QString&) { return copy; });
    ASSERT_TRUE(m_session.SaveAs());
    EXPECT_EQ(Listed(), Lines{});
    EXPECT_EQ(Watch().DocumentPath(), copy);
    EXPECT_EQ(StoredText(copy), "2024-05-15T08:00:05Z");

    Tick(At(15, 10, 0, 6));
    m_clock.Set(At(15, 10, 0, 7));
    ASSERT_TRUE(m_session.Open(other));
    EXPECT_EQ(Listed(), Lines{"5/15/2024 9:00 AM Call"});
    // The one left was seen up to the last tick.
    EXPECT_EQ(StoredText(copy), "2024-05-15T08:00:06Z");
    EXPECT_EQ(StoredText(other), "2024-05-15T08:00:07Z");

    // And back to the first: what was listed for the other goes.
    ASSERT_TRUE(m_session.Open(first));
    EXPECT_EQ(Listed(), Lines{});
}

TEST_F(MissedReminderWatchTest, TheWindowsButtonsShowPostponeAndDismiss) {
    const QString path =
        WriteDocument("buttons.alr", {Reminder("Pills", At(15, 8, 0)),
                                      Reminder("Standup", DateTime(2020, 1, 1, 9, 0), true),
                                      Reminder("Tea", At(15, 9, 30))});
    SetLastSeen(path, At(15, 7, 0));
    ASSERT_TRUE(m_session.Open(path));
    std::vector<std::string> asked;
    Watch().SetPostponeAsker(
        [&](const std::vector<MissedReminder>& which, std::function<void(int32_t)> chosen) {
            for (const MissedReminder& m : which) {
                asked.push_back(m.text);
            }
            chosen(600);
        });
    Watch().Start();
    ASSERT_EQ(Listed().size(), 3u);

    // "Postpone..." on the second row: the daily reminder comes back in ten
    // minutes, and the move is announced (the calendar sends it as a snooze).
    Lines postponed;
    QObject::connect(
        &Watch(), &MissedReminderWatch::reminderPostponed,
        [&](size_t index, const DateTime& from, const DateTime& until) {
            postponed.push_back(std::to_string(index) + " " + from.ToIso() + " " + until.ToIso());
        });
    RowButton(1, "postponeButton")->click();
    EXPECT_EQ(asked, Lines{"Standup"});
    EXPECT_EQ(m_doc.AlarmAt(1)->m_dtTime.ToIso(), "2024-05-15T10:10:00");
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(postponed, Lines{"1 2020-01-01T09:00:00 2024-05-15T10:10:00"});
    // "Dismiss" on Tea marks it fired as its alarm would have.
    RowButton(1, "dismissButton")->click();
    EXPECT_EQ(m_doc.AlarmAt(2)->m_nState, CAlarmLine::Fired);
    EXPECT_EQ(postponed.size(), 1u);
    EXPECT_EQ(Listed(), Lines{"5/15/2024 8:00 AM Pills"});
    // "Show now" runs Pills' alarm from the next tick, and the window, empty, closes.
    RowButton(0, "showNowButton")->click();
    EXPECT_EQ(Listed(), Lines{});
    EXPECT_FALSE(Watch().Dialog()->isVisible());
    Tick(At(15, 10, 0, 1));
    EXPECT_EQ(Shown(), Lines{"ShowAlarmText \"Pills\" true"});
    EXPECT_EQ(m_sleep->calls, Lines{"Hold Zorvane is showing a reminder"});
}

// An alarm that ran out with nobody answering it is listed, and stays listed
// for its document after the program ends, until the user answers for it.
TEST_F(MissedReminderWatchTest, AnUnansweredAlarmWaitsForItsAnswerAcrossARestart) {
    const QString path = WriteDocument("waiting.alr", {Reminder("Call mum", At(15, 9, 0))});
    ASSERT_TRUE(m_session.Open(path));
    SetLastSeen(path, At(15, 9, 30));
    Watch().Start();
    EXPECT_EQ(Watch().NotAnsweredCount(), 0);
    MissedReminder unanswered = MissedReminder::Of(*m_doc.GetAlarm(0), 0, At(15, 9, 0));
    unanswered.kind = MissedReminder::Kind::NotAnswered;
    int changes = 0;
    QObject::connect(&Watch(), &MissedReminderWatch::waitingChanged, [&changes] { ++changes; });
    Watch().ReportUnanswered({unanswered});
    EXPECT_EQ(Lines{"5/15/2024 9:00 AM, not answered Call mum"}, Listed());
    EXPECT_EQ(Watch().NotAnsweredCount(), 1);
    EXPECT_GE(changes, 1);

    Watch().Stop();
    m_watch.reset();
    Watch().Start();
    EXPECT_EQ(Lines{"5/15/2024 9:00 AM, not answered Call mum"}, Listed());
    EXPECT_EQ(Watch().NotAnsweredCount(), 1);

    // Answered: gone, and not listed again at the next start.
    RowButton(0, "dismissButton")->click();
    EXPECT_EQ(Watch().NotAnsweredCount(), 0);
    Watch().Stop();
    m_watch.reset();
    Watch().Start();
    EXPECT_TRUE(Listed().empty());
}

}  // namespace
