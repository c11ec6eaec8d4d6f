#pragma once

#include <QString>

#include <string>

// The calendar server account reminders are synchronised with, as the
// settings keep it: per user, not per document. The password is never part
// of it; it is kept in the password store under PasswordKey().
struct CalendarAccount {
    // The server's address (https://dav.example.org/), a host name, or an
    // e-mail-style address whose domain is asked where its calendars are.
    std::string address;
    std::string user;
    // The calendar chosen, by its address; empty to make a Zorvane calendar
    // on the server at the first sync.
    std::string calendarUrl;
    // The chosen calendar's name as the server last gave it.
    std::string calendarName;

    // An account is set once it has an address.
    bool IsSet() const { return !address.empty(); }
    // The name the password of this user at this address is kept under.
    QString PasswordKey() const;

    bool operator==(const CalendarAccount&) const = default;
};
