/*
 * Runs ZorvaneService against a FakeBackend on a private bus started in a temporary folder,
 * calling it from a second client connection and checking replies, errors and the calls the
 * backend recorded. The fixture registers the service in SetUp, so each test starts with the name
 * owned. Call blocks while running this thread's events, which lets the service answer on the same
 * thread. The tests cover name ownership, introspection against the description file, argument
 * checks made before the backend is reached, backend refusals turned into named errors, and alarm
 * signals.
 */
#include "app/service/zorvaneservice.h"

#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>

#include <vector>

#include "busconnection.h"
#include "dbusinterfacemembers.h"
#include "fakebackend.h"
#include "privatebus.h"
#include "testprocesses.h"

namespace {

// The bus name, object path and interface that the calls in these tests are addressed to.
const QString kName = QStringLiteral("org.zorvane.Zorvane");
const QString kPath = QStringLiteral("/org/zorvane/Zorvane");
const QString kInterface = QStringLiteral("org.zorvane.Zorvane1");

}  // namespace

// Signals as a listener on the bus receives them.
class SignalListener : public QObject {
    Q_OBJECT

public:
    // Every signal message delivered to OnSignal, in order of arrival.
    QList<QDBusMessage> received;

public slots:
    void OnSignal(const QDBusMessage& message) { received << message; }
};

namespace {

// A file that cannot be opened is recorded as a test failure, and the result is then empty.
QString ReadFile(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

// Arguments of the given signature, made up: what a method does with them is
// the backend's business.
QVariantList ArgumentsFor(const QString& signature) {
    // Only 's' and 'u' get a value; any other type adds a failure and no argument, so that call
    // goes out one argument short.
    QVariantList arguments;
    for (const QChar type : signature) {
        if (type == u's') {
            arguments << QStringLiteral("in 5 min tea");
        } else if (type == u'u') {
            arguments << QVariant::fromValue(1u);
        } else {
            ADD_FAILURE() << "no made-up argument of type " << QString(type).toStdString();
        }
    }
    return arguments;
}

class ZorvaneServiceTest : public ::testing::Test {
protected:
    // Order matters: the bus must run before the client connects to its address, and the service
    // registers on the bus's own connection, not on the client's.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_bus.Start(m_dir.path()));
        ASSERT_TRUE(m_client.Open(m_bus.Address()));
        QString error;
        ASSERT_TRUE(m_service.Register(m_bus.Connection(), &error)) << error.toStdString();
    }

    // Calls the service from another connection; the service answers on
    // this thread, so the wait runs its events.
    QDBusMessage Call(const QString& method, const QVariantList& args = {},
                      const QString& interface = kInterface) {
        QDBusMessage call = QDBusMessage::createMethodCall(kName, kPath, interface, method);
        call.setArguments(args);
        // kTestWaitMs bounds the wait; a call with no answer in time comes back as an error
        // message, which the tests' reply-type checks catch.
        return m_client.Get().call(call, QDBus::BlockWithGui, kTestWaitMs);
    }

    // Formats an error reply as its name and message for assertion output.
    static std::string Describe(const QDBusMessage& reply) {
        return (reply.errorName() + QStringLiteral(": ") + reply.errorMessage()).toStdString();
    }

    // Members are built in declaration order and destroyed in reverse: the service, built from the
    // backend, goes before it, and the bus and folder go last.
    QTemporaryDir m_dir;
    PrivateBus m_bus;
    BusConnection m_client;
    FakeBackend m_backend;
    ZorvaneService m_service{m_backend};
};

// Only one registration holds the name at a time. The second gets a message naming the bus and
// stays unregistered, and calls still reach the first backend. Unregister releases the name, after
// which the second registers and receives the calls.
TEST_F(ZorvaneServiceTest, OwnsItsNameAndLetsItGo) {
    EXPECT_TRUE(m_service.IsRegistered());
    EXPECT_TRUE(m_client.NameHasOwner(kName));

    // A second copy on the same bus is turned away and the first keeps it.
    BusConnection other;
    ASSERT_TRUE(other.Open(m_bus.Address()));
    FakeBackend otherBackend;
    ZorvaneService second(otherBackend);
    QString error;
    EXPECT_FALSE(second.Register(other.Get(), &error));
    EXPECT_EQ(error, "org.zorvane.Zorvane belongs to another program on the session bus");
    EXPECT_FALSE(second.IsRegistered());
    EXPECT_EQ(Call("ToggleClock").type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(m_backend.calls, QStringList{"ToggleClock"});
    EXPECT_TRUE(otherBackend.calls.isEmpty());

    m_service.Unregister();
    EXPECT_FALSE(m_client.NameHasOwner(kName));
    // Now the other may have it.
    EXPECT_TRUE(second.Register(other.Get(), &error)) << error.toStdString();
    EXPECT_EQ(Call("ToggleClock").type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(otherBackend.calls, QStringList{"ToggleClock"});
}

// A connection under a name that was never opened is not connected, so Register fails with its own
// message rather than a name clash.
TEST_F(ZorvaneServiceTest, WithoutABusNothingIsOffered) {
    FakeBackend backend;
    ZorvaneService service(backend);
    QString error;
    EXPECT_FALSE(
        service.Register(QDBusConnection(QStringLiteral("zrv-no-such-connection")), &error));
    EXPECT_EQ(error, "no session bus to offer org.zorvane.Zorvane on");
    EXPECT_FALSE(service.IsRegistered());
}

// The introspection data served must list the same members of the interface as the description
// file on disk.
TEST_F(ZorvaneServiceTest, IntrospectionGivesTheDescriptionFileOfTheTree) {
    const QDBusMessage reply =
        Call("Introspect", {}, QStringLiteral("org.freedesktop.DBus.Introspectable"));
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << Describe(reply);
    const QString served = reply.arguments().value(0).toString();
    QString error;
    const std::vector<DBusMember> described =
        InterfaceMembers(ReadFile(ZRV_SERVICE_DESCRIPTION), kInterface, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(described.size(), 12u) << "ten methods and two signals";
    EXPECT_EQ(InterfaceMembers(served, kInterface, &error), described);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // Beside it, what every object has.
    EXPECT_TRUE(served.contains("org.freedesktop.DBus.Introspectable")) << served.toStdString();
}

// Walks the methods that ZorvaneService::DescriptionFile describes and sends each one made-up
// arguments for its in signature. Each reply's signature must equal the out signature, and exactly
// one backend call named after the method must be recorded. The backend holds one reminder so that
// ListReminders has something to send.
TEST_F(ZorvaneServiceTest, EveryDescribedMethodAnswersWithItsDescribedResult) {
    m_backend.reminders = {{"2024-05-16T09:00:00", "Dentist", true}};
    for (const DBusMember& member :
         InterfaceMembers(ZorvaneService::DescriptionFile(), kInterface)) {
        if (member.kind != "method") {
            continue;
        }
        SCOPED_TRACE(member.name.toStdString());
        m_backend.calls.clear();
        const QDBusMessage reply = Call(member.name, ArgumentsFor(member.in));
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << Describe(reply);
        EXPECT_EQ(reply.signature(), member.out);
        EXPECT_EQ(m_backend.calls.size(), 1);
        EXPECT_TRUE(m_backend.calls.value(0).startsWith(member.name));
    }
}

struct MethodCase {
    const char* method;
    QVariantList args;
    const char* backendCall;
};

// The fake backend records each call as its method name and arguments, with the two AddReminder
// strings joined by '|', so an empty text leaves a trailing '|'. 1 and 1440 are the two ends of
// Postpone's accepted range.
TEST_F(ZorvaneServiceTest, CallsReachTheBackendWithTheirArguments) {
    const MethodCase cases[] = {
        {"AddReminder",
         {"tomorrow 9:00 dentist", "room 4"},
         "AddReminder tomorrow 9:00 dentist|room 4"},
        {"AddReminder", {"через 15 минут чай", ""}, "AddReminder через 15 минут чай|"},
        {"TurnOff", {}, "TurnOff"},
        {"Postpone", {QVariant::fromValue(1u)}, "Postpone 1"},
        {"Postpone", {QVariant::fromValue(1440u)}, "Postpone 1440"},
        {"ToggleClock", {}, "ToggleClock"},
        {"ToggleWindow", {}, "ToggleWindow"},
        {"ChangeWallpaper", {}, "ChangeWallpaper"},
        {"PasteQuick", {QVariant::fromValue(1u)}, "PasteQuick 1"},
        {"PasteQuick", {QVariant::fromValue(3u)}, "PasteQuick 3"},
        {"OpenStopwatch", {}, "OpenStopwatch"},
        {"SyncNow", {}, "SyncNow"},
    };
    for (const MethodCase& c : cases) {
        SCOPED_TRACE(c.backendCall);
        m_backend.calls.clear();
        const QDBusMessage reply = Call(c.method, c.args);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << Describe(reply);
        EXPECT_EQ(m_backend.calls, QStringList{QString::fromUtf8(c.backendCall)});
    }
}

// AddReminder answers with the due text alone. ListReminders sends one struct of two strings and a
// bool per reminder, which qdbus_cast reads back into ScriptReminder values, and an empty list
// keeps the same signature.
TEST_F(ZorvaneServiceTest, AddReminderAnswersWhenAndListRemindersGivesEachReminder) {
    QDBusMessage reply = Call("AddReminder", {"tomorrow 9:00", "dentist"});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << Describe(reply);
    EXPECT_EQ(reply.arguments(), QVariantList{"2024-05-16T09:00:00"});

    m_backend.reminders = {{"2024-05-16T09:00:00", "Dentist", true},
                           {"daily 07:30:00 Mon,Tue,Wed,Thu,Fri", "Wake up", false},
                           {"timer 1500", "Чай", true}};
    reply = Call("ListReminders");
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << Describe(reply);
    EXPECT_EQ(reply.signature(), "a(ssb)");
    const QList<ScriptReminder> listed =
        qdbus_cast<QList<ScriptReminder>>(reply.arguments().value(0).value<QDBusArgument>());
    EXPECT_EQ(listed, m_backend.reminders);

    m_backend.reminders.clear();
    reply = Call("ListReminders");
    EXPECT_EQ(reply.signature(), "a(ssb)");
    EXPECT_TRUE(qdbus_cast<QList<ScriptReminder>>(reply.arguments().value(0).value<QDBusArgument>())
                    .isEmpty());
}

// Postpone accepts 1 to 1440 and PasteQuick 1 to 3. Values outside those ranges, up to the largest
// 32-bit unsigned value, get an OutOfRange error naming the value, and the backend records
// nothing.
TEST_F(ZorvaneServiceTest, NumbersOutOfRangeAreRefusedBeforeTheProgramHearsOfThem) {
    const struct {
        const char* method;
        uint value;
        const char* message;
    } cases[] = {
        {"Postpone", 0, "Postpone takes 1 to 1440 minutes, not 0"},
        {"Postpone", 1441, "Postpone takes 1 to 1440 minutes, not 1441"},
        {"Postpone", 4294967295u, "Postpone takes 1 to 1440 minutes, not 4294967295"},
        {"PasteQuick", 0, "PasteQuick takes 1 to 3, not 0"},
        {"PasteQuick", 4, "PasteQuick takes 1 to 3, not 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const QDBusMessage reply = Call(c.method, {QVariant::fromValue(c.value)});
        ASSERT_EQ(reply.type(), QDBusMessage::ErrorMessage);
        EXPECT_EQ(reply.errorName(), "org.zorvane.Zorvane1.Error.OutOfRange");
        EXPECT_EQ(reply.errorMessage(), c.message);
    }
    EXPECT_TRUE(m_backend.calls.isEmpty());
}

// A backend refusal becomes an error named with the interface, ".Error." and the enum's name,
// carrying the backend's message unchanged. This holds for methods with string, unsigned or no
// arguments alike.
TEST_F(ZorvaneServiceTest, RefusalsOfTheProgramBecomeNamedErrors) {
    const struct {
        ServiceReply::Error error;
        const char* name;
    } cases[] = {
        {ServiceReply::Error::BadExpression, "org.zorvane.Zorvane1.Error.BadExpression"},
        {ServiceReply::Error::NoAlarm, "org.zorvane.Zorvane1.Error.NoAlarm"},
        {ServiceReply::Error::OutOfRange, "org.zorvane.Zorvane1.Error.OutOfRange"},
        {ServiceReply::Error::NoQuickString, "org.zorvane.Zorvane1.Error.NoQuickString"},
        {ServiceReply::Error::NoWallpaper, "org.zorvane.Zorvane1.Error.NoWallpaper"},
        {ServiceReply::Error::NotReady, "org.zorvane.Zorvane1.Error.NotReady"},
        {ServiceReply::Error::NoAccount, "org.zorvane.Zorvane1.Error.NoAccount"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_backend.reply = ServiceReply::Refused(c.error, QStringLiteral("Because"));
        for (const char* method : {"AddReminder", "TurnOff", "PasteQuick"}) {
            const QDBusMessage reply =
                Call(method, std::string_view(method) == "AddReminder" ? QVariantList{"x", ""}
                             : std::string_view(method) == "PasteQuick"
                                 ? QVariantList{QVariant::fromValue(2u)}
                                 : QVariantList{});
            ASSERT_EQ(reply.type(), QDBusMessage::ErrorMessage) << method;
            EXPECT_EQ(reply.errorName(), c.name) << method;
            EXPECT_EQ(reply.errorMessage(), "Because") << method;
        }
    }
}

// A wrong count or wrong types of arguments give InvalidArgs, and a name that is no method,
// including the signal AlarmStarted, gives UnknownMethod. Each case must carry an error text and
// leave the backend uncalled.
TEST_F(ZorvaneServiceTest, CallsWithOtherArgumentsOrNamesAreRefused) {
    const struct {
        const char* method;
        QVariantList args;
        const char* error;
    } cases[] = {
        {"AddReminder", {"tomorrow 9:00 dentist"}, "org.freedesktop.DBus.Error.InvalidArgs"},
        {"AddReminder", {"tomorrow", 9}, "org.freedesktop.DBus.Error.InvalidArgs"},
        // A signed number where the interface says unsigned.
        {"Postpone", {5}, "org.freedesktop.DBus.Error.InvalidArgs"},
        {"PasteQuick", {}, "org.freedesktop.DBus.Error.InvalidArgs"},
        {"TurnOff", {"now"}, "org.freedesktop.DBus.Error.InvalidArgs"},
        {"Snooze", {}, "org.freedesktop.DBus.Error.UnknownMethod"},
        {"AlarmStarted", {"Tea"}, "org.freedesktop.DBus.Error.UnknownMethod"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        const QDBusMessage reply = Call(c.method, c.args);
        ASSERT_EQ(reply.type(), QDBusMessage::ErrorMessage);
        EXPECT_EQ(reply.errorName(), c.error) << reply.errorMessage().toStdString();
        EXPECT_FALSE(reply.errorMessage().isEmpty());
    }
    EXPECT_TRUE(m_backend.calls.isEmpty());
    // Without an interface named, the method is still found by its name.
    EXPECT_EQ(Call("ToggleClock", {}, QString()).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(m_backend.calls, QStringList{"ToggleClock"});
    // Another object's interface is not ours.
    EXPECT_EQ(Call("ToggleClock", {}, QStringLiteral("org.zorvane.Other")).errorName(),
              "org.freedesktop.DBus.Error.UnknownInterface");
}

// Subscribes the listener to both signals, then checks that backend emissions arrive in the order
// emitted, on the service's path, with their text intact, non-Latin text included. RunUntil waits
// because signals arrive asynchronously.
TEST_F(ZorvaneServiceTest, AlarmNewsGoesOutAsSignals) {
    SignalListener listener;
    for (const char* name : {"AlarmStarted", "AlarmEnded"}) {
        ASSERT_TRUE(m_client.Get().connect(kName, kPath, kInterface, QString::fromLatin1(name),
                                           &listener, SLOT(OnSignal(QDBusMessage))));
    }
    // The match rules are in place once a call has made the round trip.
    ASSERT_EQ(Call("Ping", {}, QStringLiteral("org.freedesktop.DBus.Peer")).type(),
              QDBusMessage::ReplyMessage);

    emit m_backend.alarmStarted(QStringLiteral("Feed the cat"));
    emit m_backend.alarmStarted(QStringLiteral("Кормить кота"));
    emit m_backend.alarmEnded();
    ASSERT_TRUE(RunUntil([&] { return listener.received.size() == 3; }));
    EXPECT_EQ(listener.received[0].member(), "AlarmStarted");
    EXPECT_EQ(listener.received[0].arguments(), QVariantList{"Feed the cat"});
    EXPECT_EQ(listener.received[0].path(), kPath);
    EXPECT_EQ(listener.received[1].arguments(), QVariantList{"Кормить кота"});
    EXPECT_EQ(listener.received[2].member(), "AlarmEnded");
    EXPECT_TRUE(listener.received[2].arguments().isEmpty());

    // A service that gave its name up tells nobody: what it sends after it
    // takes the name again comes next.
    m_service.Unregister();
    emit m_backend.alarmEnded();
    QString error;
    ASSERT_TRUE(m_service.Register(m_bus.Connection(), &error)) << error.toStdString();
    emit m_backend.alarmStarted(QStringLiteral("Again"));
    ASSERT_TRUE(RunUntil([&] { return listener.received.size() >= 4; }));
    EXPECT_EQ(listener.received[3].member(), "AlarmStarted");
    EXPECT_EQ(listener.received[3].arguments(), QVariantList{"Again"});
}

}  // namespace

#include "zorvaneservice_test.moc"
