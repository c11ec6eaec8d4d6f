/*
 * Fills the core's command table in three groups: file and sync commands, settings toggles and
 * languages, and desktop actions. Each run, enabled and checked function captures core objects by
 * reference and reads their state only when called, so an entry always reflects the state at the
 * moment it is asked. Entries rely on the session, calendar exchange, sync link, settings and core
 * outliving the table's use of them.
 */
#include "app/core/corecommands.h"

#include <QApplication>
#include <QClipboard>

#include "alarm/alarmengine.h"
#include "app/appsettings.h"
#include "app/commandids.h"
#include "app/core/calendarexchange.h"
#include "app/core/calendarsynclink.h"
#include "app/core/documentsession.h"
#include "app/core/programcore.h"
#include "app/quickpaste.h"
#include "desktop/wallpaperchanger.h"
#include "strings/stringtable.h"

namespace CoreCommands {

namespace {

void RegisterFileCommands(ProgramCore& core, CommandTable& table) {
    DocumentSession& session = core.Session();
    // The session is captured by reference, so every file command acts on whatever document the
    // session holds when it runs.
    table.Register(kCmdFileNew, {[&session] { session.OnFileNew(); }});
    table.Register(kCmdFileOpen, {[&session] { session.OnFileOpen(); }});
    table.Register(kCmdFileSave, {[&session] { session.Save(); }});
    table.Register(kCmdFileSaveAs, {[&session] { session.SaveAs(); }});
    CalendarExchange& calendar = core.Calendar();
    // One calendar at a time is read.
    table.Register(kCmdFileImport, {[&calendar, &session] { calendar.OnImport(session.Path()); },
                                    [&calendar] { return !calendar.IsImporting(); }});
    table.Register(kCmdFileExport, {[&calendar, &session] { calendar.OnExport(session.Path()); }});
    // Only with a calendar account.
    CalendarSyncLink& sync = core.Sync();
    // Passing true marks the request as the user's, so after a failed sign-in the stored password
    // is read again before syncing.
    table.Register(kCmdSyncNow,
                   {[&sync] { sync.SyncNow(true); }, [&sync] { return sync.HasAccount(); }});
    // Ids run consecutively from kCmdRecentFile1, and each entry captures its own index by value.
    // With two recent files, offsets 0 and 1 are enabled and offset 2 is not.
    for (int index = 0; index < kRecentFileCount; ++index) {
        table.Register(kCmdRecentFile1 + index,
                       {[&session, index] { session.OpenRecent(index); },
                        [&session, index] { return index < session.RecentFiles().size(); }});
    }
}

void RegisterSettingCommands(ProgramCore& core, CommandTable& table) {
    AppSettings& settings = core.Settings();
    // The clock is shown with the opposite of its current visibility. The empty enabled function
    // keeps the command always usable, and the check mark follows the setting.
    table.Register(kCmdViewClock, {[&core, &settings] { core.ShowClock(!settings.isClockVisible); },
                                   {},
                                   [&settings] { return settings.isClockVisible; }});
    table.Register(kCmdLoadLastDocument,
                   {[&settings] { settings.LoadLastDocument = !settings.LoadLastDocument; },
                    {},
                    [&settings] { return settings.LoadLastDocument; }});
    // After the setting flips, the engine's RefreshDay is called right away.
    table.Register(kCmdCalendarInTray, {[&core, &settings] {
                                            settings.CalendarInTray = !settings.CalendarInTray;
                                            core.Engine().RefreshDay();
                                        },
                                        {},
                                        [&settings] { return settings.CalendarInTray; }});
    // Each language command is paired with its string-table language. The check mark compares that
    // language with the current one, so the entry for the language in use is checked.
    const struct {
        int command;
        int language;
    } languages[] = {{kCmdLanguageRussian, StringTable::kRussian},
                     {kCmdLanguageEnglish, StringTable::kEnglish},
                     {kCmdLanguageUkrainian, StringTable::kUkrainian}};
    for (const auto& entry : languages) {
        const int language = entry.language;
        // The language is copied into a local, so both lambdas hold the int itself rather than a
        // reference to the loop entry.
        table.Register(entry.command,
                       {[&core, language] { core.SetLanguage(language); },
                        {},
                        [language] { return StringTable::Instance().Language() == language; }});
    }
}

void RegisterDesktopCommands(ProgramCore& core, CommandTable& table) {
    // Usable only while the engine reports an alarm showing.
    table.Register(kCmdAlarmTurnOff, {[&core] { core.OnTurnOff(); },
                                      [&core] { return core.Engine().IsAlarmShowing(); }});
    table.Register(kCmdTrayCopyDate, {[&core] {
                       // The clipboard text is built from the document at the moment the command
                       // runs.
                       QApplication::clipboard()->setText(
                           QString::fromStdString(CopyDateToClipboardText(core.Document())));
                   }});
    table.Register(kCmdChangeWallpaper, {[&core] { core.Wallpaper().ChangeWallpaper(true); }});
    const int pastes[] = {kCmdQuickPaste1, kCmdQuickPaste2, kCmdQuickPaste3};
    // The three keys map to indices 0, 1 and 2, while the message counts from one. For example,
    // the third key with only two strings tries index 2 and reports string 3.
    for (int index = 0; index < 3; ++index) {
        table.Register(pastes[index], {[&core, index] {
                           if (!core.PasteQuickText(index)) {
                               // A document with fewer strings than the keys: say
                               // so rather than leave the user wondering why
                               // nothing was pasted.
                               core.ShowError(StringTable::Instance()
                                                  .Dialog(QStringLiteral("quickPaste"),
                                                          QStringLiteral("noString"))
                                                  .arg(index + 1));
                           }
                       }});
    }
}

}  // namespace

// The groups register in this order, and a later Register of the same id replaces an earlier one.
void Register(ProgramCore& core) {
    CommandTable& table = core.Commands();
    RegisterFileCommands(core, table);
    RegisterSettingCommands(core, table);
    RegisterDesktopCommands(core, table);
}

}  // namespace CoreCommands
