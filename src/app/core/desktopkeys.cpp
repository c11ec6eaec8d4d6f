/*
 * Maps the global key ids to command ids and runs them through the command table, whichever way
 * the key arrived. On X11 the keys are grabbed through GlobalHotkeys, skipped when already
 * registered in this process, and each failure message is kept and passed to the error sink. On
 * Wayland a GlobalShortcutsPortal session is started once, with shortcut names looked up in the
 * string table, and its presses feed the same OnKey. When the portal is unavailable or fails, an
 * information note is shown, once for the user, remembered in the settings store.
 */
#include "app/core/desktopkeys.h"

#include <QDBusConnection>
#include <QMessageBox>
#include <QSettings>
#include <QWidget>

#include "app/commandids.h"
#include "app/core/commandtable.h"
#include "platform/hotkeys/globalhotkeys.h"
#include "platform/hotkeys/globalshortcutsportal.h"
#include "platform/sessionkind.h"
#include "strings/stringtable.h"

// The grabber exists from construction, so Unregister is valid even when Register took the portal
// path.
DesktopKeys::DesktopKeys(CommandTable& commands, ErrorSink showError, QObject* parent)
    : QObject(parent),
      m_commands(commands),
      m_showError(std::move(showError)),
      m_hotkeys(std::make_unique<GlobalHotkeys>()) {
    connect(m_hotkeys.get(), &GlobalHotkeys::hotkeyPressed, this, &DesktopKeys::OnKey);
}

DesktopKeys::~DesktopKeys() = default;

// Ids not listed give 0, which OnKey takes as no command and ignores.
int DesktopKeys::CommandOf(int keyId) {
    switch (keyId) {
        case GlobalHotkeys::kShowClock:
            return kCmdViewClock;
        case GlobalHotkeys::kTurnOff:
            return kCmdAlarmTurnOff;
        case GlobalHotkeys::kShowHide:
            return kCmdShowHide;
        case GlobalHotkeys::kChangeWallpaper:
            return kCmdChangeWallpaper;
        case GlobalHotkeys::kQuickPaste1:
            return kCmdQuickPaste1;
        case GlobalHotkeys::kQuickPaste2:
            return kCmdQuickPaste2;
        case GlobalHotkeys::kQuickPaste3:
            return kCmdQuickPaste3;
        default:
            return 0;
    }
}

void DesktopKeys::OnKey(int keyId) {
    if (const int command = CommandOf(keyId)) {
        m_commands.Run(command);
    }
}

void DesktopKeys::Register() {
    if (SessionKind::Current().IsWayland()) {
        // An X11 grab under XWayland would fire only while one of our own
        // windows has the focus: the desktop binds the keys instead.
        BindThroughPortal();
        return;
    }
    // A process-wide check: a second DesktopKeys or a second Register finds the keys held and
    // reports nothing new.
    if (GlobalHotkeys::HotkeysRegistered()) {
        return;
    }
    // m_errors is replaced on each attempt, so Errors() holds only the latest attempt's failures,
    // one per key.
    m_errors = m_hotkeys->RegisterAll(
        StringTable::Instance().Dialog(QStringLiteral("hotkeyError"), QStringLiteral("text")));
    for (const QString& error : m_errors) {
        m_showError(error);
    }
}

void DesktopKeys::Unregister() {
    m_hotkeys->UnregisterAll();
}

void DesktopKeys::BindThroughPortal() {
    // A second call keeps the running portal session instead of starting another.
    if (m_portal) {
        return;
    }
    m_portal = std::make_unique<GlobalShortcutsPortal>(QDBusConnection::sessionBus());
    connect(m_portal.get(), &GlobalShortcutsPortal::hotkeyPressed, this, &DesktopKeys::OnKey);
    // Unavailable and failed lead to the same note, which the stored flag limits to one showing
    // anyway.
    connect(m_portal.get(), &GlobalShortcutsPortal::unavailable, this,
            &DesktopKeys::ShowPortalNote);
    connect(m_portal.get(), &GlobalShortcutsPortal::failed, this, &DesktopKeys::ShowPortalNote);
    // Each shortcut's description comes from the string table's desktopKeys section, looked up by
    // the shortcut's name.
    m_portal->Start(GlobalShortcutsPortal::ProgramShortcuts([](const QString& name) {
        return StringTable::Instance().Dialog(QStringLiteral("desktopKeys"), name);
    }));
}

void DesktopKeys::ShowPortalNote() {
    // Once for good, kept at once: the user who bound the commands needs no
    // reminder, even after a start that did not end well.
    QSettings store(QStringLiteral("Zorvane"), QStringLiteral("Zorvane"));
    const QString shown = QStringLiteral("Wayland/DesktopKeysNoteShown");
    if (store.value(shown, false).toBool()) {
        return;
    }
    store.setValue(shown, true);
    store.sync();
    const StringTable& strings = StringTable::Instance();
    // open() does not block, and WA_DeleteOnClose frees the box when closed; if the parent widget
    // is gone, QPointer yields null and the box has no parent.
    auto* note =
        new QMessageBox(QMessageBox::Information,
                        strings.Dialog(QStringLiteral("desktopKeys"), QStringLiteral("caption")),
                        strings.Dialog(QStringLiteral("desktopKeys"), QStringLiteral("note")),
                        QMessageBox::Ok, m_dialogParent.data());
    note->setAttribute(Qt::WA_DeleteOnClose);
    note->setObjectName(QStringLiteral("DesktopKeysNote"));
    note->setTextInteractionFlags(Qt::TextSelectableByMouse);
    note->open();
}
