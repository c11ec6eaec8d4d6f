#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include "sync/calendarlisting.h"
#include "sync/davxml.h"
#include "sync/documentsync.h"
#include "sync/syncoutcome.h"

class DavClient;

// Finds the account's calendar on the server (RFC 6764 and RFC 4791): the
// address given, else /.well-known/caldav of its host (an e-mail-style
// address names the host after the @), then the current user's principal,
// its calendar home, and the calendars in it. The calendar is the one of
// the name asked for (display name or last path segment), else one called
// "Zorvane", else the first that takes events; where there is none of that
// name, it is made (MKCALENDAR). Answers with found() or failed(), later.
class CalendarLocator : public QObject {
    Q_OBJECT
public:
    explicit CalendarLocator(DavClient& client, QObject* parent = nullptr);

    void Start(const QString& address, const QString& calendarName);
    // Finds the calendars the same way and lists those that take events
    // (listed()), choosing and making none.
    void List(const QString& address);

    using Calendar = FoundCalendar;

    // The URL a user's address stands for.
    static QUrl AddressUrl(const QString& address);
    static constexpr const char* kDefaultName = kDefaultCalendarName;

signals:
    void found(const QUrl& calendar);
    void listed(const QList<CalendarLocator::Calendar>& calendars);
    void failed(const SyncFailure& failure);

private:
    void Begin(const QString& address, const QString& calendarName);
    void AskPrincipal(const QUrl& url, bool wellKnownTried);
    void AskHome(const QUrl& principal);
    void ListCalendars(const QUrl& home);
    void MakeCalendar(const QUrl& home);
    void Fail(SyncFailure::Kind kind, const QString& message);

    DavClient& m_client;
    QString m_name;
    bool m_listing = false;
};
