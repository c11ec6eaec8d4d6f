/*
 * Walks a CalDAV server from a user's address to a calendar URL through a chain of asynchronous
 * PROPFIND requests on the shared DavClient. AskPrincipal runs on the address and is retried once
 * at /.well-known/caldav; AskHome runs on the principal; ListCalendars runs on the calendar home;
 * MakeCalendar runs when no calendar matches. Start and List both go through Begin, which stores
 * m_name, and m_listing decides whether the last step emits listed() or picks one calendar for
 * found(). Each step either emits found(), listed() or failed(), or starts the next request.
 */
#include "sync/calendarlocator.h"

#include "sync/davclient.h"
#include "sync/davfailure.h"

namespace {

QUrl WellKnown(const QUrl& url) {
    QUrl out = url;
    out.setPath(QStringLiteral("/.well-known/caldav"));
    out.setQuery(QString());
    return out;
}

// Trailing slashes are ignored, so "/cal/work/" gives "work". A path with no slash comes back
// whole, because lastIndexOf gives -1 and mid starts at 0.
QString LastSegment(const QString& path) {
    QString p = path;
    while (p.endsWith(QLatin1Char('/'))) {
        p.chop(1);
    }
    return p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
}

// Collection URLs are kept with a trailing slash, so that resolving a relative name against them
// appends a segment instead of replacing the last one.
QUrl AsFolder(QUrl url) {
    if (!url.path().endsWith(QLatin1Char('/'))) {
        url.setPath(url.path() + QLatin1Char('/'));
    }
    return url;
}

}  // namespace

CalendarLocator::CalendarLocator(DavClient& client, QObject* parent)
    : QObject(parent), m_client(client) {}

QUrl CalendarLocator::AddressUrl(const QString& address) {
    const QString text = address.trimmed();
    if (!text.contains(QStringLiteral("://")) && text.contains(QLatin1Char('@'))) {
        return QUrl(QStringLiteral("https://") + text.mid(text.lastIndexOf(QLatin1Char('@')) + 1) +
                    QStringLiteral("/.well-known/caldav"));
    }
    QUrl url = QUrl::fromUserInput(text);
    // A bare host gets the path "/", so relative hrefs in answers resolve against the root.
    if (url.path().isEmpty()) {
        url.setPath(QStringLiteral("/"));
    }
    return url;
}

void CalendarLocator::List(const QString& address) {
    m_listing = true;
    Begin(address, {});
}

void CalendarLocator::Start(const QString& address, const QString& calendarName) {
    m_listing = false;
    Begin(address, calendarName);
}

void CalendarLocator::Begin(const QString& address, const QString& calendarName) {
    m_name = calendarName;
    const QUrl url = AddressUrl(address);
    // Only http and https addresses are tried, because fromUserInput can give other schemes for
    // odd input.
    if (!url.isValid() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        Fail(SyncFailure::Kind::NotCalDav,
             QStringLiteral("%1 is not a server address (http:// or https://)").arg(address));
        return;
    }
    // An address that already is the well-known path is not retried there.
    AskPrincipal(url, url.path() == QLatin1String("/.well-known/caldav"));
}

void CalendarLocator::Fail(SyncFailure::Kind kind, const QString& message) {
    emit failed({kind, message});
}

void CalendarLocator::AskPrincipal(const QUrl& url, bool wellKnownTried) {
    // One request asks what the address is and who the user is there.
    m_client.Send(
        {"PROPFIND", url, DavXml::DescribeAddress(), {{"Depth", "0"}}},
        [this, url, wellKnownTried](const DavReply& reply) {
            // A 401 or a transport failure ends the search at once. The well-known retry is only
            // for answers that are not a usable multistatus.
            if (reply.status == 401 || reply.failure != DavReply::Failure::None) {
                emit failed(FailureOf(reply, QStringLiteral("looking for the calendar")));
                return;
            }
            // Any status other than 207 is treated like an unreadable multistatus, so a 404 or 405
            // from a plain web address leads to the well-known retry.
            const DavXml::Multistatus ms =
                reply.status == 207 ? DavXml::Parse(reply.body) : DavXml::Multistatus{};
            if (!ms.ok || ms.resources.isEmpty()) {
                if (!wellKnownTried) {
                    AskPrincipal(WellKnown(url), true);
                    return;
                }
                Fail(SyncFailure::Kind::NotCalDav,
                     QStringLiteral("%1 is not a CalDAV server (HTTP %2 to PROPFIND)")
                         .arg(url.toString(QUrl::RemoveUserInfo))
                         .arg(reply.status));
                return;
            }
            // At Depth 0 the first response describes the address itself. reply.url is where the
            // last redirect led, so relative hrefs resolve against the URL that actually answered.
            const DavXml::Resource& r = ms.resources.first();
            const QUrl here = reply.url;
            // The checks go from the most direct route down: the address is a calendar; else it
            // names a calendar home; else it names a principal to ask for the home; else the
            // well-known path is tried once.
            if (r.calendar && m_listing) {
                emit listed({{AsFolder(here),
                              r.displayName.isEmpty() ? LastSegment(here.path()) : r.displayName}});
            } else if (r.calendar) {
                emit found(AsFolder(here));
            } else if (!r.calendarHome.isEmpty()) {
                ListCalendars(here.resolved(QUrl(r.calendarHome)));
            } else if (!r.principal.isEmpty()) {
                AskHome(here.resolved(QUrl(r.principal)));
            } else if (!wellKnownTried) {
                AskPrincipal(WellKnown(url), true);
            } else {
                Fail(SyncFailure::Kind::NotCalDav,
                     QStringLiteral("%1 names no calendars for the user (no principal, no calendar "
                                    "home)")
                         .arg(url.toString(QUrl::RemoveUserInfo)));
            }
        });
}

void CalendarLocator::AskHome(const QUrl& principal) {
    m_client.Send(
        {"PROPFIND", principal, DavXml::FindCalendarHome(), {{"Depth", "0"}}},
        [this, principal](const DavReply& reply) {
            const DavXml::Multistatus ms =
                reply.status == 207 ? DavXml::Parse(reply.body) : DavXml::Multistatus{};
            if (!ms.ok) {
                // A 207 that does not parse, or a status of 0, is reported as not CalDAV with the
                // parser's error text. Other statuses are described by FailureOf.
                emit failed(reply.status == 207 || reply.status == 0
                                ? SyncFailure{SyncFailure::Kind::NotCalDav,
                                              principal.toString() + ": " + ms.error}
                                : FailureOf(reply, QStringLiteral("reading the user")));
                return;
            }
            // An empty response list is treated the same as a missing home.
            const QString home =
                ms.resources.isEmpty() ? QString() : ms.resources.first().calendarHome;
            // Without a home, calendars live under the principal.
            ListCalendars(reply.url.resolved(QUrl(home.isEmpty() ? principal.path() : home)));
        });
}

void CalendarLocator::ListCalendars(const QUrl& home) {
    // Depth 1 returns the home and each collection directly inside it. The home is listed too, but
    // it is skipped unless it is itself an event calendar.
    m_client.Send({"PROPFIND", AsFolder(home), DavXml::ListCalendars(), {{"Depth", "1"}}},
                  [this, home](const DavReply& reply) {
                      const DavXml::Multistatus ms =
                          reply.status == 207 ? DavXml::Parse(reply.body) : DavXml::Multistatus{};
                      if (!ms.ok) {
                          emit failed(FailureOf(reply, QStringLiteral("listing the calendars")));
                          return;
                      }
                      // With no name asked for, the calendar with the default name is wanted.
                      const QString wanted =
                          m_name.isEmpty() ? QString::fromLatin1(kDefaultName) : m_name;
                      QUrl first;
                      QList<Calendar> calendars;
                      for (const DavXml::Resource& r : ms.resources) {
                          // Only collections that are calendars and accept VEVENT count, both when
                          // listing and when choosing.
                          if (!r.calendar || !r.takesEvents) {
                              continue;
                          }
                          const QUrl url = AsFolder(reply.url.resolved(QUrl(r.href)));
                          if (m_listing) {
                              calendars.append({url, r.displayName.isEmpty() ? LastSegment(r.href)
                                                                             : r.displayName});
                              continue;
                          }
                          // A name matches, ignoring case, on either the display name or the last
                          // href segment. The first match wins and stops the scan.
                          if (r.displayName.compare(wanted, Qt::CaseInsensitive) == 0 ||
                              LastSegment(r.href).compare(wanted, Qt::CaseInsensitive) == 0) {
                              emit found(url);
                              return;
                          }
                          // The first event calendar is remembered, to be used when no name was
                          // asked for and none has the default name.
                          if (first.isEmpty()) {
                              first = url;
                          }
                      }
                      if (m_listing) {
                          emit listed(calendars);
                          return;
                      }
                      // A calendar asked for by name is never swapped for another one; it is made
                      // instead. The default calendar is also made when the home holds no event
                      // calendar.
                      if (m_name.isEmpty() && !first.isEmpty()) {
                          emit found(first);
                          return;
                      }
                      // reply.url is the home as it finally answered, after any redirects.
                      MakeCalendar(reply.url);
                  });
}

void CalendarLocator::MakeCalendar(const QUrl& home) {
    const QString name = m_name.isEmpty() ? QString::fromLatin1(kDefaultName) : m_name;
    QString slug;
    // The folder name keeps the ASCII letters and digits of the lower-cased name and turns every
    // other character into '-': "Work Days" gives "work-days/" and "Über" gives "-ber/".
    for (const QChar c : name.toLower()) {
        slug += c.isLetterOrNumber() && c.unicode() < 128 ? c : QLatin1Char('-');
    }
    const QUrl url = AsFolder(home).resolved(QUrl(slug + QLatin1Char('/')));
    m_client.Send({"MKCALENDAR", url, DavXml::MakeCalendar(name), {}}, [this, url, name](
                                                                           const DavReply& reply) {
        // Only 201 Created counts as success; any other answer goes through FailureOf.
        if (reply.status == 201) {
            emit found(url);
            return;
        }
        emit failed(FailureOf(reply, QStringLiteral("making the calendar \"%1\"").arg(name)));
    });
}
