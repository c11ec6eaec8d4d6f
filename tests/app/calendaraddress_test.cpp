/*
 * Checks that CalendarAddress::Parse sorts typed text into empty, URL, host, e-mail or invalid
 * input and gives the address where discovery starts. It also checks that a CalendarAccount's
 * password key is built from the user and the server address but not from the chosen calendar.
 */
#include "app/calendaraddress.h"

#include <gtest/gtest.h>

#include "app/calendaraccount.h"

namespace {

using Kind = CalendarAddress::Kind;

TEST(CalendarAddressTest, TellsWhatWasTypedAndWhereDiscoveryStarts) {
    const struct {
        const char* typed;  // UTF-8
        Kind kind;
        const char* start;
    } cases[] = {
        {"", Kind::kEmpty, ""},
        {"   ", Kind::kEmpty, ""},
        {"https://dav.example.org/", Kind::kUrl, "https://dav.example.org/"},
        {" https://cloud.example.org/remote.php/dav ", Kind::kUrl,
         "https://cloud.example.org/remote.php/dav"},
        {"http://127.0.0.1:5232/anna/", Kind::kUrl, "http://127.0.0.1:5232/anna/"},
        {"HTTPS://Dav.Example.org", Kind::kUrl, "https://dav.example.org"},
        {"http://[::1]:8080/", Kind::kUrl, "http://[::1]:8080/"},
        {"dav.example.org", Kind::kHost, "https://dav.example.org"},
        {"dav.example.org:8443/cal/", Kind::kHost, "https://dav.example.org:8443/cal/"},
        {"localhost", Kind::kHost, "https://localhost"},
        {"anna@example.org", Kind::kEmail, "https://example.org/"},
        {"anna.k+cal@mail.example.co.uk", Kind::kEmail, "https://mail.example.co.uk/"},
        {"анна@пример.рф", Kind::kEmail, "https://пример.рф/"},
        // Not an address of a calendar server.
        {"ftp://dav.example.org/", Kind::kInvalid, ""},
        {"webcal://dav.example.org/", Kind::kInvalid, ""},
        {"https://", Kind::kInvalid, ""},
        {"https:///path", Kind::kInvalid, ""},
        {"dav example.org", Kind::kInvalid, ""},
        {"@example.org", Kind::kInvalid, ""},
        {"anna@localhost", Kind::kInvalid, ""},
        {"anna@example.org/path", Kind::kInvalid, ""},
        {"anna@example.org:25", Kind::kInvalid, ""},
        {"/just/a/path", Kind::kInvalid, ""},
        {"dav..example.org", Kind::kInvalid, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The table holds UTF-8 bytes, so fromUtf8 is needed for the Cyrillic row to reach Parse
        // intact.
        const CalendarAddress address = CalendarAddress::Parse(QString::fromUtf8(c.typed));
        EXPECT_EQ(address.kind, c.kind);
        EXPECT_EQ(address.start.toStdString(), c.start);
        // IsValid must be true exactly for the URL, host and e-mail kinds.
        EXPECT_EQ(address.IsValid(), c.kind != Kind::kEmpty && c.kind != Kind::kInvalid);
    }
}

TEST(CalendarAccountTest, ThePasswordKeyNamesUserAndAddress) {
    CalendarAccount anna{"https://dav.example.org/", "anna", "", ""};
    CalendarAccount bob = anna;
    bob.user = "bob";
    CalendarAccount otherCalendar = anna;
    otherCalendar.calendarUrl = "https://dav.example.org/anna/work/";
    // The key is "caldav:" + user + "@" + the first field, so a change of user changes it.
    EXPECT_EQ(anna.PasswordKey(), "caldav:anna@https://dav.example.org/");
    EXPECT_NE(anna.PasswordKey(), bob.PasswordKey());
    // The calendar chosen is no part of the sign-in.
    EXPECT_EQ(anna.PasswordKey(), otherCalendar.PasswordKey());
    EXPECT_TRUE(anna.IsSet());
    EXPECT_FALSE(CalendarAccount{}.IsSet());
}

}  // namespace
