/*
 * Tests how PlatformThemeChoice picks a platform theme plugin name, and the two checks it relies
 * on. Choose takes a Session built from a user setting, the desktop names, a sandbox flag and the
 * installed theme plugins, plus a callback asking whether the portal answers; it returns an empty
 * string when it picks nothing. The callback is counted, so each case also fixes whether the
 * choice needed the bus at all. InstalledThemes is checked against a folder with only a fake
 * plugin file, and PortalFileChooserAnswers against a mock portal started on a private bus.
 */
#include "app/program/platformthemechoice.h"

#include <gtest/gtest.h>

#include <QDBusConnectionInterface>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "privatebus.h"
#include "testprocesses.h"

namespace {

using Session = PlatformThemeChoice::Session;

// Sets of installed theme plugins, given as the last part of a Session.
const QStringList kNone;
const QStringList kGtk = {"gtk3"};
const QStringList kPortal = {"xdgdesktopportal"};
const QStringList kGtkAndPortal = {"gtk3", "xdgdesktopportal"};
const QStringList kKdeAndPortal = {"kde", "xdgdesktopportal"};

enum class Portal { Answers, Silent };

struct ChoiceCase {
    const char* what;
    Session session;
    Portal portal;
    const char* expected;
    // Whether the bus had to be asked: only when the portal is the candidate.
    bool portalAsked;
};

TEST(PlatformThemeChoice, TheDesktopsOwnChooserWhereTheSessionOffersOne) {
    const ChoiceCase cases[] = {
        {"the user's choice stands",
         {"qt5ct", "GNOME", false, kGtkAndPortal},
         Portal::Answers,
         "",
         false},
        {"even in a sandbox", {"gtk3", "KDE", true, kGtkAndPortal}, Portal::Answers, "", false},
        {"GNOME", {"", "GNOME", false, kGtkAndPortal}, Portal::Answers, "gtk3", false},
        {"GNOME under another name first",
         {"", "ubuntu:GNOME", false, kGtk},
         Portal::Silent,
         "gtk3",
         false},
        {"Xfce", {"", "XFCE", false, kGtk}, Portal::Silent, "gtk3", false},
        {"Cinnamon", {"", "X-Cinnamon", false, kGtk}, Portal::Silent, "gtk3", false},
        {"MATE, the session's own spelling",
         {"", "mate", false, kGtk},
         Portal::Silent,
         "gtk3",
         false},
        {"GNOME without the GTK theme: the portal",
         {"", "GNOME", false, kPortal},
         Portal::Answers,
         "xdgdesktopportal",
         true},
        {"GNOME without the GTK theme, no portal",
         {"", "GNOME", false, kPortal},
         Portal::Silent,
         "",
         true},
        {"GNOME with neither installed", {"", "GNOME", false, kNone}, Portal::Answers, "", false},
        {"KDE", {"", "KDE", false, kKdeAndPortal}, Portal::Answers, "kde", false},
        {"KDE without its theme: the portal",
         {"", "KDE", false, kGtkAndPortal},
         Portal::Answers,
         "xdgdesktopportal",
         true},
        {"Plasma by the session's name",
         {"", "plasma", false, {"kde"}},
         Portal::Silent,
         "kde",
         false},
        {"LXQt", {"", "LXQt", false, {"lxqt", "gtk3"}}, Portal::Silent, "lxqt", false},
        {"a sandbox: the portal without asking",
         {"", "GNOME", true, kGtkAndPortal},
         Portal::Silent,
         "xdgdesktopportal",
         false},
        {"a sandbox without the portal theme",
         {"", "GNOME", true, kGtk},
         Portal::Answers,
         "",
         false},
        {"a bare window manager with a portal",
         {"", "", false, kGtkAndPortal},
         Portal::Answers,
         "xdgdesktopportal",
         true},
        {"a bare window manager without one",
         {"", "", false, kGtkAndPortal},
         Portal::Silent,
         "",
         true},
        {"sway is no GTK desktop", {"", "sway", false, kGtk}, Portal::Answers, "", false},
        {"an empty user setting is no choice",
         {"  ", "XFCE", false, kGtk},
         Portal::Silent,
         "gtk3",
         false},
    };
    for (const ChoiceCase& c : cases) {
        int asked = 0;
        // Counts the calls, so a case shows whether Choose asked about the portal at all, not only
        // what it picked.
        const QString chosen = PlatformThemeChoice::Choose(c.session, [&asked, &c] {
            ++asked;
            return c.portal == Portal::Answers;
        });
        EXPECT_EQ(chosen, QString::fromLatin1(c.expected)) << c.what;
        // The portal is asked only when it is the candidate. GNOME with the GTK theme, or KDE with
        // its own, never needs the bus, and a sandbox takes the portal without asking.
        EXPECT_EQ(asked > 0, c.portalAsked) << c.what;
    }
}

TEST(PlatformThemeChoice, OnlyPlugInsCountAsInstalledThemes) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    EXPECT_TRUE(PlatformThemeChoice::InstalledThemes({folder.path()}).isEmpty());
    ASSERT_TRUE(QDir(folder.path()).mkdir("platformthemes"));
    QFile notAPlugin(folder.filePath("platformthemes/libqgtk3.so"));
    ASSERT_TRUE(notAPlugin.open(QIODevice::WriteOnly));
    // A file named like a plugin that is no loadable library must not count as an installed theme.
    notAPlugin.write("not a library");
    notAPlugin.close();
    // A folder that does not exist is passed over without error.
    EXPECT_TRUE(PlatformThemeChoice::InstalledThemes({folder.path(), "/no/such/folder"}).isEmpty());
}

// The portal on a bus of the test's, played by python3-dbusmock: only one
// whose file chooser answers counts.
TEST(PlatformThemeChoice, ThePortalCountsWhenItsFileChooserAnswers) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    PrivateBus bus;
    ASSERT_TRUE(bus.Start(dir.path()));
    // Points the session bus at the private bus for this scope, so the checks below never reach
    // the user's own bus.
    const ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", bus.Address().toUtf8());
    EXPECT_FALSE(PlatformThemeChoice::PortalFileChooserAnswers(kTestWaitMs)) << "no portal yet";

    const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
    const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
    const QString chooser = QStringLiteral("org.freedesktop.portal.FileChooser");
    QProcess portal;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.Address());
    portal.setProcessEnvironment(env);
    portal.start(QStringLiteral("/usr/bin/python3"), {"-m", "dbusmock", service, path, chooser});
    ASSERT_TRUE(portal.waitForStarted(kTestWaitMs));
    const QDeadlineTimer deadline(kTestWaitMs);
    // Polls until the mock owns the portal name. It fails at the deadline, or at once if the mock
    // exits, printing its error output; waitForFinished(20) waits 20 ms and also notices an exit.
    while (!bus.Connection().interface()->isServiceRegistered(service)) {
        ASSERT_FALSE(deadline.hasExpired() || portal.state() == QProcess::NotRunning)
            << portal.readAllStandardError().toStdString();
        portal.waitForFinished(20);
    }
    // A portal whose file chooser does not answer is no better than none.
    EXPECT_FALSE(PlatformThemeChoice::PortalFileChooserAnswers(kTestWaitMs));

    // Giving the mock's file chooser a version property is what makes the check below answer true.
    const QDBusMessage added = bus.Call(
        service, path, QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("AddProperty"),
        {chooser, QStringLiteral("version"), QVariant::fromValue(QDBusVariant(3u))});
    ASSERT_EQ(added.type(), QDBusMessage::ReplyMessage) << added.errorMessage().toStdString();
    EXPECT_TRUE(PlatformThemeChoice::PortalFileChooserAnswers(kTestWaitMs));
    StopProcess(&portal);
}

}  // namespace
