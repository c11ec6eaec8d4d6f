#pragma once

// The methods and signals of one interface of a D-Bus introspection
// document, to hold what a service answers against its description file.
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <vector>

struct DBusMember {
    QString kind;  // "method" or "signal"
    QString name;
    QString in;   // the signature of the arguments in (of a signal: all)
    QString out;  // the signature of the arguments out
    QStringList argNames;
    bool operator==(const DBusMember&) const = default;
};

// In document order; empty when the interface is not there. `error` gets
// what the reader could not read, if anything.
inline std::vector<DBusMember> InterfaceMembers(const QString& xml, const QString& interface,
                                                QString* error = nullptr) {
    std::vector<DBusMember> members;
    QXmlStreamReader reader(xml);
    bool inside = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const QStringView element = reader.name();
            const QXmlStreamAttributes attributes = reader.attributes();
            if (element == QLatin1String("interface")) {
                inside = attributes.value(QLatin1String("name")) == interface;
            } else if (inside &&
                       (element == QLatin1String("method") || element == QLatin1String("signal"))) {
                DBusMember member;
                member.kind = element.toString();
                member.name = attributes.value(QLatin1String("name")).toString();
                members.push_back(member);
            } else if (inside && element == QLatin1String("arg") && !members.empty()) {
                DBusMember& member = members.back();
                const QString type = attributes.value(QLatin1String("type")).toString();
                (attributes.value(QLatin1String("direction")) == QLatin1String("out")
                     ? member.out
                     : member.in) += type;
                member.argNames << attributes.value(QLatin1String("name")).toString();
            }
        } else if (reader.isEndElement() && reader.name() == QLatin1String("interface")) {
            inside = false;
        }
    }
    if (error != nullptr) {
        *error = reader.hasError() ? reader.errorString() : QString();
    }
    return members;
}
