// The password store with a real keyring: gnome-keyring-daemon on a private
// session bus, its login keyring made and unlocked with a password given on
// its standard input, as a desktop's login does. What the store writes is
// read back by secret-tool, as any other program on the desktop reads it.
#include "platform/keychainpasswordstore.h"

#include <gtest/gtest.h>

#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

#include "filesholding.h"
#include "privatebus.h"
#include "testenvironment.h"
#include "testprocesses.h"

namespace {

using Place = PasswordStore::Place;

const QString kService = QStringLiteral("Zorvane-test");

// One keyring for the whole program: the Secret Service library keeps its
// connection to the session bus for the life of the process.
class KeyringTest : public ::testing::Test {
protected:
    struct Desktop {
        QTemporaryDir dir;
        PrivateBus bus;
        QProcess keyring;
        std::vector<std::unique_ptr<ScopedEnv>> env;

        ~Desktop() {
            StopProcess(&keyring);
            bus.Stop();
        }

        QString DefaultKeyring() const {
            const QDBusMessage reply = bus.Call(
                "org.freedesktop.secrets", "/org/freedesktop/secrets",
                "org.freedesktop.Secret.Service", "ReadAlias", {QStringLiteral("default")});
            if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
                return {};
            }
            const QString path = reply.arguments().first().value<QDBusObjectPath>().path();
            return path == QLatin1String("/") ? QString() : path;
        }

        // Empty when the keyring is up and unlocked, else what went wrong.
        std::string Start() {
            if (!dir.isValid()) {
                return "no temporary folder";
            }
            const EnvVariables user = MakeUserFolders(dir.filePath("user"));
            if (user.empty() || !bus.Start(dir.path())) {
                return "dbus-daemon does not start";
            }
            // This process, the keyring and secret-tool all use the private
            // bus and the test's own home; no prompt may reach a display.
            for (const EnvVariable& variable : user) {
                env.push_back(std::make_unique<ScopedEnv>(variable.name.constData(),
                                                          variable.value.toLocal8Bit()));
            }
            env.push_back(std::make_unique<ScopedEnv>("DBUS_SESSION_BUS_ADDRESS",
                                                      bus.Address().toLocal8Bit()));
            env.push_back(std::make_unique<ScopedEnv>("DISPLAY", QByteArray()));
            env.push_back(std::make_unique<ScopedEnv>("WAYLAND_DISPLAY", QByteArray()));

            keyring.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
            keyring.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            keyring.start(QStringLiteral("gnome-keyring-daemon"),
                          {"--foreground", "--unlock", "--components=secrets"});
            if (!keyring.waitForStarted(kTestWaitMs)) {
                return "gnome-keyring-daemon is missing";
            }
            keyring.write("unlock-the-login-keyring");
            keyring.closeWriteChannel();
            // Ready when the default keyring exists, made and unlocked with
            // the password above.
            if (!RunUntil([this] { return !DefaultKeyring().isEmpty(); })) {
                return "gnome-keyring never made its login keyring";
            }
            return {};
        }
    };

    static void SetUpTestSuite() {
        s_desktop = new Desktop;
        s_problem = s_desktop->Start();
    }

    static void TearDownTestSuite() {
        delete s_desktop;
        s_desktop = nullptr;
    }

    void SetUp() override { ASSERT_EQ(s_problem, ""); }

    static inline Desktop* s_desktop = nullptr;
    static inline std::string s_problem;

    // What another program of the desktop finds in the keyring.
    static ToolResult Lookup(const QString& account) {
        return RunTool("secret-tool", {"lookup", "server", kService, "user", account});
    }

    static std::optional<Place> Write(KeychainPasswordStore& store, const QString& account,
                                      const QString& password, QString* problem = nullptr) {
        std::optional<Place> place;
        store.Write(account, password, [&](Place where, const QString& why) {
            place = where;
            if (problem != nullptr) {
                *problem = why;
            }
        });
        EXPECT_TRUE(RunUntil([&] { return place.has_value(); }));
        return place;
    }

    static std::optional<PasswordStore::Lookup> Read(KeychainPasswordStore& store,
                                                     const QString& account) {
        std::optional<PasswordStore::Lookup> lookup;
        store.Read(account, [&](const PasswordStore::Lookup& found) { lookup = found; });
        EXPECT_TRUE(RunUntil([&] { return lookup.has_value(); }));
        return lookup;
    }

    static void Remove(KeychainPasswordStore& store, const QString& account) {
        bool removed = false;
        store.Remove(account, [&] { removed = true; });
        EXPECT_TRUE(RunUntil([&] { return removed; }));
    }
};

TEST_F(KeyringTest, APasswordGoesToTheKeyringReadsBackNextSessionAndIsRemoved) {
    const QString account = QStringLiteral("caldav:anna@https://dav.example.org/");
    const QString password = QStringLiteral("Пароль-9f3 ü");
    {
        KeychainPasswordStore session(kService);
        QString problem;
        EXPECT_EQ(Write(session, account, password, &problem), Place::kKeyring)
            << problem.toStdString();
    }
    const ToolResult stored = Lookup(account);
    EXPECT_EQ(stored.exitCode, 0);
    EXPECT_EQ(QString::fromStdString(stored.output), password);
    // The keyring keeps it encrypted: no file holds it readable.
    EXPECT_EQ(FilesHolding(s_desktop->dir.path(), password.toUtf8()), QStringList());

    // The next session finds it in the keyring.
    KeychainPasswordStore next(kService);
    const auto lookup = Read(next, account);
    ASSERT_TRUE(lookup.has_value());
    EXPECT_EQ(lookup->place, Place::kKeyring);
    EXPECT_EQ(lookup->password, password);
    EXPECT_TRUE(lookup->problem.isEmpty());

    // A new password takes the old one's place.
    EXPECT_EQ(Write(next, account, QStringLiteral("second")), Place::kKeyring);
    EXPECT_EQ(Lookup(account).output, "second");

    Remove(next, account);
    EXPECT_NE(Lookup(account).exitCode, 0);
    const auto gone = Read(next, account);
    ASSERT_TRUE(gone.has_value());
    EXPECT_EQ(gone->place, Place::kNowhere);
    EXPECT_TRUE(gone->password.isEmpty());
    EXPECT_TRUE(gone->problem.isEmpty()) << gone->problem.toStdString();
}

TEST_F(KeyringTest, AccountsAreKeptApart) {
    KeychainPasswordStore store(kService);
    const QString carl = QStringLiteral("caldav:carl@https://dav.example.org/");
    const QString bob = QStringLiteral("caldav:bob@https://dav.example.org/");
    EXPECT_EQ(Write(store, carl, QStringLiteral("carl's")), Place::kKeyring);
    EXPECT_EQ(Write(store, bob, QStringLiteral("bob's")), Place::kKeyring);
    Remove(store, carl);
    const auto lookup = Read(store, bob);
    ASSERT_TRUE(lookup.has_value());
    EXPECT_EQ(lookup->password, "bob's");
    const auto unknown = Read(store, carl);
    ASSERT_TRUE(unknown.has_value());
    EXPECT_EQ(unknown->place, Place::kNowhere);
}

// Last of the suite: the keyring stays locked, for no prompt can unlock it
// here.
TEST_F(KeyringTest, ALockedKeyringLeavesThePasswordToThisSessionAndAsksAgainNextTime) {
    const QString dora = QStringLiteral("caldav:dora@https://dav.example.org/");
    const QString earlier = QStringLiteral("caldav:earl@https://dav.example.org/");
    {
        KeychainPasswordStore before(kService);
        ASSERT_EQ(Write(before, earlier, QStringLiteral("earl's")), Place::kKeyring);
    }
    const QDBusMessage locked = s_desktop->bus.Call(
        "org.freedesktop.secrets", "/org/freedesktop/secrets", "org.freedesktop.Secret.Service",
        "Lock",
        {QVariant::fromValue(
            QList<QDBusObjectPath>{QDBusObjectPath(s_desktop->DefaultKeyring())})});
    ASSERT_EQ(locked.type(), QDBusMessage::ReplyMessage) << locked.errorMessage().toStdString();

    KeychainPasswordStore session(kService);
    QString problem;
    EXPECT_EQ(Write(session, dora, QStringLiteral("dora's"), &problem), Place::kSession);
    EXPECT_FALSE(problem.isEmpty());
    const auto kept = Read(session, dora);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->place, Place::kSession);
    EXPECT_EQ(kept->password, "dora's");
    EXPECT_EQ(FilesHolding(s_desktop->dir.path(), "dora's"), QStringList());

    // A later session finds neither: the locked keyring does not give its
    // passwords away, and this session's is gone.
    KeychainPasswordStore next(kService);
    for (const QString& account : {dora, earlier}) {
        const auto lookup = Read(next, account);
        ASSERT_TRUE(lookup.has_value());
        EXPECT_EQ(lookup->place, Place::kNowhere) << account.toStdString();
    }
}

}  // namespace
