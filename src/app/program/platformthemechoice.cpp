/*
 * Picks the Qt platform theme before the application object exists. CurrentSession gathers the
 * user's QT_QPA_PLATFORMTHEME, the desktop names, whether a Flatpak or Snap sandbox is present,
 * and the theme plug-in keys found on disk. Choose turns that session into one theme name; it
 * calls the portal probe only as a last resort. ApplyToEnvironment chains the two, with
 * PortalFileChooserAnswers as the probe, and writes any non-empty result into the environment for
 * Qt to read.
 */
#include "app/program/platformthemechoice.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>

namespace {

// How long the start of the program may wait for the portal: it may have to
// be started on the bus first.
constexpr int kPortalTimeoutMs = 1000;

enum class DesktopFamily { Gtk, Kde, Lxqt, Other };

// A name such as "Plasma" becomes "PLASMA" and counts as KDE by its prefix, while the GTK names
// must match a list entry exactly.
DesktopFamily FamilyOf(const QString& desktop) {
    static const QStringList kGtkDesktops = {
        "GNOME",      "GNOME-FLASHBACK", "GNOME-CLASSIC", "UNITY",
        "X-CINNAMON", "CINNAMON",        "MATE",          "XFCE",
        "LXDE",       "BUDGIE",          "PANTHEON"};
    // The names are matched whole, in any case, and the first one known wins
    // ("ubuntu:GNOME" is GNOME).
    for (const QString& part : desktop.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed().toUpper();
        if (name == QLatin1String("KDE") || name.startsWith(QLatin1String("PLASMA"))) {
            return DesktopFamily::Kde;
        }
        if (name == QLatin1String("LXQT")) {
            return DesktopFamily::Lxqt;
        }
        if (kGtkDesktops.contains(name)) {
            return DesktopFamily::Gtk;
        }
    }
    return DesktopFamily::Other;
}

// Gives the constant's own spelling when any installed key equals it ignoring case, so "GTK3" on
// disk still yields "gtk3"; otherwise empty.
QString Installed(const PlatformThemeChoice::Session& session, const char* theme) {
    const QString name = QString::fromLatin1(theme);
    return session.installedThemes.contains(name, Qt::CaseInsensitive) ? name : QString();
}

}  // namespace

QString PlatformThemeChoice::Choose(const Session& session,
                                    const std::function<bool()>& portalAnswers) {
    // A blank or whitespace-only user setting counts as unset; any other value makes the result
    // empty, so nothing overwrites it.
    if (!session.userTheme.trimmed().isEmpty()) {
        return {};
    }
    // The probe runs only when the portal plug-in is installed, and a null function counts as no
    // answer, so no bus call is made without the plug-in.
    const auto portal = [&session, &portalAnswers]() -> QString {
        const QString theme = Installed(session, kPortal);
        return !theme.isEmpty() && portalAnswers && portalAnswers() ? theme : QString();
    };
    // The sandbox path returns the portal without calling portalAnswers: there the portal is taken
    // on installation alone.
    if (session.sandboxed) {
        // Inside a sandbox only the portal reaches the user's files.
        return Installed(session, kPortal);
    }
    QString own;
    switch (FamilyOf(session.desktop)) {
        case DesktopFamily::Gtk:
            own = Installed(session, kGtk);
            break;
        case DesktopFamily::Kde:
            own = Installed(session, kKde);
            break;
        case DesktopFamily::Lxqt:
            own = Installed(session, kLxqt);
            break;
        case DesktopFamily::Other:
            break;
    }
    // For example, desktop "XFCE" with only "xdgdesktopportal" installed gives an empty `own`, so
    // the result depends on the portal answering.
    return !own.isEmpty() ? own : portal();
}

PlatformThemeChoice::Session PlatformThemeChoice::CurrentSession() {
    Session session;
    session.userTheme = qEnvironmentVariable("QT_QPA_PLATFORMTHEME");
    // The first variable that is non-empty wins; if all three are empty, `desktop` stays empty and
    // the family is Other.
    for (const char* name : {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION"}) {
        session.desktop = qEnvironmentVariable(name);
        if (!session.desktop.isEmpty()) {
            break;
        }
    }
    session.sandboxed =
        QFile::exists(QStringLiteral("/.flatpak-info")) || !qEnvironmentVariableIsEmpty("SNAP");
    // Qt's built-in plug-in folder comes first, then each QT_PLUGIN_PATH entry; empty entries from
    // doubled colons are skipped.
    QStringList folders = {QLibraryInfo::path(QLibraryInfo::PluginsPath)};
    folders += qEnvironmentVariable("QT_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    session.installedThemes = InstalledThemes(folders);
    return session;
}

QStringList PlatformThemeChoice::InstalledThemes(const QStringList& pluginFolders) {
    QStringList themes;
    for (const QString& folder : pluginFolders) {
        const QDir dir(QDir(folder).filePath(QStringLiteral("platformthemes")));
        for (const QString& file : dir.entryList(QDir::Files)) {
            // The keys are read from the plug-in's metadata; the library is
            // not loaded.
            const QJsonObject meta = QPluginLoader(dir.filePath(file)).metaData();
            for (const QJsonValue& key : meta.value(QStringLiteral("MetaData"))
                                             .toObject()
                                             .value(QStringLiteral("Keys"))
                                             .toArray()) {
                const QString name = key.toString().toLower();
                // Keys are compared after lowering, so the same theme found in two folders is
                // listed once.
                if (!name.isEmpty() && !themes.contains(name)) {
                    themes.append(name);
                }
            }
        }
    }
    return themes;
}

bool PlatformThemeChoice::PortalFileChooserAnswers(int timeoutMs) {
    // Without a session bus of its own the bus library would try to start
    // one; the program leaves that alone here.
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (address.isEmpty()) {
        return false;
    }
    const QString name = QStringLiteral("zorvane-portal-check");
    bool answers = false;
    {
        // A connection of its own, to the bus the environment names now.
        const QDBusConnection bus = QDBusConnection::connectToBus(address, name);
        if (bus.isConnected()) {
            QDBusMessage get = QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.portal.Desktop"),
                QStringLiteral("/org/freedesktop/portal/desktop"),
                QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
            get << QStringLiteral("org.freedesktop.portal.FileChooser")
                << QStringLiteral("version");
            // Only a real reply counts; an error reply, a missing service or the timeout all give
            // false.
            answers = bus.call(get, QDBus::Block, timeoutMs).type() == QDBusMessage::ReplyMessage;
        }
    }
    // The local handle has gone out of scope by now; dropping the named connection means a later
    // call connects afresh instead of reusing this one.
    QDBusConnection::disconnectFromBus(name);
    return answers;
}

QString PlatformThemeChoice::ApplyToEnvironment() {
    const QString theme =
        Choose(CurrentSession(), [] { return PortalFileChooserAnswers(kPortalTimeoutMs); });
    // An empty choice leaves the environment as it was, and main relies on that empty return when
    // deciding whether to unset the variable after start.
    if (!theme.isEmpty()) {
        qputenv("QT_QPA_PLATFORMTHEME", theme.toLocal8Bit());
    }
    return theme;
}
