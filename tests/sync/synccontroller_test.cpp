// The sync while the program runs: changes go out soon, the status says how
// it went, edits made while a sync runs are kept, a failed sign-in waits for
// a new password, and offline changes wait.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include "model/alarmdoc.h"
#include "model/codepage.h"
#include "model/documentfile.h"
#include "model/manualclock.h"
#include "standincaldav.h"
#include "sync/synccontroller.h"
#include "testprocesses.h"

namespace {

using Answer = StandInCalDav::Answer;
using Request = StandInCalDav::Request;
using State = SyncController::State;

const DateTime kNow(2024, 6, 3, 9, 0, 0);

class SyncControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Add("Dentist", 9);
        Add("Pay rent", 12);
        controller.SetIntervals(0, 3600 * 1000);
        controller.SetTimeout(2000);
        // Connected before Open so that states sees the first transition, Off included.
        QObject::connect(&controller, &SyncController::statusChanged,
                         [this](const SyncController::Status& s) { states.push_back(s.state); });
    }

    // Each added reminder falls on the day after kNow at the given hour.
    void Add(const char* text, int hour) {
        CAlarmLine a = doc.MakeAlarm();
        a.m_strText = text;
        a.m_dtTime = DateTime(2024, 6, 4, hour, 0, 0);
        doc.AddAlarm(a);
    }
    // Index of the first reminder with this text, or -1; tests edit and remove by text because
    // indexes shift as reminders are removed.
    int Find(const char* text) {
        for (size_t i = 0; i < doc.GetAlarmCount(); ++i) {
            if (doc.AlarmAt(i)->m_strText == text) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    // Sorted so that comparisons do not depend on the document's order.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (size_t i = 0; i < doc.GetAlarmCount(); ++i) {
            texts.push_back(doc.AlarmAt(i)->m_strText);
        }
        std::sort(texts.begin(), texts.end());
        return texts;
    }
    void Open(const QString& address) {
        controller.SetAccount({address, "alice", "pw", {}});
        // The save callback counts its calls in saved, writes the document to the same path the
        // controller was given, and hands any message back through error.
        controller.SetDocument(&doc, dir.filePath("week.alr"), [this](QString* error) {
            ++saved;
            const auto r = DocumentFile::Save(dir.filePath("week.alr").toStdString(),
                                              *CodePage::Get(1251, nullptr), doc);
            *error = QString::fromStdString(r.message);
            return r.ok;
        });
    }
    // True once the state is neither Syncing nor Off; tests assert on it, so a false result fails
    // the test as a sync that never ended.
    bool Settled() {
        return RunUntil([this] {
            const State s = controller.status().state;
            return s != State::Syncing && s != State::Off;
        });
    }

    // Members are built in declaration order: dir comes before the controller's state store, whose
    // file lives in it, and clock comes before doc and controller, which take it.
    QTemporaryDir dir;
    ManualClock clock{kNow};
    CAlarmDoc doc{clock};
    StandInCalDav server;
    QNetworkAccessManager network;
    SyncController controller{network, clock, SyncStateStore(dir.filePath("state"))};
    std::vector<State> states;
    int saved = 0;
};

// A first upload tells how far it has come before each change it sends,
// and the figures are gone once it ends.
TEST_F(SyncControllerTest, AnUploadReportsHowManyOfHowManyWentOut) {
    std::vector<std::pair<int, int>> steps;
    QObject::connect(
        &controller, &SyncController::progress,
        [&steps](const SyncController::Status& s) { steps.emplace_back(s.sent, s.toSend); });
    Open(server.CalendarUrl());
    ASSERT_TRUE(Settled());
    // With two reminders waiting, progress comes before each send, 0 of 2 and then 1 of 2, and not
    // after the last one.
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{0, 2}, {1, 2}}));
    EXPECT_EQ(controller.status().sent, 0);
    EXPECT_EQ(controller.status().toSend, 0);
}

TEST_F(SyncControllerTest, ChangesGoOutSoonAndTheStatusSaysWhen) {
    Open(server.CalendarUrl());
    ASSERT_TRUE(Settled());
    EXPECT_EQ(controller.status().state, State::Idle);
    // The clock is manual, so the sync's time is exactly kNow.
    EXPECT_TRUE(controller.status().lastSynced.SameAs(kNow));
    EXPECT_EQ(controller.status().waiting, 0);
    EXPECT_EQ(server.Summaries(), (QStringList{"Dentist", "Pay rent"}));
    // Off until both the account and the document are there.
    EXPECT_EQ(states, (std::vector<State>{State::Off, State::Syncing, State::Idle}));

    // Moving the clock lets the last check tell this sync's time from the first one's.
    clock.Set(DateTime(2024, 6, 3, 9, 5, 0));
    Add("Buy milk", 18);
    controller.DocumentChanged();
    // Waits for the third item to reach the server, then for the controller to finish.
    ASSERT_TRUE(RunUntil([this] { return server.Summaries().size() == 3; }));
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(controller.status().lastSynced.SameAs(clock.Now()));
}

TEST_F(SyncControllerTest, EditsMadeWhileASyncRunsAreKept) {
    Open(server.CalendarUrl());
    ASSERT_TRUE(Settled());
    // An item stored on the server by another program, which the next sync must bring into the
    // document.
    server.Put("/cal/phone.ics",
               "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//Phone//EN\r\nBEGIN:VEVENT\r\n"
               "UID:phone@example\r\nDTSTAMP:20240601T120000Z\r\nDTSTART:20240605T080000Z\r\n"
               "SUMMARY:Phone item\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\n"
               "TRIGGER:PT0S\r\nEND:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    // While the server is asked for its changes, the user edits, adds and
    // deletes.
    bool edited = false;
    // On the first REPORT the rule edits, adds and removes in the document while the sync runs.
    // Returning nullopt lets the server answer as usual; edited makes this happen only once.
    server.SetRule([&](const Request& r) -> std::optional<Answer> {
        if (r.method == "REPORT" && !edited) {
            edited = true;
            doc.AlarmAt(Find("Dentist"))->m_strText = "Dentist, room 4";
            Add("Call mother", 19);
            doc.RemoveAlarm(Find("Pay rent"));
        }
        return std::nullopt;
    });
    controller.SyncNow();
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(edited);
    // The server's item is pulled in, and none of the edits made during the sync is lost.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Call mother", "Dentist, room 4", "Phone item"}));
    EXPECT_GT(saved, 0);

    // The second sync sends the edits made mid-sync, so the server and the document end with the
    // same three texts.
    controller.SyncNow();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(controller.status().state, State::Idle);
    EXPECT_EQ(server.Summaries(), (QStringList{"Call mother", "Dentist, room 4", "Phone item"}));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Call mother", "Dentist, room 4", "Phone item"}));
}

TEST_F(SyncControllerTest, AFailedSignInWaitsForANewPassword) {
    server.SetRule([](const Request&) { return StandInCalDav::Status(401); });
    bool asked = false;
    QObject::connect(&controller, &SyncController::signInFailed, [&asked] { asked = true; });
    Open(server.CalendarUrl());
    ASSERT_TRUE(Settled());
    EXPECT_EQ(controller.status().state, State::SignInFailed);
    EXPECT_TRUE(asked);
    // Both reminders are still waiting to go out.
    EXPECT_EQ(controller.status().waiting, 2);
    EXPECT_TRUE(controller.status().message.contains("sign-in failed"));

    // No more tries with the same password.
    const size_t requests = server.Requests().size();
    // Neither a change nor an explicit sync leads to another try with the same password, so the
    // request count stays the same.
    controller.DocumentChanged();
    controller.SyncNow();
    EXPECT_EQ(controller.status().state, State::SignInFailed);
    EXPECT_EQ(server.Requests().size(), requests);

    // An empty rule returns the server to its normal answers; the new account alone starts a sync
    // that brings the waiting count to 0.
    server.SetRule({});
    controller.SetAccount({server.CalendarUrl(), "alice", "new password", {}});
    ASSERT_TRUE(Settled());
    EXPECT_EQ(controller.status().state, State::Idle);
    EXPECT_EQ(controller.status().waiting, 0);
}

TEST_F(SyncControllerTest, OfflineChangesWait) {
    // An address where the test expects nothing to listen, so the state is Offline rather than a
    // server error, and nothing counts as synced.
    Open("http://127.0.0.1:1/");
    ASSERT_TRUE(Settled());
    EXPECT_EQ(controller.status().state, State::Offline);
    EXPECT_EQ(controller.status().waiting, 2);
    EXPECT_FALSE(controller.status().lastSynced.IsValid());
}

}  // namespace
