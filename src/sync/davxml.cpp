/*
 * Builds the XML bodies of the sync's WebDAV and CalDAV requests and parses multistatus answers
 * into Resources. Every body goes through Document, which declares the DAV, CalDAV and
 * calendar-server namespaces on the root. PROPFIND bodies list empty property elements through
 * Propfind. Parse walks each response with QXmlStreamReader, reading its href and status and
 * passing each propstat to ReadPropstat. ReadPropstat reads the properties with ReadProp and
 * merges into the resource only those under a 2xx status.
 */
#include "sync/davxml.h"

#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <functional>

namespace {

const QString kDav = QStringLiteral("DAV:");
const QString kCalDav = QStringLiteral("urn:ietf:params:xml:ns:caldav");
const QString kCalServer = QStringLiteral("http://calendarserver.org/ns/");

// "HTTP/1.1 404 Not Found" -> 404.
int StatusOf(const QString& line) {
    // simplified() collapses runs of blanks, so the code is always the second word. A line with
    // one word, or a code that is not a number, gives 0.
    const QStringList parts = line.simplified().split(QLatin1Char(' '));
    return parts.size() >= 2 ? parts[1].toInt() : 0;
}

// Writes a document with the usual namespaces; `body` adds the rest.
QByteArray Document(const QString& ns, const QString& root,
                    const std::function<void(QXmlStreamWriter&)>& body) {
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    w.writeNamespace(kDav, QStringLiteral("d"));
    w.writeNamespace(kCalDav, QStringLiteral("c"));
    w.writeNamespace(kCalServer, QStringLiteral("cs"));
    // The namespaces declared before the root start element are written on the root, so every
    // element below it is written with the d:, c: and cs: prefixes.
    w.writeStartElement(ns, root);
    body(w);
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

QByteArray Propfind(const QList<QPair<QString, QString>>& props) {
    return Document(kDav, QStringLiteral("propfind"), [&](QXmlStreamWriter& w) {
        w.writeStartElement(kDav, QStringLiteral("prop"));
        for (const auto& [ns, name] : props) {
            w.writeEmptyElement(ns, name);
        }
        w.writeEndElement();
    });
}

// Reads the element the reader stands on, up to its end, into `r`.
void ReadProp(QXmlStreamReader& x, DavXml::Resource& r) {
    // These views point into the reader's current token. Every branch compares them before any
    // read moves the reader on.
    const QStringView ns = x.namespaceUri();
    const QStringView name = x.name();
    // Starts one level inside the property element and reads up to its end tag, keeping the text
    // of the first href. readElementText consumes the href's own end tag, so the level the href
    // added is taken back at once.
    const auto hrefInside = [&x] {
        QString href;
        const int depth = 1;
        int level = depth;
        while (level > 0 && !x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                ++level;
                if (x.name() == QLatin1String("href") && href.isEmpty()) {
                    href = x.readElementText().trimmed();
                    --level;
                }
            } else if (x.isEndElement()) {
                --level;
            }
        }
        return href;
    };
    if (ns == kDav && name == QLatin1String("getetag")) {
        r.etag = x.readElementText().trimmed().toUtf8();
    } else if (ns == kCalDav && name == QLatin1String("calendar-data")) {
        r.calendarData = x.readElementText().toUtf8();
    } else if (ns == kDav && name == QLatin1String("displayname")) {
        r.displayName = x.readElementText().trimmed();
    } else if (ns == kCalServer && name == QLatin1String("getctag")) {
        r.ctag = x.readElementText().trimmed();
    } else if (ns == kDav && name == QLatin1String("sync-token")) {
        r.syncToken = x.readElementText().trimmed();
    } else if (ns == kDav && name == QLatin1String("current-user-principal")) {
        r.principal = hrefInside();
    } else if (ns == kCalDav && name == QLatin1String("calendar-home-set")) {
        r.calendarHome = hrefInside();
    } else if (ns == kDav && name == QLatin1String("resourcetype")) {
        // A resource is a collection or a calendar when its resourcetype holds the matching empty
        // element; any other child is skipped.
        while (x.readNextStartElement()) {
            r.collection |= x.namespaceUri() == kDav && x.name() == QLatin1String("collection");
            r.calendar |= x.namespaceUri() == kCalDav && x.name() == QLatin1String("calendar");
            x.skipCurrentElement();
        }
    } else if (ns == kCalDav && name == QLatin1String("supported-calendar-component-set")) {
        // takesEvents is set only when a comp named VEVENT is listed. The comp's namespace is not
        // checked.
        bool events = false;
        while (x.readNextStartElement()) {
            events |= x.name() == QLatin1String("comp") &&
                      x.attributes().value(QLatin1String("name")) == QLatin1String("VEVENT");
            x.skipCurrentElement();
        }
        r.takesEvents = events;
    } else {
        // Unknown properties are skipped whole, end tag included, so the caller's
        // readNextStartElement loop stays at the right level.
        x.skipCurrentElement();
    }
}

void ReadPropstat(QXmlStreamReader& x, DavXml::Resource& r) {
    // Properties are read into a fresh Resource first, because their status only comes after them
    // inside the propstat.
    DavXml::Resource found;
    int status = 0;
    while (x.readNextStartElement()) {
        if (x.name() == QLatin1String("prop")) {
            while (x.readNextStartElement()) {
                ReadProp(x, found);
            }
        } else if (x.name() == QLatin1String("status")) {
            status = StatusOf(x.readElementText());
        } else {
            x.skipCurrentElement();
        }
    }
    // Status 0, from a missing or unreadable status line, also fails this test.
    if (status / 100 != 2) {
        return;  // properties the server does not have
    }
    // The first 2xx propstat sets the resource's status. Parse lets a status at the response level
    // override it later.
    if (r.status == 0) {
        r.status = status;
    }
    const QString href = r.href;
    const int own = r.status;
    found.href = href;
    found.status = own;
    // Merge what this propstat found into what earlier ones did.
    r.etag = found.etag.isEmpty() ? r.etag : found.etag;
    r.calendarData = found.calendarData.isEmpty() ? r.calendarData : found.calendarData;
    r.displayName = found.displayName.isEmpty() ? r.displayName : found.displayName;
    r.collection |= found.collection;
    r.calendar |= found.calendar;
    r.takesEvents = r.takesEvents && found.takesEvents;
    r.ctag = found.ctag.isEmpty() ? r.ctag : found.ctag;
    r.syncToken = found.syncToken.isEmpty() ? r.syncToken : found.syncToken;
    r.principal = found.principal.isEmpty() ? r.principal : found.principal;
    r.calendarHome = found.calendarHome.isEmpty() ? r.calendarHome : found.calendarHome;
}

}  // namespace

DavXml::Multistatus DavXml::Parse(const QByteArray& body) {
    Multistatus out;
    QXmlStreamReader x(body);
    // The root must be the DAV: multistatus element; otherwise ok stays false and the error is
    // set.
    if (!x.readNextStartElement() || x.namespaceUri() != kDav ||
        x.name() != QLatin1String("multistatus")) {
        out.error = QStringLiteral("the answer is not a WebDAV multistatus");
        return out;
    }
    while (x.readNextStartElement()) {
        // A top-level sync-token belongs to the whole answer, not to any one resource.
        if (x.namespaceUri() == kDav && x.name() == QLatin1String("sync-token")) {
            out.syncToken = x.readElementText().trimmed();
            continue;
        }
        if (x.namespaceUri() != kDav || x.name() != QLatin1String("response")) {
            x.skipCurrentElement();
            continue;
        }
        // Response number kMaxResources+1 ends parsing with ok false; the resources read so far
        // stay in `out`.
        if (out.resources.size() >= kMaxResources) {
            out.error =
                QStringLiteral("the answer lists more than %1 resources").arg(kMaxResources);
            return out;
        }
        Resource r;
        int ownStatus = 0;
        while (x.readNextStartElement()) {
            // Children here are matched by local name only. An href is stored percent-decoded, so
            // "a%20b.ics" becomes "a b.ics".
            if (x.name() == QLatin1String("href")) {
                r.href = QUrl::fromPercentEncoding(x.readElementText().trimmed().toUtf8());
            } else if (x.name() == QLatin1String("status")) {
                ownStatus = StatusOf(x.readElementText());
            } else if (x.name() == QLatin1String("propstat")) {
                ReadPropstat(x, r);
            } else {
                x.skipCurrentElement();
            }
        }
        // A status at the response level wins over the one a propstat set.
        if (ownStatus != 0) {
            r.status = ownStatus;
        }
        out.resources.append(r);
    }
    // A document that is cut short or malformed anywhere ends here with ok false, even if some
    // resources were already appended.
    if (x.hasError()) {
        out.error = QStringLiteral("the server's XML cannot be read: %1 (line %2)")
                        .arg(x.errorString())
                        .arg(x.lineNumber());
        return out;
    }
    out.ok = true;
    return out;
}

QByteArray DavXml::DescribeAddress() {
    return Propfind({{kDav, QStringLiteral("resourcetype")},
                     {kDav, QStringLiteral("current-user-principal")},
                     {kCalDav, QStringLiteral("calendar-home-set")},
                     {kCalDav, QStringLiteral("supported-calendar-component-set")}});
}

QByteArray DavXml::FindCalendarHome() {
    return Propfind({{kCalDav, QStringLiteral("calendar-home-set")}});
}

QByteArray DavXml::ListCalendars() {
    return Propfind({{kDav, QStringLiteral("resourcetype")},
                     {kDav, QStringLiteral("displayname")},
                     {kCalDav, QStringLiteral("supported-calendar-component-set")}});
}

QByteArray DavXml::CollectionTags() {
    return Propfind({{kDav, QStringLiteral("resourcetype")},
                     {kCalServer, QStringLiteral("getctag")},
                     {kDav, QStringLiteral("sync-token")}});
}

QByteArray DavXml::ListEtags() {
    return Propfind({{kDav, QStringLiteral("getetag")}, {kDav, QStringLiteral("resourcetype")}});
}

QByteArray DavXml::SyncCollection(const QString& token) {
    return Document(kDav, QStringLiteral("sync-collection"), [&](QXmlStreamWriter& w) {
        w.writeTextElement(kDav, QStringLiteral("sync-token"), token);
        // sync-level 1 asks only for changes among the collection's direct members.
        w.writeTextElement(kDav, QStringLiteral("sync-level"), QStringLiteral("1"));
        w.writeStartElement(kDav, QStringLiteral("prop"));
        w.writeEmptyElement(kDav, QStringLiteral("getetag"));
        w.writeEndElement();
    });
}

QByteArray DavXml::Multiget(const QStringList& hrefs) {
    return Document(kCalDav, QStringLiteral("calendar-multiget"), [&](QXmlStreamWriter& w) {
        w.writeStartElement(kDav, QStringLiteral("prop"));
        w.writeEmptyElement(kDav, QStringLiteral("getetag"));
        w.writeEmptyElement(kCalDav, QStringLiteral("calendar-data"));
        w.writeEndElement();
        // Each href is percent-encoded with '/', '@', ':' and '~' kept, the reverse of the
        // decoding in Parse: "/cal/a b.ics" is sent as "/cal/a%20b.ics".
        for (const QString& href : hrefs) {
            w.writeTextElement(kDav, QStringLiteral("href"),
                               QString::fromUtf8(QUrl::toPercentEncoding(href, "/@:~")));
        }
    });
}

QByteArray DavXml::MakeCalendar(const QString& displayName) {
    return Document(kCalDav, QStringLiteral("mkcalendar"), [&](QXmlStreamWriter& w) {
        w.writeStartElement(kDav, QStringLiteral("set"));
        w.writeStartElement(kDav, QStringLiteral("prop"));
        w.writeTextElement(kDav, QStringLiteral("displayname"), displayName);
        w.writeStartElement(kCalDav, QStringLiteral("supported-calendar-component-set"));
        // writeAttribute after writeEmptyElement puts name="VEVENT" on that comp element, so
        // VEVENT is the only component the new calendar declares.
        w.writeEmptyElement(kCalDav, QStringLiteral("comp"));
        w.writeAttribute(QStringLiteral("name"), QStringLiteral("VEVENT"));
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndElement();
    });
}
