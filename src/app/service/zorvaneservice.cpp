/*
 * Serves the scripting interface on D-Bus as a virtual object. handleMessage filters calls by path
 * and interface and checks each one against the signature table. Answer then hands the call to the
 * ServiceBackend and turns a refused ServiceReply into a named error. Register serves the object
 * first and then asks for the bus name with queueing but without replacement, watching the bus so
 * that OnNameAcquired and OnNameLost keep m_ownsName current. The backend's alarm signals become
 * D-Bus signals through Emit, which sends nothing until the name is owned. Unregister undoes both
 * registrations and runs at the start of Register and in the destructor.
 */
#include "app/service/zorvaneservice.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QFile>
#include <QFileInfo>
#include <QVariant>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "app/service/scriptreminder.h"
#include "app/service/servicebackend.h"

namespace {

// The methods of the interface with the arguments each takes; a call with
// other arguments is refused before the backend hears of it.
struct MethodSignature {
    const char* name;
    // The D-Bus signature of the input arguments, compared as a whole string with the call's
    // signature. An empty one means the method takes no arguments.
    const char* in;
};
constexpr MethodSignature kMethods[] = {
    {"AddReminder", "ss"}, {"ListReminders", ""}, {"TurnOff", ""},         {"Postpone", "u"},
    {"ToggleClock", ""},   {"ToggleWindow", ""},  {"ChangeWallpaper", ""}, {"PasteQuick", "u"},
    {"OpenStopwatch", ""}, {"SyncNow", ""},
};

// Linear search by member name. It returns nullptr for a name the interface lacks, and
// handleMessage then either answers with an error or passes the call on.
const MethodSignature* FindMethod(const QString& name) {
    for (const MethodSignature& method : kMethods) {
        if (name == QLatin1String(method.name)) {
            return &method;
        }
    }
    return nullptr;
}

ServiceReply OutOfRange(const QString& message) {
    return ServiceReply::Refused(ServiceReply::Error::OutOfRange, message);
}

}  // namespace

ZorvaneService::ZorvaneService(ServiceBackend& backend, QObject* parent)
    : QDBusVirtualObject(parent), m_backend(backend) {
    // The types are registered before any reply can carry them, so ListReminders can marshal its
    // a(ssb).
    ScriptReminder::RegisterDBusTypes();
    const QString file = DescriptionFile();
    const qsizetype start = file.indexOf(QStringLiteral("<interface"));
    const qsizetype end = file.lastIndexOf(QStringLiteral("</interface>"));
    // Keeps only the text from the first "<interface" to the end of the last "</interface>". With
    // start 40 and end 900, the length is 900 - 40 + 12 = 872, where sizeof counts the terminating
    // null, hence the - 1. If either tag is missing, the description stays empty.
    if (start >= 0 && end > start) {
        m_interfaceXml = file.mid(start, end - start + qsizetype(sizeof("</interface>") - 1));
    }
    // These connections last as long as the object; Emit decides whether each signal goes out.
    connect(&m_backend, &ServiceBackend::alarmStarted, this,
            [this](const QString& text) { Emit(QStringLiteral("AlarmStarted"), {text}); });
    connect(&m_backend, &ServiceBackend::alarmEnded, this,
            [this] { Emit(QStringLiteral("AlarmEnded"), {}); });
}

ZorvaneService::~ZorvaneService() {
    // Gives up the name and the object so the bus keeps no pointer to a destroyed handler.
    Unregister();
}

QString ZorvaneService::DescriptionFile() {
    QFile file(QStringLiteral(":/dbus/org.zorvane.Zorvane1.xml"));
    // An unreadable resource gives an empty string, and the constructor then keeps no description.
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

bool ZorvaneService::Register(const QDBusConnection& connection, QString* error) {
    // Any earlier registration is dropped first, so calling Register again moves the service to
    // the new connection.
    Unregister();
    const QString name = QLatin1String(kServiceName);
    if (!connection.isConnected() || connection.interface() == nullptr) {
        *error = QStringLiteral("no session bus to offer %1 on").arg(name);
        return false;
    }
    // A non-const copy, because registerVirtualObject needs one.
    QDBusConnection bus = connection;
    QDBusConnectionInterface* busInterface = bus.interface();
    // With SingleNode, the object handles only messages addressed to exactly this path.
    if (!bus.registerVirtualObject(QLatin1String(kObjectPath), this, QDBusConnection::SingleNode)) {
        *error = QStringLiteral("the object %1 is already served on this connection")
                     .arg(QLatin1String(kObjectPath));
        return false;
    }
    // Never queued behind, nor taken over by, another copy: both would think
    // they serve the name, and a request could reach either.
    const QDBusReply<uint> holder = busInterface->servicePid(name);
    // An invalid reply, as when nobody holds the name, lets registration go on.
    if (holder.isValid() && IsThisProgram(holder.value())) {
        bus.unregisterObject(QLatin1String(kObjectPath));
        *error = QStringLiteral("%1 belongs to another program on the session bus").arg(name);
        return false;
    }
    // Watched before asking, so that a name freed at once is not missed.
    m_acquiredWatch = connect(busInterface, &QDBusConnectionInterface::serviceRegistered, this,
                              &ZorvaneService::OnNameAcquired);
    m_lostWatch = connect(busInterface, &QDBusConnectionInterface::serviceUnregistered, this,
                          &ZorvaneService::OnNameLost);
    // QueueService lines this connection up behind a current holder. DontAllowReplacement keeps
    // another program from taking the name once this copy holds it.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> owned =
        busInterface->registerService(name, QDBusConnectionInterface::QueueService,
                                      QDBusConnectionInterface::DontAllowReplacement);
    // Both watches and the object are undone, so a failure leaves nothing registered, as the
    // header promises.
    if (!owned.isValid() || owned.value() == QDBusConnectionInterface::ServiceNotRegistered) {
        disconnect(m_acquiredWatch);
        disconnect(m_lostWatch);
        bus.unregisterObject(QLatin1String(kObjectPath));
        *error = owned.isValid()
                     ? QStringLiteral("%1 belongs to another program on the session bus").arg(name)
                     : QStringLiteral("cannot take %1: %2").arg(name, owned.error().message());
        return false;
    }
    // From here on the service counts as registered, whether it owns the name or waits in the
    // queue.
    m_connection = bus;
    if (owned.value() == QDBusConnectionInterface::ServiceRegistered) {
        m_ownsName = true;
        return true;
    }
    // The name may have been freed between the answer and now.
    const QDBusReply<QString> owner = busInterface->serviceOwner(name);
    // baseService is this connection's unique name, which is what serviceOwner reports when this
    // copy holds the name.
    if (owner.isValid() && owner.value() == bus.baseService()) {
        m_ownsName = true;
        return true;
    }
    // The holder's pid names it in the message and in nameQueued. When the bus cannot tell, the
    // text reads "another program".
    const QDBusReply<uint> queuedBehind = busInterface->servicePid(name);
    const QString described = queuedBehind.isValid() ? DescribeProcess(queuedBehind.value())
                                                     : QStringLiteral("another program");
    std::fprintf(stderr,
                 "zorvane: %s is held by %s; scripts and zorvane --action reach this copy as "
                 "soon as it lets the name go\n",
                 qPrintable(name), qPrintable(described));
    emit nameQueued(described);
    // Waiting in the queue still counts as success; OnNameAcquired takes over once the holder lets
    // go.
    return true;
}

void ZorvaneService::OnNameAcquired(const QString& name) {
    // serviceRegistered fires for every name on the bus. Other names are ignored, as is a repeat
    // for a name already owned and a signal arriving after Unregister.
    if (name != QLatin1String(kServiceName) || m_ownsName || !m_connection) {
        return;
    }
    m_ownsName = true;
    std::fprintf(stderr, "zorvane: %s is this copy's now\n", kServiceName);
    emit nameAcquired();
}

void ZorvaneService::OnNameLost(const QString& name) {
    // Only losing this name clears ownership, which silences Emit until OnNameAcquired sets it
    // again.
    if (name == QLatin1String(kServiceName)) {
        m_ownsName = false;
    }
}

void ZorvaneService::Unregister() {
    // When the service is not registered there is nothing to undo, so a second call does nothing.
    if (!m_connection) {
        return;
    }
    // The watches are cut first so that releasing the name below reaches neither handler.
    disconnect(m_acquiredWatch);
    disconnect(m_lostWatch);
    // Leaves the queue too when the name was not ours yet.
    m_connection->unregisterService(QLatin1String(kServiceName));
    m_connection->unregisterObject(QLatin1String(kObjectPath));
    // After the reset, IsRegistered is false and Emit sends nothing.
    m_connection.reset();
    m_ownsName = false;
}

bool ZorvaneService::IsThisProgram(qint64 pid) {
    // A pid of zero or less is not a process, so an unknown holder counts as another program.
    if (pid <= 0) {
        return false;
    }
    // A holder with this process's own pid counts as this program without reading /proc.
    if (pid == qint64(::getpid())) {
        return true;
    }
    // The executables compared as files: a path may differ (a link), the file not.
    struct stat theirs {};
    struct stat ours {};
    const QByteArray exe = "/proc/" + QByteArray::number(pid) + "/exe";
    // Equal device and inode mean the same file even when the paths differ. If either stat fails,
    // as for a process that has gone, the answer is false.
    return ::stat(exe.constData(), &theirs) == 0 && ::stat("/proc/self/exe", &ours) == 0 &&
           theirs.st_dev == ours.st_dev && theirs.st_ino == ours.st_ino;
}

QString ZorvaneService::DescribeProcess(qint64 pid) {
    // symLinkTarget is empty when the link cannot be read, and then only the pid is given.
    const QString executable = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    return executable.isEmpty() ? QStringLiteral("process %1").arg(pid)
                                : QStringLiteral("process %1 (%2)").arg(pid).arg(executable);
}

QString ZorvaneService::ErrorName(ServiceReply::Error error) {
    // "Failed" remains only for None. NoAlarm, for example, becomes
    // "org.zorvane.Zorvane1.Error.NoAlarm".
    const char* name = "Failed";
    switch (error) {
        case ServiceReply::Error::None:
            break;
        case ServiceReply::Error::BadExpression:
            name = "BadExpression";
            break;
        case ServiceReply::Error::NoAlarm:
            name = "NoAlarm";
            break;
        case ServiceReply::Error::OutOfRange:
            name = "OutOfRange";
            break;
        case ServiceReply::Error::NoQuickString:
            name = "NoQuickString";
            break;
        case ServiceReply::Error::NoWallpaper:
            name = "NoWallpaper";
            break;
        case ServiceReply::Error::NotReady:
            name = "NotReady";
            break;
        case ServiceReply::Error::NoAccount:
            name = "NoAccount";
            break;
    }
    return QLatin1String(kErrorPrefix) + QLatin1String(name);
}

QString ZorvaneService::introspect(const QString& path) const {
    // Only the served path has a description; any other path gets an empty one.
    return path == QLatin1String(kObjectPath) ? m_interfaceXml : QString();
}

bool ZorvaneService::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    // Returning false leaves signals, replies and calls to other paths to Qt.
    if (message.type() != QDBusMessage::MethodCallMessage ||
        message.path() != QLatin1String(kObjectPath)) {
        return false;
    }
    // Introspection, properties and peer calls are Qt's to answer.
    if (!message.interface().isEmpty() && message.interface() != QLatin1String(kInterface)) {
        return false;
    }
    const MethodSignature* method = FindMethod(message.member());
    if (method == nullptr) {
        // A call with no interface may belong to one of those standard interfaces, so it is passed
        // on. Only a call that names this interface gets UnknownMethod.
        if (message.interface().isEmpty()) {
            return false;
        }
        connection.send(message.createErrorReply(
            QDBusError::UnknownMethod, QStringLiteral("%1 has no method %2")
                                           .arg(QLatin1String(kInterface), message.member())));
        return true;
    }
    QDBusMessage reply;
    // The signature must match exactly. Postpone sent with i instead of u, for example, is refused
    // with InvalidArgs before the backend is asked.
    if (message.signature() != QLatin1String(method->in)) {
        reply = message.createErrorReply(
            QDBusError::InvalidArgs,
            QStringLiteral("%1 takes (%2), not (%3)")
                .arg(message.member(), QLatin1String(method->in), message.signature()));
    } else {
        reply = Answer(message);
    }
    // A call sent with no reply expected is still carried out; only the answer is dropped.
    if (message.isReplyRequired()) {
        connection.send(reply);
    }
    return true;
}

QDBusMessage ZorvaneService::Answer(const QDBusMessage& call) {
    // Arguments are read by position, and handleMessage has already checked their types, so
    // toString and toUInt see what the signature promised.
    const QString member = call.member();
    const QVariantList args = call.arguments();
    ServiceReply done;
    if (member == QLatin1String("AddReminder")) {
        QString resolved;
        // On success the reply carries the reminder's due text as a single string.
        done = m_backend.AddReminder(args.value(0).toString(), args.value(1).toString(), &resolved);
        return done.Ok() ? call.createReply(resolved) : Refusal(call, done);
    }
    if (member == QLatin1String("ListReminders")) {
        // Never refused: the list goes back as a(ssb), empty when there are no reminders.
        return call.createReply(QVariant::fromValue(m_backend.ListReminders()));
    }
    if (member == QLatin1String("Postpone")) {
        // A value of 0 or 1441 gets OutOfRange and 1440 passes. Within the range, the cast to int
        // loses nothing.
        const unsigned minutes = args.value(0).toUInt();
        done = minutes >= 1 && minutes <= kMaxPostponeMinutes
                   ? m_backend.Postpone(int(minutes))
                   : OutOfRange(QStringLiteral("Postpone takes 1 to %1 minutes, not %2")
                                    .arg(kMaxPostponeMinutes)
                                    .arg(minutes));
    } else if (member == QLatin1String("PasteQuick")) {
        const unsigned index = args.value(0).toUInt();
        // Any index outside 1 to kQuickStrings, 0 or 4 for example, is refused before the backend
        // is asked.
        done = index >= 1 && index <= kQuickStrings
                   ? m_backend.PasteQuick(int(index))
                   : OutOfRange(QStringLiteral("PasteQuick takes 1 to %1, not %2")
                                    .arg(kQuickStrings)
                                    .arg(index));
    } else if (member == QLatin1String("TurnOff")) {
        done = m_backend.TurnOff();
    } else if (member == QLatin1String("ToggleClock")) {
        done = m_backend.ToggleClock();
    } else if (member == QLatin1String("ToggleWindow")) {
        done = m_backend.ToggleWindow();
    } else if (member == QLatin1String("ChangeWallpaper")) {
        done = m_backend.ChangeWallpaper();
    } else if (member == QLatin1String("OpenStopwatch")) {
        done = m_backend.OpenStopwatch();
    } else if (member == QLatin1String("SyncNow")) {
        done = m_backend.SyncNow();
    }
    // Methods without a result answer success with an empty reply.
    return done.Ok() ? call.createReply() : Refusal(call, done);
}

QDBusMessage ZorvaneService::Refusal(const QDBusMessage& call, const ServiceReply& reply) {
    // The backend's reason becomes the D-Bus error message, and ErrorName gives the error's name.
    return call.createErrorReply(ErrorName(reply.error), reply.message);
}

void ZorvaneService::Emit(const QString& name, const QVariantList& arguments) {
    // Sent while waiting for the name, it would come from a sender that
    // listeners of the name do not follow.
    if (!m_connection || !m_ownsName) {
        return;
    }
    QDBusMessage signal =
        QDBusMessage::createSignal(QLatin1String(kObjectPath), QLatin1String(kInterface), name);
    signal.setArguments(arguments);
    m_connection->send(signal);
}
