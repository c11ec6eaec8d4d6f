// Whole syncs against real CalDAV servers started by the test (Radicale and
// Xandikos), with python3-caldav as another program on the same calendar.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QUrl>

#include <algorithm>

#include "caldavserver.h"
#include "syncmachine.h"

namespace {

const DateTime kMonday(2024, 6, 3, 9, 0, 0);

using Kind = CalDavServer::Kind;

}  // namespace

// gtest names a server by its name, not its bytes.
inline void PrintTo(CalDavServer::Kind kind, std::ostream* os) {
    *os << CalDavServer::Name(kind);
}

namespace {

class SyncServersTest : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        QString why;
        server = CalDavServer::Start(GetParam(), &why);
        // The setup installs both servers: one that cannot start is a fault.
        ASSERT_TRUE(server) << CalDavServer::Name(GetParam())
                            << " could not be started: " << why.toStdString();
        QFile file(server->PasswordFile());
        file.open(QIODevice::ReadOnly);
        account = {server->Url(), CalDavServer::kUser, QString::fromUtf8(file.readLine()).trimmed(),
                   QString()};
    }

    // The other program: a command of otherclient.py; its output.
    QByteArray Other(const SyncMachine& machine, const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                QStringList{QStringLiteral(ZRV_SYNC_TEST_DIR "/otherclient.py"), server->Url(),
                            CalDavServer::kUser, server->PasswordFile(),
                            const_cast<SyncMachine&>(machine).state().calendarUrl} +
                    args);
        p.waitForFinished(30000);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return p.readAllStandardOutput();
    }

    void ExpectSynced(SyncMachine& machine, int sent, int received, int conflicts = 0) {
        const SyncOutcome outcome = machine.Sync(account);
        ASSERT_TRUE(outcome.ok()) << outcome.failure.message.toStdString();
        std::string lines;
        for (const SyncChange& change : outcome.changes) {
            lines += change.Line().toStdString() + "\n";
        }
        SCOPED_TRACE(lines);
        EXPECT_EQ(outcome.sent, sent);
        EXPECT_EQ(outcome.received, received);
        EXPECT_EQ(outcome.conflicts, conflicts);
        EXPECT_EQ(outcome.waiting, 0);
    }

    std::unique_ptr<CalDavServer> server;
    SyncEngine::Account account;
};

TEST_P(SyncServersTest, TwoDocumentsConvergeThroughOneCalendar) {
    SyncMachine a(kMonday), b(kMonday);
    a.AddReminder("Dentist", DateTime(2024, 6, 4, 9, 0, 0));
    a.AddReminder("Pay rent", DateTime(2024, 6, 5, 12, 0, 0));
    a.AddNote("Anna's birthday", DateTime(2024, 7, 28));
    ExpectSynced(a, 3, 0);
    ExpectSynced(b, 0, 3);
    EXPECT_EQ(b.Texts(), a.Texts());
    EXPECT_EQ(b.Reminder("Dentist")->m_dtTime.ToIso(), "2024-06-04T09:00:00");

    // Edit, delete and add on the second machine.
    CAlarmLine* dentist = b.Reminder("Dentist");
    dentist->m_strText = "Dentist, bring the card";
    dentist->m_dtTime = DateTime(2024, 6, 4, 9, 30, 0);
    b.doc().RemoveAlarm(b.doc().AlarmAt(0) == b.Reminder("Pay rent") ? 0 : 1);
    // (Unlike the one deleted, or it would be taken for that one, edited:
    // the document keeps no identities of its own.)
    b.AddReminder("Buy milk", DateTime(2024, 6, 3, 18, 0, 0));
    CAlarmLine* milk = b.Reminder("Buy milk");
    milk->m_bDaily = 1;
    milk->m_nWeekDays = 0x3E;
    milk->m_strSound = "bell.wav";
    milk->m_nShowSeconds = 30;
    milk->m_nAfterAction = CAlarmLine::Sleep;
    milk->m_strNotifier = "Blue";
    ExpectSynced(b, 3, 0);
    ExpectSynced(a, 0, 3);
    EXPECT_EQ(a.Texts(), b.Texts());
    EXPECT_EQ(a.Reminder("Dentist, bring the card")->m_dtTime.ToIso(), "2024-06-04T09:30:00");

    // And back the other way, across a restart of both.
    a.Restart();
    b.Restart();
    a.doc().RemoveDay(0);
    a.Reminder("Buy milk")->m_strText = "Buy oat milk";
    ExpectSynced(a, 2, 0);
    ExpectSynced(b, 0, 2);
    EXPECT_EQ(b.Texts(), a.Texts());
    EXPECT_EQ(b.Texts(), (std::vector<std::string>{"Buy oat milk", "Dentist, bring the card"}));
    // Nothing changed: nothing goes either way.
    ExpectSynced(a, 0, 0);
    ExpectSynced(b, 0, 0);
}

TEST_P(SyncServersTest, TurningOffOnOneMachineStopsTheAlarmOnTheOther) {
    SyncMachine a(kMonday), b(kMonday);
    a.AddReminder("Stand-up", DateTime(2024, 6, 3, 10, 0, 0));
    ExpectSynced(a, 1, 0);
    ExpectSynced(b, 0, 1);
    const std::string uid = a.UidOf("Stand-up");
    ASSERT_FALSE(uid.empty());

    // It rings on both; turned off on the first.
    a.clock().Set(DateTime(2024, 6, 3, 10, 0, 30));
    b.clock().Set(DateTime(2024, 6, 3, 10, 0, 40));
    a.Reminder("Stand-up")->m_nState = CAlarmLine::Fired;
    ExpectSynced(a, 1, 0);
    const QByteArray stored = Other(a, {QStringLiteral("get"), QString::fromStdString(uid)});
    EXPECT_TRUE(stored.contains("ACKNOWLEDGED:20240603T080030Z")) << stored.toStdString();
    EXPECT_TRUE(stored.contains("X-MOZ-LASTACK:20240603T080030Z")) << stored.toStdString();

    ASSERT_EQ(b.Reminder("Stand-up")->m_nState, CAlarmLine::Armed);
    ExpectSynced(b, 0, 1);
    EXPECT_EQ(b.Reminder("Stand-up")->m_nState, CAlarmLine::Fired);
}

// While one reminder's alarm is in progress the engine marks every reminder
// whose window lies behind as finished: that is no turn-off to tell the
// other machines, and nothing is sent for it.
TEST_P(SyncServersTest, AnotherAlarmsFinishedMarkOnAPastReminderSendsNothing) {
    SyncMachine a(kMonday);
    a.AddReminder("Breakfast", DateTime(2024, 6, 3, 8, 0, 0));
    a.AddReminder("Stand-up", DateTime(2024, 6, 3, 10, 0, 0));
    ExpectSynced(a, 2, 0);
    const std::string uid = a.UidOf("Breakfast");

    a.clock().Set(DateTime(2024, 6, 3, 10, 0, 30));
    a.Reminder("Breakfast")->m_nState = CAlarmLine::Fired;
    ExpectSynced(a, 0, 0);
    const QByteArray stored = Other(a, {QStringLiteral("get"), QString::fromStdString(uid)});
    EXPECT_FALSE(stored.contains("ACKNOWLEDGED")) << stored.toStdString();
}

TEST_P(SyncServersTest, APostponementRingsOnceAtTheNewTimeOnBothAndKeepsTheSeries) {
    SyncMachine a(kMonday), b(kMonday);
    a.AddReminder("Stand-up", DateTime(2024, 6, 3, 10, 0, 0));
    a.Reminder("Stand-up")->m_bDaily = 1;
    ExpectSynced(a, 1, 0);
    ExpectSynced(b, 0, 1);
    const std::string uid = a.UidOf("Stand-up");
    const QByteArray series = Other(a, {QStringLiteral("get"), QString::fromStdString(uid)});

    // Postponed by ten minutes on the first machine, as the alarm window does.
    a.clock().Set(DateTime(2024, 6, 3, 10, 0, 20));
    a.Reminder("Stand-up")->m_dtTime = DateTime(2024, 6, 3, 10, 10, 0);
    a.state().NoteSnooze(uid, "2024-06-03T10:00:00", "2024-06-03T10:10:00");
    ExpectSynced(a, 1, 0);
    const QByteArray stored = Other(a, {QStringLiteral("get"), QString::fromStdString(uid)});
    EXPECT_TRUE(stored.contains("RELTYPE=SNOOZE")) << stored.toStdString();
    EXPECT_TRUE(stored.contains("TRIGGER;VALUE=DATE-TIME:20240603T081000Z"))
        << stored.toStdString();
    EXPECT_TRUE(stored.contains("X-MOZ-SNOOZE-TIME:20240603T081000Z")) << stored.toStdString();
    EXPECT_TRUE(stored.contains("ACKNOWLEDGED:20240603T080020Z")) << stored.toStdString();
    // The series is as it was: the same start and rule.
    const auto line = [](const QByteArray& ics, const char* name) {
        for (const QByteArray& l : ics.split('\n')) {
            if (l.startsWith(name)) {
                return l.trimmed();
            }
        }
        return QByteArray();
    };
    EXPECT_EQ(line(stored, "DTSTART"), line(series, "DTSTART"));
    EXPECT_EQ(line(stored, "RRULE"), line(series, "RRULE"));

    // The other machine rings it at the new time, once.
    b.clock().Set(DateTime(2024, 6, 3, 10, 0, 40));
    ExpectSynced(b, 0, 1);
    EXPECT_EQ(b.Reminder("Stand-up")->m_dtTime.ToIso(), "2024-06-03T10:10:00");
    EXPECT_EQ(b.Reminder("Stand-up")->m_nState, CAlarmLine::Armed);
    // Nothing bounces back and forth.
    ExpectSynced(a, 0, 0);
    ExpectSynced(b, 0, 0);
}

TEST_P(SyncServersTest, AConflictingEditKeepsBothVersions) {
    SyncMachine a(kMonday), b(kMonday);
    a.AddReminder("Meeting", DateTime(2024, 6, 4, 14, 0, 0));
    ExpectSynced(a, 1, 0);
    ExpectSynced(b, 0, 1);
    a.Reminder("Meeting")->m_strText = "Meeting in room 1";
    b.Reminder("Meeting")->m_strText = "Meeting in room 2";
    ExpectSynced(a, 1, 0);
    // The server's copy wins on the second machine, its own comes beside it
    // and goes out as an item of its own.
    ExpectSynced(b, 1, 0, 1);
    const std::vector<std::string> both{"Meeting in room 1", "Meeting in room 2"};
    EXPECT_EQ(b.Texts(), both);
    ExpectSynced(a, 0, 1);
    EXPECT_EQ(a.Texts(), both);
}

// An event of another program with what a reminder cannot say: a monthly
// rule, a time zone, an attendee.
const char kMonthly[] =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//Phone//EN\r\n"
    "BEGIN:VTIMEZONE\r\nTZID:America/New_York\r\n"
    "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\nTZNAME:EDT\r\n"
    "DTSTART:19700308T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\nEND:DAYLIGHT\r\n"
    "BEGIN:STANDARD\r\nTZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\nTZNAME:EST\r\n"
    "DTSTART:19701101T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\nEND:STANDARD\r\n"
    "END:VTIMEZONE\r\n"
    "BEGIN:VEVENT\r\nUID:monthly-report@phone\r\nDTSTAMP:20240501T120000Z\r\n"
    "DTSTART;TZID=America/New_York:20240515T090000\r\n"
    "DTEND;TZID=America/New_York:20240515T100000\r\n"
    "RRULE:FREQ=MONTHLY;BYMONTHDAY=15\r\nSUMMARY:Monthly report\r\n"
    "DESCRIPTION:Numbers for the board\r\nATTENDEE;CN=Bob:mailto:bob@example.org\r\n"
    "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Monthly report\r\nTRIGGER:-PT15M\r\n"
    "END:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";

// The lines of a stored copy but those an acknowledgement may change.
QByteArrayList Untouchable(const QByteArray& ics) {
    QByteArrayList lines;
    for (const QByteArray& line : ics.split('\n')) {
        if (!line.startsWith("ACKNOWLEDGED") && !line.startsWith("X-MOZ-LASTACK") &&
            !line.startsWith("DTSTAMP")) {
            lines << line.trimmed();
        }
    }
    return lines;
}

TEST_P(SyncServersTest, AnotherProgramsRecurringEventRingsAndIsOnlyEverAcknowledged) {
    SyncMachine a(DateTime(2024, 6, 1, 12, 0, 0));
    ExpectSynced(a, 0, 0);  // finds (or makes) the calendar
    const QString file = QString::fromUtf8(server->Folder().toUtf8()) + "/monthly.ics";
    QFile ics(file);
    ASSERT_TRUE(ics.open(QIODevice::WriteOnly));
    ics.write(kMonthly);
    ics.close();
    Other(a, {QStringLiteral("put"), file});
    const QByteArray before = Other(a, {QStringLiteral("get"), "monthly-report@phone"});

    ExpectSynced(a, 0, 1);
    // 09:00 in New York less 15 minutes is 14:45 in Berlin.
    CAlarmLine* report = a.Reminder("Monthly report");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->m_dtTime.ToIso(), "2024-06-15T14:45:00");

    // An edit here is not sent: the other program's event stays as it is.
    report->m_strText = "Monthly report (mine)";
    ExpectSynced(a, 0, 0);
    EXPECT_EQ(Other(a, {QStringLiteral("get"), "monthly-report@phone"}), before);

    // Turned off when it rings: only the acknowledgement is written.
    a.clock().Set(DateTime(2024, 6, 15, 14, 45, 20));
    a.Reminder("Monthly report (mine)")->m_nState = CAlarmLine::Fired;
    ExpectSynced(a, 1, 0);
    const QByteArray after = Other(a, {QStringLiteral("get"), "monthly-report@phone"});
    EXPECT_TRUE(after.contains("ACKNOWLEDGED:20240615T124520Z")) << after.toStdString();
    EXPECT_EQ(Untouchable(after), Untouchable(before));
}

TEST_P(SyncServersTest, EditingAnotherProgramsReminderKeepsItsOwnFields) {
    SyncMachine a(DateTime(2024, 6, 1, 12, 0, 0));
    ExpectSynced(a, 0, 0);
    const QString file = server->Folder() + "/phone.ics";
    QFile ics(file);
    ASSERT_TRUE(ics.open(QIODevice::WriteOnly));
    ics.write(
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//Phone//EN\r\n"
        "BEGIN:VEVENT\r\nUID:call-bank@phone\r\nDTSTAMP:20240501T120000Z\r\n"
        "DTSTART:20240605T080000Z\r\nDURATION:PT30M\r\nSUMMARY:Call the bank\r\n"
        "LOCATION:Office\r\nX-PHONE-COLOUR:red\r\n"
        "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Call\r\nTRIGGER:PT0S\r\n"
        "END:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    ics.close();
    Other(a, {QStringLiteral("put"), file});
    ExpectSynced(a, 0, 1);
    CAlarmLine* call = a.Reminder("Call the bank");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->m_dtTime.ToIso(), "2024-06-05T10:00:00");

    call->m_strText = "Call the bank about the loan";
    call->m_dtTime = DateTime(2024, 6, 5, 11, 0, 0);
    ExpectSynced(a, 1, 0);
    const QByteArray stored = Other(a, {QStringLiteral("get"), "call-bank@phone"});
    EXPECT_TRUE(stored.contains("SUMMARY:Call the bank about the loan")) << stored.toStdString();
    EXPECT_TRUE(stored.contains("DTSTART:20240605T090000Z")) << stored.toStdString();
    EXPECT_TRUE(stored.contains("LOCATION:Office")) << stored.toStdString();
    EXPECT_TRUE(stored.contains("X-PHONE-COLOUR:red")) << stored.toStdString();
    EXPECT_TRUE(stored.contains("DURATION:PT30M")) << stored.toStdString();
}

// A phone's event with two alarms (an hour and ten minutes before), and an
// all-day event of three days.
const char kDentist[] =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//Phone//EN\r\n"
    "BEGIN:VEVENT\r\nUID:dentist@phone\r\nDTSTAMP:20240501T120000Z\r\n"
    "DTSTART:20240605T080000Z\r\nDURATION:PT30M\r\nSUMMARY:%1\r\n"
    "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Soon\r\nTRIGGER:-PT1H\r\nEND:VALARM\r\n"
    "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Now\r\nTRIGGER:-PT10M\r\nEND:VALARM\r\n"
    "END:VEVENT\r\nEND:VCALENDAR\r\n";
const char kHoliday[] =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//Phone//EN\r\n"
    "BEGIN:VEVENT\r\nUID:holiday@phone\r\nDTSTAMP:20240501T120000Z\r\n"
    "DTSTART;VALUE=DATE:20240610\r\nDTEND;VALUE=DATE:20240613\r\nSUMMARY:Holiday\r\n"
    "END:VEVENT\r\nEND:VCALENDAR\r\n";

// The moments of the reminders with `text`, sorted.
std::vector<std::string> MomentsOf(SyncMachine& machine, const std::string& text) {
    std::vector<std::string> moments;
    for (size_t i = 0; i < machine.doc().GetAlarmCount(); ++i) {
        const CAlarmLine* a = machine.doc().AlarmAt(i);
        if (a->m_strText == text) {
            moments.push_back(a->m_dtTime.ToIso());
        }
    }
    std::sort(moments.begin(), moments.end());
    return moments;
}

CAlarmLine* ReminderAt(SyncMachine& machine, const std::string& iso) {
    for (size_t i = 0; i < machine.doc().GetAlarmCount(); ++i) {
        if (machine.doc().AlarmAt(i)->m_dtTime.ToIso() == iso) {
            return machine.doc().AlarmAt(i);
        }
    }
    return nullptr;
}

TEST_P(SyncServersTest, AnEventThatGivesSeveralRecordsBringsThemAllAndKeepsThemTogether) {
    SyncMachine a(DateTime(2024, 6, 1, 12, 0, 0));
    SyncMachine b(DateTime(2024, 6, 1, 12, 0, 0));
    ExpectSynced(a, 0, 0);
    const auto put = [&](const QString& name, const QString& text) {
        const QString file = server->Folder() + "/" + name;
        QFile ics(file);
        ASSERT_TRUE(ics.open(QIODevice::WriteOnly));
        ics.write(text.toUtf8());
        ics.close();
        Other(a, {QStringLiteral("put"), file});
    };
    put("dentist.ics", QString::fromLatin1(kDentist).arg("Dentist"));
    put("holiday.ics", QString::fromLatin1(kHoliday));

    // Both alarms ring (08:00Z is 10:00 here), each day of the holiday is marked.
    ExpectSynced(a, 0, 2);
    const std::vector<std::string> both{"2024-06-05T09:00:00", "2024-06-05T09:50:00"};
    EXPECT_EQ(MomentsOf(a, "Dentist"), both);
    EXPECT_EQ(a.Texts(), (std::vector<std::string>{"Dentist", "Dentist", "note: Holiday",
                                                   "note: Holiday", "note: Holiday"}));
    // What the event gave is the server's: nothing goes back, not even
    // after a restart, and another computer gets the same.
    ExpectSynced(a, 0, 0);
    a.Restart();
    ExpectSynced(a, 0, 0);
    ExpectSynced(b, 0, 2);
    EXPECT_EQ(b.Texts(), a.Texts());

    // The second alarm is turned off here when it rings: the event is
    // acknowledged, and the other computer stops it too.
    a.clock().Set(DateTime(2024, 6, 5, 9, 50, 20));
    ASSERT_NE(ReminderAt(a, "2024-06-05T09:50:00"), nullptr);
    ReminderAt(a, "2024-06-05T09:50:00")->m_nState = CAlarmLine::Fired;
    ExpectSynced(a, 1, 0);
    const QByteArray acknowledged = Other(a, {QStringLiteral("get"), "dentist@phone"});
    EXPECT_TRUE(acknowledged.contains("ACKNOWLEDGED:20240605T075020Z"))
        << acknowledged.toStdString();
    EXPECT_TRUE(acknowledged.contains("TRIGGER:-PT10M")) << acknowledged.toStdString();
    b.clock().Set(DateTime(2024, 6, 5, 9, 50, 30));
    ASSERT_NE(ReminderAt(b, "2024-06-05T09:50:00"), nullptr);
    ExpectSynced(b, 0, 1);
    ASSERT_NE(ReminderAt(b, "2024-06-05T09:50:00"), nullptr);
    EXPECT_EQ(ReminderAt(b, "2024-06-05T09:50:00")->m_nState, CAlarmLine::Fired);
    EXPECT_EQ(b.Texts().size(), 5u);

    // The other program renames the event: both records follow, none is
    // added; it deletes the holiday: all three days go.
    put("dentist.ics", QString::fromLatin1(kDentist).arg("Dentist, room 4"));
    Other(a, {QStringLiteral("delete"), "holiday@phone"});
    ExpectSynced(a, 0, 2);
    EXPECT_EQ(MomentsOf(a, "Dentist, room 4"), both);
    EXPECT_EQ(a.Texts(), (std::vector<std::string>{"Dentist, room 4", "Dentist, room 4"}));
    ExpectSynced(a, 0, 0);
}

INSTANTIATE_TEST_SUITE_P(Servers, SyncServersTest,
                         ::testing::Values(Kind::Radicale, Kind::Xandikos),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             return std::string(CalDavServer::Name(info.param));
                         });

}  // namespace
