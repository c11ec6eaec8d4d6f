// Where no keyring runs, the account's password lives in the program's
// memory for this session only: a later session finds none and asks again,
// and no file of the user's, the settings least of all, ever holds it.
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

#include "app/appsettings.h"
#include "app/calendaraccount.h"
#include "filesholding.h"
#include "platform/keychainpasswordstore.h"
#include "privatebus.h"
#include "testenvironment.h"
#include "testprocesses.h"

namespace {

using Place = PasswordStore::Place;

const QString kPassword = QStringLiteral("no-keyring-Пароль-7");

class NoKeyringTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        const EnvVariables user = MakeUserFolders(m_dir.filePath("user"));
        ASSERT_FALSE(user.empty());
        // A bus that starts no service on demand: nothing answers for the
        // Secret Service or KWallet.
        ASSERT_TRUE(m_bus.Start(m_dir.path())) << "dbus-daemon does not start";
        for (const EnvVariable& variable : user) {
            m_env.push_back(std::make_unique<ScopedEnv>(variable.name.constData(),
                                                        variable.value.toLocal8Bit()));
        }
        m_env.push_back(
            std::make_unique<ScopedEnv>("DBUS_SESSION_BUS_ADDRESS", m_bus.Address().toLocal8Bit()));
    }

    QTemporaryDir m_dir;
    PrivateBus m_bus;
    std::vector<std::unique_ptr<ScopedEnv>> m_env;
};

TEST_F(NoKeyringTest, ThePasswordStaysInThisSessionOnlyAndNothingOnDiskHoldsIt) {
    CalendarAccount account;
    account.address = "https://dav.example.org/";
    account.user = "anna";

    auto session = std::make_unique<KeychainPasswordStore>(QStringLiteral("Zorvane-test"));
    std::optional<Place> place;
    QString problem;
    session->Write(account.PasswordKey(), kPassword, [&](Place where, const QString& why) {
        place = where;
        problem = why;
    });
    // The keyring fails at once; the password is kept in memory instead.
    ASSERT_TRUE(RunUntil([&] { return place.has_value(); }));
    EXPECT_EQ(*place, Place::kSession);
    EXPECT_FALSE(problem.isEmpty());

    std::optional<PasswordStore::Lookup> lookup;
    session->Read(account.PasswordKey(),
                  [&](const PasswordStore::Lookup& found) { lookup = found; });
    ASSERT_TRUE(RunUntil([&] { return lookup.has_value(); }));
    EXPECT_EQ(lookup->place, Place::kSession);
    EXPECT_EQ(lookup->password, kPassword);

    // The settings are written as the program writes them, with the account.
    AppSettings settings;
    settings.SyncAccount = account;
    {
        QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Zorvane"),
                        QStringLiteral("Zorvane"));
        ASSERT_TRUE(store.fileName().startsWith(m_dir.path())) << store.fileName().toStdString();
        ASSERT_TRUE(settings.SaveSettings(store));
        EXPECT_EQ(store.value("CalendarAccount/User").toString(), "anna");
    }
    EXPECT_EQ(FilesHolding(m_dir.path(), kPassword.toUtf8()), QStringList());
    EXPECT_EQ(FilesHolding(m_dir.path(), kPassword.toUtf8().toBase64()), QStringList());

    // The next session has no password: the user is asked again.
    session.reset();
    KeychainPasswordStore next(QStringLiteral("Zorvane-test"));
    lookup.reset();
    next.Read(account.PasswordKey(), [&](const PasswordStore::Lookup& found) { lookup = found; });
    ASSERT_TRUE(RunUntil([&] { return lookup.has_value(); }));
    EXPECT_EQ(lookup->place, Place::kNowhere);
    EXPECT_TRUE(lookup->password.isEmpty());
    EXPECT_EQ(FilesHolding(m_dir.path(), kPassword.toUtf8()), QStringList());
}

}  // namespace
