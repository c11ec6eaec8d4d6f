#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

#include "sync/syncoutcome.h"

// A calendar of the account's server that takes events.
struct FoundCalendar {
    QUrl url;
    QString name;  // its display name, else the last part of its path
};

// The calendars of an account being looked up on its server (as
// CalendarLocator::List does), for the account page. The answer comes to
// the handlers given, later; once this is deleted nothing more comes.
class CalendarListing {
public:
    struct Request {
        QString address;
        QString user;
        QString password;
        // Each request's time limit, in milliseconds; 0: the usual one.
        int timeoutMs = 0;
    };
    using Listed = std::function<void(const QList<FoundCalendar>& calendars)>;
    using Failed = std::function<void(const SyncFailure& failure)>;

    virtual ~CalendarListing() = default;
};
