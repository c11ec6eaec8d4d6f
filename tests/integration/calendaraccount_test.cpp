// The calendar account typed into the running program over the accessibility
// bus, as a screen reader user types it: with the desktop's keyring (the
// real gnome-keyring on the session's bus) the password goes there, where
// another program finds it; without one it stays in the program's memory.
// Either way the settings keep the account, and no file of the session's
// ever holds the password.
#include <QString>
#include <QStringList>

#include "accessibilityprogramtest.h"
#include "filesholding.h"

namespace {

const QString kDriver = QStringLiteral(ZRV_ATSPI_DIR "/account.py");
constexpr int kDriverWaitMs = 60000;
const QString kPassword = QStringLiteral("atspi-Pa55-word");
const QString kPasswordKey = QStringLiteral("caldav:anna@https://dav.example.org/");

class CalendarAccountProgramTest : public AccessibilityProgramTest {
protected:
    void TearDown() override {
        AccessibilityProgramTest::TearDown();
        StopProcess(&m_keyring);
    }

    // gnome-keyring on the session's bus, its login keyring made and
    // unlocked from a password on its standard input.
    bool StartKeyring() {
        m_keyring.setProcessEnvironment(m_session.Environment());
        m_keyring.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_keyring.start(QStringLiteral("gnome-keyring-daemon"),
                        {"--foreground", "--unlock", "--components=secrets"});
        if (!m_keyring.waitForStarted(kTestWaitMs)) {
            return false;
        }
        // Written out before the wait below, which runs no event loop.
        m_keyring.write("unlock-the-login-keyring");
        if (!m_keyring.waitForBytesWritten(kTestWaitMs)) {
            return false;
        }
        m_keyring.closeWriteChannel();
        return PollUntil(
            [this] {
                const ToolRun alias =
                    m_session.Run(QStringLiteral("gdbus"),
                                  {"call", "--session", "--dest", "org.freedesktop.secrets",
                                   "--object-path", "/org/freedesktop/secrets", "--method",
                                   "org.freedesktop.Secret.Service.ReadAlias", "default"});
                m_keyringSaid = alias.err;
                return alias.exitCode == 0 && alias.out.contains("/collection/");
            },
            kTestWaitMs);
    }

    // Types the account in and gives where the page then says the password is.
    QString TypeAccount() {
        const ToolRun driver =
            m_session.Run(QStringLiteral("/usr/bin/python3"),
                          {kDriver, "https://dav.example.org/", "anna", kPassword}, kDriverWaitMs);
        EXPECT_EQ(driver.exitCode, 0)
            << driver.out.toStdString() << driver.err.toStdString() << ProgramLog();
        EXPECT_TRUE(driver.out.contains("done")) << driver.out.toStdString();
        const QString out = QString::fromUtf8(driver.out);
        const qsizetype at = out.indexOf(QStringLiteral("password: "));
        return at < 0 ? QString() : out.mid(at + 10).section(QLatin1Char('\n'), 0, 0);
    }

    void StartWithAccessibility() {
        ASSERT_TRUE(StartAccessibilityBus()) << "no accessibility bus";
        m_session.SetEnvironment(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"),
                                 QStringLiteral("1"));
        StartProgram({});
        VisibleWindow(kFrameTitle);
    }

    void ExpectAccountKeptWithoutPassword() {
        EXPECT_EQ(m_session.ReadSetting(QStringLiteral("CalendarAccount/Address")).toString(),
                  "https://dav.example.org/");
        EXPECT_EQ(m_session.ReadSetting(QStringLiteral("CalendarAccount/User")).toString(), "anna");
        EXPECT_EQ(FilesHolding(m_session.Path(QString()), kPassword.toUtf8()), QStringList());
    }

    QProcess m_keyring;
    QByteArray m_keyringSaid;
};

TEST_F(CalendarAccountProgramTest, WithAKeyringThePasswordGoesThere) {
    ASSERT_TRUE(StartKeyring()) << "gnome-keyring did not come up: " << m_keyringSaid.toStdString();
    ASSERT_NO_FATAL_FAILURE(StartWithAccessibility());
    EXPECT_EQ(TypeAccount(), "keyring");
    ASSERT_TRUE(TerminateProgram(&m_program)) << ProgramLog();

    const ToolRun lookup = m_session.Run(QStringLiteral("secret-tool"),
                                         {"lookup", "server", "Zorvane", "user", kPasswordKey});
    EXPECT_EQ(lookup.exitCode, 0) << lookup.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(lookup.out).trimmed(), kPassword);
    ExpectAccountKeptWithoutPassword();
}

TEST_F(CalendarAccountProgramTest, WithoutAKeyringThePasswordStaysInTheProgram) {
    ASSERT_NO_FATAL_FAILURE(StartWithAccessibility());
    EXPECT_EQ(TypeAccount(), "session");
    ASSERT_TRUE(TerminateProgram(&m_program)) << ProgramLog();
    ExpectAccountKeptWithoutPassword();
}

}  // namespace
