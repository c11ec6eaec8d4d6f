// What each fault of a server does to a sync: one clear message, and nothing
// lost (the changes wait in the queue and go out with the next sync). A
// stand-in server answers where a real one cannot be made to fail.
#include <gtest/gtest.h>

#include "standincaldav.h"
#include "sync/calendarlocator.h"
#include "syncmachine.h"

namespace {

using Answer = StandInCalDav::Answer;
using Request = StandInCalDav::Request;
using Kind = SyncFailure::Kind;

const DateTime kNow(2024, 6, 3, 9, 0, 0);

struct FaultCase {
    const char* name;
    StandInCalDav::Rule rule;
    Kind kind;            // None: the sync copes and goes through
    const char* message;  // part of the message
};

// gtest names a case by its name, not its bytes.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

// The given answer for requests of one method; every other request is served normally.
std::optional<Answer> On(const Request& r, const char* method, const Answer& answer) {
    return r.method == method ? std::optional<Answer>(answer) : std::nullopt;
}

bool IsSyncCollection(const Request& r) {
    return r.method == "REPORT" && r.body.contains("sync-collection");
}

// Cases above the "What a sync copes with" comment must end the sync with their kind; the cases
// below it must let the sync finish.
std::vector<FaultCase> Cases() {
    using S = StandInCalDav;
    return {
        {"Unauthorized", [](const Request&) { return S::Status(401); }, Kind::SignInFailed,
         "sign-in failed"},
        {"ForbiddenWrite", [](const Request& r) { return On(r, "PUT", S::Status(403)); },
         Kind::Refused, "refused storing"},
        {"CalendarDeleted",
         [](const Request& r) {
             // Every request inside the calendar gets 404, as if the calendar had been removed.
             return r.path.startsWith("/cal/") ? std::optional<Answer>(S::Status(404))
                                               : std::nullopt;
         },
         Kind::CalendarGone, "calendar is gone"},
        {"TooLarge", [](const Request& r) { return On(r, "PUT", S::Status(413)); }, Kind::TooLarge,
         "too large (HTTP 413)"},
        {"ServerFails", [](const Request& r) { return On(r, "PUT", S::Status(500)); },
         Kind::ServerError, "HTTP 500"},
        {"NoRoomLeft", [](const Request& r) { return On(r, "PUT", S::Status(507)); },
         Kind::ServerError, "no room left"},
        {"MultistatusToAPut",
         [](const Request& r) {
             // The PUT gets a 207 multistatus whose only response carries 412 for the same path,
             // instead of a plain status.
             return On(r, "PUT",
                       Answer{207,
                              {{"Content-Type", "application/xml"}},
                              "<d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>" + r.path +
                                  "</d:href><d:status>HTTP/1.1 412 Precondition Failed"
                                  "</d:status></d:response></d:multistatus>",
                              false});
         },
         Kind::ServerError, "multistatus (412)"},
        {"RedirectLoop",
         [](const Request& r) -> std::optional<Answer> {
             // Only REPORTs are redirected: /cal/ sends to /loop/ and /loop/ sends back to /cal/,
             // so following them never ends.
             if (r.method != "REPORT") {
                 return std::nullopt;
             }
             const QByteArray to = r.path.startsWith("/loop/") ? "/cal/" : "/loop/";
             return Answer{301, {{"Location", to}}, {}, false};
         },
         Kind::Unreachable, "redirects in a loop"},
        {"NeverAnswers",
         [](const Request& r) {
             // Held, so the REPORT is never answered; the sync runs with a limit of 300, which the
             // expected message gives as 0.3 seconds.
             return On(r, "REPORT", Answer{0, {}, {}, true});
         },
         Kind::Unreachable, "did not answer within 0.3 seconds"},
        // What a sync copes with.
        {"PreconditionFailedOnce",
         [n = std::make_shared<int>(0)](const Request& r) {
             // Only the first PUT gets 412. The counter sits behind a shared_ptr because
             // std::function copies the lambda and calls it through a const operator(), so every
             // copy counts the same PUTs.
             return r.method == "PUT" && (*n)++ == 0 ? std::optional<Answer>(S::Status(412))
                                                     : std::nullopt;
         },
         Kind::None, ""},
        {"TokenRefused",
         [](const Request& r) {
             return IsSyncCollection(r) ? std::optional<Answer>(S::Status(403)) : std::nullopt;
         },
         Kind::None, ""},
        {"TokenUnknownToTheServer",
         [](const Request& r) {
             // A 500 on sync-collection alone, which the sync is expected to survive too.
             return IsSyncCollection(r) ? std::optional<Answer>(S::Status(500)) : std::nullopt;
         },
         Kind::None, ""},
        {"ListingTruncated",
         [](const Request& r) {
             // A 207 whose only response is the collection with 507, plus a token of x; the sync
             // is expected to cope.
             return IsSyncCollection(r)
                        ? std::optional<Answer>(Answer{
                              207,
                              {{"Content-Type", "application/xml"}},
                              "<d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>/cal/"
                              "</d:href><d:status>HTTP/1.1 507 Insufficient Storage</d:status>"
                              "</d:response><d:sync-token>x</d:sync-token></d:multistatus>",
                              false})
                        : std::nullopt;
         },
         Kind::None, ""},
    };
}

class SyncFaultsTest : public ::testing::TestWithParam<FaultCase> {
protected:
    SyncEngine::Account Account() const { return {server.CalendarUrl(), "alice", "pw", {}}; }

    StandInCalDav server;
};

TEST_P(SyncFaultsTest, GivesAClearMessageAndLosesNothing) {
    // A first sync of two reminders that must succeed, so the faulty sync starts from a known
    // state.
    SyncMachine machine(kNow);
    machine.AddReminder("Dentist", DateTime(2024, 6, 4, 9, 0, 0));
    machine.AddReminder("Pay rent", DateTime(2024, 6, 5, 12, 0, 0));
    ASSERT_TRUE(machine.Sync(Account()).ok());
    // Two changes made here wait to go out.
    machine.Reminder("Dentist")->m_strText = "Dentist at 9";
    machine.AddReminder("Buy milk", DateTime(2024, 6, 3, 18, 0, 0));
    const std::vector<std::string> texts = machine.Texts();

    server.SetRule(GetParam().rule);
    // 300 is the time limit for this sync, short enough that NeverAnswers gives up quickly.
    const SyncOutcome outcome = machine.Sync(Account(), 300);
    EXPECT_EQ(outcome.failure.kind, GetParam().kind) << outcome.failure.message.toStdString();
    EXPECT_TRUE(outcome.failure.message.contains(QString::fromUtf8(GetParam().message)))
        << outcome.failure.message.toStdString();
    EXPECT_FALSE(outcome.failure.message.contains(QLatin1Char('\n')));
    // Cases the sync copes with may have sent their changes, so waiting is checked only for
    // failures.
    if (GetParam().kind != Kind::None) {
        EXPECT_EQ(outcome.waiting, 2);
    }
    // Whatever the fault, the local texts are unchanged.
    EXPECT_EQ(machine.Texts(), texts);

    // Once the server is well again, everything arrives.
    server.SetRule({});
    machine.Restart();
    // A normal sync must now send both waiting changes: the server holds all three summaries,
    // nothing waits, and the local texts are as before.
    const SyncOutcome after = machine.Sync(Account());
    EXPECT_TRUE(after.ok()) << after.failure.message.toStdString();
    EXPECT_EQ(after.waiting, 0);
    EXPECT_EQ(server.Summaries(), (QStringList{"Buy milk", "Dentist at 9", "Pay rent"}));
    EXPECT_EQ(machine.Texts(), texts);
}

// Names each instance after its case, as in
// Faults/SyncFaultsTest.GivesAClearMessageAndLosesNothing/TooLarge, instead of by number.
INSTANTIATE_TEST_SUITE_P(Faults, SyncFaultsTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(SyncStandInTest, ASyncThatFindsNothingChangedCostsOneRequest) {
    StandInCalDav server;
    SyncMachine machine(kNow);
    machine.AddReminder("Dentist", DateTime(2024, 6, 4, 9, 0, 0));
    const SyncEngine::Account account{server.CalendarUrl(), "alice", "pw", {}};
    ASSERT_TRUE(machine.Sync(account).ok());
    // Only the second sync's requests are counted; with nothing changed on either side it makes a
    // single REPORT.
    server.ClearRequests();
    const SyncOutcome again = machine.Sync(account);
    EXPECT_TRUE(again.ok());
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].method, "REPORT");
}

TEST(SyncStandInTest, ARedirectIsFollowedWithTheSameMethod) {
    StandInCalDav server;
    server.SetRule([](const Request& r) -> std::optional<Answer> {
        // Anything under /old/ is sent to /cal/ with a 301.
        if (r.path.startsWith("/old/")) {
            return Answer{301, {{"Location", "/cal/"}}, {}, false};
        }
        return std::nullopt;
    });
    SyncMachine machine(kNow);
    machine.AddReminder("Dentist", DateTime(2024, 6, 4, 9, 0, 0));
    const SyncOutcome outcome = machine.Sync({server.Url("/old/"), "alice", "pw", {}});
    ASSERT_TRUE(outcome.ok()) << outcome.failure.message.toStdString();
    // The sync keeps the address it was redirected to.
    EXPECT_EQ(machine.state().calendarUrl, server.CalendarUrl());
    ASSERT_GE(server.Requests().size(), 2u);
    // The first request after the redirect is a PROPFIND at /cal/, so the redirected request kept
    // its method.
    EXPECT_EQ(server.Requests()[1].method, "PROPFIND");
    EXPECT_EQ(server.Requests()[1].path, "/cal/");
}

TEST(SyncStandInTest, AnEditThereAndHereKeepsBothOnAPreconditionFailure) {
    StandInCalDav server;
    SyncMachine machine(kNow);
    machine.AddReminder("Dentist", DateTime(2024, 6, 4, 9, 0, 0));
    const SyncEngine::Account account{server.CalendarUrl(), "alice", "pw", {}};
    ASSERT_TRUE(machine.Sync(account).ok());
    machine.Reminder("Dentist")->m_strText = "Dentist at 9";
    // Another program changes it between our listing and our write.
    server.SetRule([&server](const Request& r) -> std::optional<Answer> {
        // Fires on a PUT to an existing item that the rule has not yet changed: it stores the
        // server-side edit under a new ETag, then answers 412. Once the item holds the edit, later
        // PUTs to it pass, as does the PUT to a new path. Items() returns a copy, so operator[] on
        // it leaves the server's items as they are.
        if (r.method == "PUT" && server.Items().contains(r.path) &&
            !server.Items()[r.path].contains("Dentist, room 4")) {
            server.Put(r.path, QByteArray(server.Items()[r.path])
                                   .replace("SUMMARY:Dentist", "SUMMARY:Dentist, room 4"));
            return StandInCalDav::Status(412);
        }
        return std::nullopt;
    });
    const SyncOutcome outcome = machine.Sync(account);
    ASSERT_TRUE(outcome.ok()) << outcome.failure.message.toStdString();
    // One conflict: the server's text stays on its item and the local edit becomes a separate
    // item, so both texts end up on both sides.
    EXPECT_EQ(outcome.conflicts, 1);
    const auto conflict =
        std::find_if(outcome.changes.begin(), outcome.changes.end(),
                     [](const SyncChange& c) { return c.kind == SyncChange::Kind::Conflict; });
    ASSERT_NE(conflict, outcome.changes.end());
    EXPECT_EQ(conflict->Line(),
              "conflict: Dentist, room 4 (changed on both sides: the server's copy kept, this one "
              "added beside it: Dentist at 9)");
    // Both the kept item and the copy have UIDs.
    EXPECT_FALSE(conflict->conflict.keptUid.empty());
    EXPECT_FALSE(conflict->conflict.copyUid.empty());
    EXPECT_EQ(machine.Texts(), (std::vector<std::string>{"Dentist at 9", "Dentist, room 4"}));
    EXPECT_EQ(server.Summaries(), (QStringList{"Dentist at 9", "Dentist, room 4"}));
}

TEST(SyncStandInTest, ADeletionTheServerRefusesBringsTheItemBack) {
    StandInCalDav server;
    SyncMachine machine(kNow);
    machine.AddReminder("Dentist", DateTime(2024, 6, 4, 9, 0, 0));
    const SyncEngine::Account account{server.CalendarUrl(), "alice", "pw", {}};
    ASSERT_TRUE(machine.Sync(account).ok());
    machine.doc().RemoveAlarm(0);
    // Another program changes it just before our deletion arrives.
    server.SetRule([&server](const Request& r) -> std::optional<Answer> {
        // For every DELETE, the server edits the item first and then refuses with 412.
        if (r.method == "DELETE") {
            server.Put(r.path, QByteArray(server.Items()[r.path])
                                   .replace("SUMMARY:Dentist", "SUMMARY:Dentist, moved"));
            return StandInCalDav::Status(412);
        }
        return std::nullopt;
    });
    const SyncOutcome outcome = machine.Sync(account);
    ASSERT_TRUE(outcome.ok()) << outcome.failure.message.toStdString();
    ASSERT_EQ(outcome.changes.size(), 1u);
    // The deletion is dropped, and the server's changed item comes back into the document.
    EXPECT_EQ(outcome.changes[0].Line(),
              "restored: Dentist, moved (the server changed it, so it was not deleted)");
    EXPECT_EQ(machine.Texts(), std::vector<std::string>{"Dentist, moved"});
    EXPECT_EQ(server.Summaries(), QStringList{"Dentist, moved"});
}

TEST(SyncStandInTest, TheCalendarIsFoundThroughTheWellKnownAddress) {
    StandInCalDav server;
    // The server's root is no calendar; /.well-known/caldav sends on to it.
    server.SetRule([](const Request& r) -> std::optional<Answer> {
        // The root answers 404 and only the well-known path redirects to /cal/, so the calendar
        // can be found only through it.
        if (r.path == "/") {
            return StandInCalDav::Status(404);
        }
        if (r.path == "/.well-known/caldav") {
            return Answer{301, {{"Location", "/cal/"}}, {}, false};
        }
        return std::nullopt;
    });
    SyncMachine machine(kNow);
    machine.AddReminder("Dentist", DateTime(2024, 6, 4, 9, 0, 0));
    const SyncOutcome outcome = machine.Sync({server.Url("/"), "alice", "pw", {}});
    ASSERT_TRUE(outcome.ok()) << outcome.failure.message.toStdString();
    // The redirected calendar is remembered, and the reminder lands there.
    EXPECT_EQ(machine.state().calendarUrl, server.CalendarUrl());
    EXPECT_EQ(server.Summaries(), QStringList{"Dentist"});
    // An e-mail-style address names the host's well-known address.
    EXPECT_EQ(CalendarLocator::AddressUrl("anna@dav.example.org").toString(),
              "https://dav.example.org/.well-known/caldav");
}

}  // namespace
