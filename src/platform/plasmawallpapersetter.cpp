/*
 * Sets the Plasma wallpaper by sending plasmashell a desktop script over D-Bus. Apply first checks
 * the bus connection, then snapshots the picture, turns the copy's path into a fully encoded file
 * URI and embeds it in the script built by Script. Script quotes the URI with ScriptString and
 * adds the fill mode from FillMode. A success keeps only the new snapshot. A refusal discards it,
 * but a call left without an answer keeps it, because the script may still run.
 */
#include "platform/plasmawallpapersetter.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QUrl>

#include "platform/wallpapersnapshot.h"

namespace {

// A JavaScript string literal for any text: everything outside printable
// ASCII, and the quote and backslash, as \uXXXX.
QString ScriptString(const QString& text) {
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7f && u != '"' && u != '\\') {
            out += c;
        } else {
            // Width 4, base 16 and fill '0' always give four hex digits. A character beyond the
            // basic plane arrives as two UTF-16 units, and each is escaped on its own.
            out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        }
    }
    out += QLatin1Char('"');
    return out;
}

}  // namespace

int PlasmaWallpaperSetter::FillMode(int style) {
    switch (style) {
        case 0:
            return 6;  // centred, unscaled
        case 1:
            return 3;  // tiled
        // Every style other than 0 and 1, negative ones included, is stretched.
        default:
            return 0;  // stretched
    }
}

QString PlasmaWallpaperSetter::Script(const QString& fileUri, int style) {
    return QStringLiteral(
               "var all = desktops();\n"
               "for (var i = 0; i < all.length; i++) {\n"
               "    var d = all[i];\n"
               "    d.wallpaperPlugin = \"org.kde.image\";\n"
               "    d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
               "    d.writeConfig(\"Image\", %1);\n"
               "    d.writeConfig(\"FillMode\", %2);\n"
               "}\n")
        .arg(ScriptString(fileUri))
        .arg(FillMode(style));
}

bool PlasmaWallpaperSetter::Apply(const std::string& bmpPath, int style, std::string* error) {
    auto fail = [error](const QString& text) {
        if (error) {
            *error = text.toStdString();
        }
        return false;
    };
    // The connection name is built from the address, and Qt hands back an existing connection of
    // the same name, so repeated applies to one address share a single connection.
    QDBusConnection bus =
        m_busAddress.isEmpty()
            ? QDBusConnection::sessionBus()
            : QDBusConnection::connectToBus(m_busAddress,
                                            QStringLiteral("zrv_plasma_wallpaper ") + m_busAddress);
    if (!bus.isConnected()) {
        QString text = bus.lastError().message();
        return fail(text.isEmpty() ? QStringLiteral("The session bus is not available")
                                   : QStringLiteral("The session bus is not available: ") + text);
    }
    // The snapshot is taken only after the bus check, so an unavailable bus leaves no copy behind.
    WallpaperSnapshot snapshot;
    if (!snapshot.Take(bmpPath, error)) {
        return false;
    }
    // FullyEncoded percent-encodes spaces and non-ASCII characters in the path, so the URI that
    // goes into the script is plain ASCII.
    const QString uri =
        QUrl::fromLocalFile(QString::fromStdString(snapshot.Path())).toString(QUrl::FullyEncoded);
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.plasmashell"), QStringLiteral("/PlasmaShell"),
        QStringLiteral("org.kde.PlasmaShell"), QStringLiteral("evaluateScript"));
    call << Script(uri, style);
    const QDBusMessage reply = bus.call(call, QDBus::Block, m_timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        // Only an error that plasmashell itself sent counts as an answer; NoReply, which a call
        // that ran past m_timeoutMs ends with, does not.
        const bool answered =
            reply.type() == QDBusMessage::ErrorMessage &&
            reply.errorName() != QStringLiteral("org.freedesktop.DBus.Error.NoReply");
        // Without an answer the script may still run later, so its picture stays.
        if (answered) {
            snapshot.Discard();
        }
        // An error reply is reported as its D-Bus error name and message; any other non-reply is
        // reported as no answer.
        return fail(reply.type() == QDBusMessage::ErrorMessage
                        ? reply.errorName() + QStringLiteral(": ") + reply.errorMessage()
                        : QStringLiteral("No answer from plasmashell"));
    }
    // Old snapshots are removed only after plasmashell has accepted the script.
    snapshot.RemoveOthers();
    return true;
}
