#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The XML of WebDAV and CalDAV (RFC 4918, 4791, 6578): the bodies the sync
// sends, and what it reads of a multistatus answer (QXmlStreamReader).
class DavXml {
public:
    // One <response> of a multistatus: its resource and what the server
    // said of it. `status` is the response's own status when it has one (a
    // resource gone since the token, or a whole collection truncated), else
    // that of the properties found.
    struct Resource {
        QString href;  // a path, decoded
        int status = 0;
        QByteArray etag;
        QByteArray calendarData;
        QString displayName;
        bool collection = false;
        bool calendar = false;
        // Whether it takes events: listed, or no list given.
        bool takesEvents = true;
        QString ctag;
        QString syncToken;
        QString principal;
        QString calendarHome;
    };
    struct Multistatus {
        bool ok = false;
        QString error;
        QList<Resource> resources;
        // The collection's new token (sync-collection).
        QString syncToken;
    };

    static Multistatus Parse(const QByteArray& body);

    // PROPFIND bodies.
    static QByteArray DescribeAddress();
    static QByteArray FindCalendarHome();
    static QByteArray ListCalendars();
    static QByteArray CollectionTags();
    static QByteArray ListEtags();
    // REPORT bodies. An empty token asks for everything.
    static QByteArray SyncCollection(const QString& token);
    static QByteArray Multiget(const QStringList& hrefs);
    // MKCALENDAR body.
    static QByteArray MakeCalendar(const QString& displayName);

    // Larger answers are not read.
    static constexpr int kMaxResources = 200000;
};
