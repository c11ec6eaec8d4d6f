// The engine's schedule against the walk over every reminder: the same random
// documents, edits, user actions and clock jumps go through both, and every
// effect and every reminder's state must come out the same, tick by tick.
// A third program ticks only on the seconds its engine says can change
// anything and counts the rest at once: on every second it leaves out the walk
// must have done nothing but count, and the next busy second, up to which
// the program's wake-up rests, never comes after the next changing one.
// A fourth ticks as the second does, but its records are read only now and
// then: the finished marks its engine keeps owed to them must come out the
// same when they are.
// ZRV_TICK_DIFF_TICKS sets the ticks per seed for a longer run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "alarm/alarmengine.h"
#include "alarm/recordinghost.h"
#include "alarm/reminderschedule.h"
#include "model/alarmdoc.h"
#include "model/codepage.h"
#include "model/documentfile.h"
#include "model/manualclock.h"

namespace {

const DateTime kStart(2024, 3, 1, 7, 59, 0);

// One program: a document, its clock, a recording desktop and the engine.
struct Program {
    explicit Program(bool walk) {
        host.SetStickerSkins({"Note", "Note", "Gift"});
        engine.SetWalkEveryReminder(walk);
    }
    ManualClock clock{kStart};
    CAlarmDoc doc{clock};
    RecordingHost host;
    AlarmEngine engine{doc, clock, host};
};

class Differential {
public:
    explicit Differential(unsigned seed) : m_rng(seed) {}

    void Run(int ticks) {
        for (int i = 0; i < 30; ++i) {
            Both([&, a = RandomAlarm()](Program& p) { p.doc.AddAlarm(a); });
        }
        for (int i = 0; i < 4; ++i) {
            CDayInfo d(DateTime(2024, 3, 1 + Pick(28)));
            d.m_strText = Text();
            d.m_nRepeat = Pick(2) ? CDayInfo::Monthly : CDayInfo::Weekly;
            d.m_strSticker = Pick(2) ? "Gift" : "";
            Both([&](Program& p) { p.doc.AddDay(d); });
        }
        int64_t now = ReminderSchedule::SecondOf(kStart);
        m_prev = now;
        for (int tick = 0; tick < ticks && !::testing::Test::HasFailure(); ++tick) {
            now = NextMoment(now);
            m_forced = false;
            if (now != m_prev + 1) {
                SyncJumper();  // a jump of the clock is one tick, never counted seconds
            }
            MaybeEdit();
            MaybeAct();
            if (Pick(500) == 0) {
                const int showTime = Pick(20) == 0 ? -1 : 1 + Pick(400);
                Both([&](Program& p) { p.engine.SetShowTime(showTime); });
            }
            const DateTime at = ReminderSchedule::MomentOf(now);
            for (Program* p : {m_walk.get(), m_schedule.get(), m_unread.get()}) {
                p->clock.Set(at);
                p->engine.OnTimer();
            }
            TickJumper(now);
            Compare(at.ToIso(), m_jumperLast == now, tick % 37 == 0);
            m_prev = now;
        }
        EXPECT_LT(m_jumperTicks, ticks) << "the jumping program never jumped";
    }

private:
    int Pick(int n) { return static_cast<int>(m_rng() % static_cast<unsigned>(n)); }
    std::string Text() { return "text " + std::to_string(Pick(6)); }

    // Everything done to the programs between ticks is done to all of them;
    // the jumping one first counts the seconds it left out up to the last.
    template <class F>
    void Both(F f) {
        SyncJumper();
        f(*m_walk);
        f(*m_schedule);
        f(*m_jumper);
        f(*m_unread);
    }

    void SyncJumper() {
        if (m_jumperLast != kNone && m_jumperLast < m_prev) {
            ASSERT_TRUE(m_jumper->engine.PassQuietTicks(ReminderSchedule::MomentOf(m_prev)))
                << "at " << ReminderSchedule::MomentOf(m_prev).ToIso();
            m_jumperLast = m_prev;
        }
        if (m_jumperLast != kNone) {
            m_jumper->clock.Set(ReminderSchedule::MomentOf(m_prev));  // edits read the clock
        }
        m_forced = true;
    }

    void TickJumper(int64_t now) {
        const int64_t changing = ReminderSchedule::SecondOf(m_jumper->engine.NextChangingTick());
        // The program's wake-up rests until the busy tick without counting
        // anything: it must never come after the first changing one.
        EXPECT_LE(ReminderSchedule::SecondOf(m_jumper->engine.NextBusyTick()), changing)
            << "at " << ReminderSchedule::MomentOf(now).ToIso();
        if (!m_forced && changing != ReminderSchedule::kNever && now < changing) {
            return;
        }
        if (!m_forced && m_jumperLast != kNone && m_jumperLast < now - 1) {
            ASSERT_TRUE(m_jumper->engine.PassQuietTicks(ReminderSchedule::MomentOf(now - 1)));
        }
        m_jumper->clock.Set(ReminderSchedule::MomentOf(now));
        m_jumper->engine.OnTimer();
        m_jumperLast = now;
    }

    CAlarmLine RandomAlarm() {
        static const int kLengths[] = {0, 5, 60, 61, 300, 3600, 90000};
        // Times cluster in the first days and at a few minutes of the day, so
        // windows overlap and reminders meet.
        const DateTime time(2024, 3, 1 + Pick(5), 8 + Pick(3), Pick(4) * 15 + Pick(2),
                            Pick(3) * 20);
        CAlarmLine a(time, kLengths[Pick(7)]);
        a.m_strText = Text();
        a.m_bDaily = Pick(2);
        a.m_nWeekDays = Pick(3) == 0 ? Pick(128) : 0x7F;
        a.m_bTimer = Pick(5) == 0;
        a.m_nState = Pick(8) == 0 ? CAlarmLine::Inactive
                                  : (Pick(10) == 0 ? CAlarmLine::Fired : CAlarmLine::Armed);
        a.m_bShowOSD = Pick(4) != 0;
        if (Pick(3) == 0)
            a.m_strSound = "/music/" + a.m_strText;
        if (Pick(4) == 0)
            a.m_strProgram = "run " + a.m_strText;
        if (Pick(4) == 0)
            a.m_strNotifier = "Blue";
        if (Pick(5) == 0)
            a.m_strWallpaper = "/pics/a.jpg";
        if (Pick(3) == 0)
            a.m_strSticker = "Note";
        if (Pick(6) == 0)
            a.m_nAfterAction = CAlarmLine::Sleep;
        if (Pick(200) == 0)
            a.m_nAfterAction = CAlarmLine::CloseProgram;
        if (Pick(8) == 0)
            a.SetLateStart(time + DateTimeSpan::FromSeconds(3600 * Pick(30)));
        return a;
    }

    // Mostly the next second; now and then the machine sleeps, the clock is
    // set, or the time zone changes.
    int64_t NextMoment(int64_t now) {
        switch (Pick(400)) {
            case 0:
                return now + 1 + Pick(4 * 3600);  // slept
            case 1:
                return now - 3600 * (1 + Pick(5));  // a zone to the west, or set back
            case 2:
                return now + 3600 * (1 + Pick(3));  // a zone to the east
            case 3:
            case 4: {
                // Just before a reminder's time, on some later day.
                const CAlarmLine* a = m_walk->doc.AlarmAt(Pick(m_walk->doc.GetAlarmCount() + 1));
                if (a == nullptr || !a->m_dtTime.IsValid())
                    return now + 1;
                int64_t t = ReminderSchedule::SecondOf(a->m_dtTime) - Pick(5);
                while (t < now)
                    t += 86400 * (1 + Pick(3));
                return t;
            }
            default:
                return now + 1;
        }
    }

    void MaybeEdit() {
        if (Pick(300) != 0)
            return;
        const size_t count = m_walk->doc.GetAlarmCount();
        const size_t at = count ? Pick(static_cast<int>(count)) : 0;
        switch (count ? Pick(5) : 0) {
            case 0:
                Both([&, a = RandomAlarm()](Program& p) { p.doc.AddAlarm(a); });
                break;
            case 1:
                Both([&](Program& p) { p.doc.RemoveAlarm(at); });
                break;
            case 2:
                Both([&, a = RandomAlarm()](Program& p) { p.doc.SetAlarm(a, at); });
                break;
            case 3:
                Both([&](Program& p) {
                    CAlarmLine& a = *p.doc.AlarmAt(at);
                    a.m_nState = a.m_nState == CAlarmLine::Inactive ? CAlarmLine::Armed
                                                                    : CAlarmLine::Inactive;
                });
                break;
            default:
                Both([&](Program& p) { p.doc.AlarmAt(at)->SetLateStart(p.clock.Now()); });
        }
        Both([](Program& p) { p.doc.UpdateAllViews(); });
    }

    void MaybeAct() {
        if (!m_walk->engine.IsAlarmShowing() || Pick(40) != 0)
            return;
        const bool execute = Pick(2);
        const int postpone = Pick(2) ? 0 : 60 * Pick(20);
        if (Pick(2)) {
            Both([&](Program& p) { p.engine.StopAlarms(execute, postpone); });
        } else {
            SyncJumper();
            const auto named = m_walk->engine.ShowingReminders();
            const auto namedToo = m_schedule->engine.ShowingReminders();
            const auto namedThree = m_jumper->engine.ShowingReminders();
            const auto namedFour = m_unread->engine.ShowingReminders();
            ASSERT_EQ(named.size(), namedToo.size());
            ASSERT_EQ(named.size(), namedThree.size());
            ASSERT_EQ(named.size(), namedFour.size());
            const bool stopped = m_walk->engine.StopAlarms(named, execute, postpone);
            EXPECT_EQ(stopped, m_schedule->engine.StopAlarms(namedToo, execute, postpone));
            EXPECT_EQ(stopped, m_jumper->engine.StopAlarms(namedThree, execute, postpone));
            EXPECT_EQ(stopped, m_unread->engine.StopAlarms(namedFour, execute, postpone));
        }
    }

    // The jumping program's counts are behind on the seconds it left out.
    void Compare(const std::string& at, bool jumperTicked, bool readUnread) {
        m_jumperTicks += jumperTicked ? 1 : 0;
        ASSERT_EQ(m_walk->host.lines(), m_schedule->host.lines()) << "at " << at;
        ASSERT_EQ(m_walk->host.lines(), m_jumper->host.lines()) << "jumping, at " << at;
        ASSERT_EQ(m_walk->host.lines(), m_unread->host.lines()) << "unread, at " << at;
        for (Program* p : {m_walk.get(), m_schedule.get(), m_jumper.get(), m_unread.get()}) {
            p->host.ClearLines();
        }
        ASSERT_EQ(m_walk->engine.IsAlarmShowing(), m_unread->engine.IsAlarmShowing()) << at;
        std::vector<const Program*> read{m_schedule.get(), m_jumper.get()};
        if (readUnread) {
            read.push_back(m_unread.get());
        }
        for (const Program* p : read) {
            ASSERT_EQ(m_walk->engine.IsAlarmShowing(), p->engine.IsAlarmShowing()) << at;
            ASSERT_EQ(m_walk->engine.IsClosing(), p->engine.IsClosing()) << at;
            for (size_t i = 0; i < m_walk->doc.GetAlarmCount(); ++i) {
                const CAlarmLine& a = *m_walk->doc.AlarmAt(i);
                const CAlarmLine& b = *p->doc.AlarmAt(i);
                ASSERT_EQ(a.m_nState, b.m_nState) << "reminder " << i << " at " << at;
                if (p != m_jumper.get() || jumperTicked) {
                    ASSERT_EQ(a.m_nShownTicks, b.m_nShownTicks) << "reminder " << i << " at " << at;
                }
                ASSERT_TRUE(a.m_dtTime.SameAs(b.m_dtTime)) << "reminder " << i << " at " << at;
                ASSERT_TRUE(a.GetLateStart().SameAs(b.GetLateStart()))
                    << "reminder " << i << " at " << at;
            }
        }
    }

    std::mt19937 m_rng;
    std::unique_ptr<Program> m_walk = std::make_unique<Program>(true);
    std::unique_ptr<Program> m_schedule = std::make_unique<Program>(false);
    std::unique_ptr<Program> m_jumper = std::make_unique<Program>(false);
    std::unique_ptr<Program> m_unread = std::make_unique<Program>(false);
    static constexpr int64_t kNone = INT64_MIN;
    int64_t m_prev = kNone;        // the second the walk last ticked
    int64_t m_jumperLast = kNone;  // the second the jumping program last ticked
    bool m_forced = false;         // something was done to the programs this second
    int m_jumperTicks = 0;
};

TEST(TickScheduleTest, TheScheduleDoesWhatTheWalkDoes) {
    const char* env = std::getenv("ZRV_TICK_DIFF_TICKS");
    const int ticks = env ? std::atoi(env) : 60000;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Differential(seed).Run(ticks);
    }
}

// The finished marks an alarm puts on the reminders behind it are kept by
// the schedule until someone reads the list; a document saved meanwhile must
// hold them as the walk's does, and read back with them.
TEST(TickScheduleTest, ADocumentSavedWhileAnAlarmRingsHoldsItsFinishedMarks) {
    const CodePage& codePage = *CodePage::Get(1251);
    Program walk(true);
    Program schedule(false);
    const DateTime due(2024, 3, 1, 9, 0, 0);
    for (Program* p : {&walk, &schedule}) {
        // First in the list, so that its alarm marks the others from its start.
        CAlarmLine ringing(due, 30);
        ringing.m_strText = "ringing";
        p->doc.AddAlarm(ringing);
        for (int i = 0; i < 6; ++i) {
            CAlarmLine behind(DateTime(2024, 3, 1, 8, i * 5, 0), 60);
            behind.m_strText = "behind " + std::to_string(i);
            p->doc.AddAlarm(behind);
        }
    }
    auto states = [&](const std::string& bytes) {
        CAlarmDoc back(walk.clock);
        EXPECT_TRUE(DocumentFile::FromBytes(bytes, codePage, back, "saved").ok);
        std::vector<int32_t> out;
        for (size_t i = 0; i < back.GetAlarmCount(); ++i) {
            out.push_back(back.AlarmAt(i)->m_nState);
        }
        return out;
    };
    const struct {
        int seconds;    // from the due reminder's time
        int32_t state;  // that of the reminders behind, as saved
    } moments[] = {{-1, CAlarmLine::Armed},
                   {0, CAlarmLine::Fired},
                   {1, CAlarmLine::Fired},
                   {40, CAlarmLine::Fired},  // the tick that ends the alarm
                   {41, CAlarmLine::Armed}};
    for (const auto& m : moments) {
        const DateTime at = due + DateTimeSpan::FromSeconds(m.seconds);
        for (Program* p : {&walk, &schedule}) {
            p->clock.Set(at);
            p->engine.OnTimer();
        }
        const std::string saved = DocumentFile::ToBytes(schedule.doc, codePage);
        EXPECT_EQ(saved, DocumentFile::ToBytes(walk.doc, codePage)) << at.ToIso();
        const std::vector<int32_t> read = states(saved);
        ASSERT_EQ(read.size(), 7u);
        for (size_t i = 1; i < read.size(); ++i) {
            EXPECT_EQ(read[i], m.state) << "reminder " << i << " at " << at.ToIso();
        }
    }
}

}  // namespace
