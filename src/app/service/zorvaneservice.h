#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QString>

#include <optional>

#include "app/service/servicereply.h"

class ServiceBackend;

// The program's own D-Bus service for scripts and desktop key bindings: the
// name org.zorvane.Zorvane with the object /org/zorvane/Zorvane and its
// interface org.zorvane.Zorvane1, described by org.zorvane.Zorvane1.xml
// beside this file (compiled in; Introspect answers with it). The service
// checks each call's arguments, hands it to the backend and turns a refusal
// into a named error; the backend's alarm news go out as signals.
//
// Another program may hold the name first. The service then waits in the
// bus's queue for it (saying so once on stderr) and takes it the moment it
// is freed; until then it sends no signals. Only another copy of this
// program is not waited behind: it serves the name already.
class ZorvaneService : public QDBusVirtualObject {
    Q_OBJECT

public:
    static constexpr char kServiceName[] = "org.zorvane.Zorvane";
    static constexpr char kObjectPath[] = "/org/zorvane/Zorvane";
    static constexpr char kInterface[] = "org.zorvane.Zorvane1";
    static constexpr char kErrorPrefix[] = "org.zorvane.Zorvane1.Error.";
    static constexpr unsigned kMaxPostponeMinutes = 1440;
    static constexpr unsigned kQuickStrings = 3;

    explicit ZorvaneService(ServiceBackend& backend, QObject* parent = nullptr);
    ~ZorvaneService() override;

    // Serves the object on `connection` and takes the name, or queues for it
    // while another program holds it. False, with `error` set and nothing
    // left registered, when there is no bus or the name belongs to another
    // copy of this program.
    bool Register(const QDBusConnection& connection, QString* error);
    // Gives the name (or the place in its queue) and the object up; the
    // object stays usable.
    void Unregister();
    // Serving the object, with the name or waiting for it.
    bool IsRegistered() const { return m_connection.has_value(); }
    bool OwnsName() const { return m_ownsName; }

    // Whether the process `pid` runs this program (the same executable as
    // this process's); false when that cannot be told.
    static bool IsThisProgram(qint64 pid);
    // "process PID (EXECUTABLE)" as far as it can be told, for messages.
    static QString DescribeProcess(qint64 pid);

    // The interface description file as compiled in.
    static QString DescriptionFile();
    // The name of the D-Bus error for a refusal ("...Error.NoAlarm").
    static QString ErrorName(ServiceReply::Error error);

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;
    // The <interface> element of the description file.
    QString introspect(const QString& path) const override;

signals:
    // The name is held by another program (`holder` describes it); this
    // copy waits for it.
    void nameQueued(const QString& holder);
    // The name is this copy's now, after waiting for it.
    void nameAcquired();

private:
    void OnNameAcquired(const QString& name);
    void OnNameLost(const QString& name);

    QDBusMessage Answer(const QDBusMessage& call);
    static QDBusMessage Refusal(const QDBusMessage& call, const ServiceReply& reply);
    void Emit(const QString& name, const QVariantList& arguments);

    ServiceBackend& m_backend;
    std::optional<QDBusConnection> m_connection;
    bool m_ownsName = false;
    QMetaObject::Connection m_acquiredWatch;
    QMetaObject::Connection m_lostWatch;
    QString m_interfaceXml;
};
