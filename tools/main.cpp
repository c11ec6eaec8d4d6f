// zorvane-tool: the command-line companion over the program's own logic.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "alarm/alarmsimulation.h"
#include "app/appsettings.h"
#include "app/textplaceholders.h"
#include "app/wallpapersettings.h"
#include "desktop/desktopskins.h"
#include "desktop/dibimage.h"
#include "desktop/wallpaperbuilder.h"
#include "documentjson.h"
#include "interchange/calendarexport.h"
#include "interchange/calendarimport.h"
#include "model/alarmdoc.h"
#include "model/atomicfile.h"
#include "model/codepage.h"
#include "model/documentfile.h"
#include "model/localzone.h"
#include "model/manualclock.h"
#include "model/reminderexpression.h"
#include "model/systemclock.h"
#include "platform/interfaceformat.h"
#include "synccommand.h"
#include "toolsettings.h"

namespace {

// Printed whole only for help; a command line that cannot be taken gets a one-line pointer to it
// instead.
const char kUsage[] =
    "Usage: zorvane-tool COMMAND [ARGUMENTS]\n"
    "\n"
    "Commands:\n"
    "  dump FILE.alr [--settings FILE.conf]\n"
    "      Print the document as JSON.\n"
    "  build FILE.json -o FILE.alr [--settings FILE.conf]\n"
    "      Write the document described by the JSON (missing keys take the\n"
    "      defaults of a new record). build after dump gives the same bytes.\n"
    "  simulate FILE.alr --from ISO --to ISO [--settings FILE.conf]\n"
    "           [--at ISO ACTION ...] [--save FILE.alr]\n"
    "      Run the one-second tick over simulated local time and print one line\n"
    "      per effect: the tick time, the operation, its arguments as JSON.\n"
    "      ACTION is turnoff, turnoff-exec or postpone SECONDS, done just before\n"
    "      the tick of that second. --save writes the document as it ends.\n"
    "      Time runs in the local time zone (TZ), daylight saving time and all;\n"
    "      a time in an hour that repeats means its first pass (--to its\n"
    "      second), and Z or +HH:MM after a time names one instant.\n"
    "  expand TEMPLATE --at ISO [--doc FILE.alr]\n"
    "      Print the template with the program's placeholders expanded (no\n"
    "      player) and then formatted as a date-time at that moment.\n"
    "  wallpaper --picture FILE --screen WxH --out FILE.bmp [--settings FILE.conf]\n"
    "            [--sticker NAME=TEXT ...]\n"
    "      Compose the wallpaper the program would make from the picture for a\n"
    "      screen of that size (style, background and colour from the settings),\n"
    "      with stickers of the skins in ./Stickers, and write it as a BMP.\n"
    "  image FILE --out FILE.bmp\n"
    "      Decode a picture (bmp, gif, jpg, png, ico, tif) and write it as a BMP.\n"
    "  ics export FILE.alr -o FILE.ics [--at ISO] [--settings FILE.conf]\n"
    "      Write the document as an iCalendar file: reminders and day notes as\n"
    "      events with alarms and repeat rules, every field also as X-ZORVANE-*\n"
    "      properties. --at sets the moment written as DTSTAMP (default now).\n"
    "  ics import FILE.ics -o FILE.alr [--at ISO] [--settings FILE.conf]\n"
    "      Write a new document from an iCalendar file: what export wrote comes\n"
    "      back equal; other calendars' alarms become reminders, their events\n"
    "      without alarms day notes. What could not be taken is listed on\n"
    "      stderr. --at is the moment that decides which occurrences of\n"
    "      repeating items are still to come (default now).\n"
    "  when EXPRESSION [--at ISO] [--settings FILE.conf]\n"
    "      Read a reminder typed as one line (\"tomorrow 9:00 dentist\",\n"
    "      \"через 15 минут чай\", \"щодня о 7:00 прокинутися\") as at --at\n"
    "      (default now) and print one line: \"once YYYY-MM-DDTHH:MM:SS\",\n"
    "      \"daily HH:MM:SS DAYS\" (DAYS: Mon,Tue,Wed,Thu,Fri,Sat,Sun, those that\n"
    "      apply) or \"timer SECONDS\", then a tab and the message. \"next monday\"\n"
    "      counts weeks from the first day of the week of the interface language\n"
    "      (AppSettings/Language: Sunday in English, Monday in Russian and\n"
    "      Ukrainian). An expression it cannot read exits 2 with the reason.\n"
    "  sync FILE.alr --url URL --user NAME --password-file FILE [--calendar NAME]\n"
    "       [--at ISO] [--state-folder DIR] [--timeout SECONDS] [--settings FILE.conf]\n"
    "      Sync the document once, both ways, with a calendar on a CalDAV server\n"
    "      (URL: the server, the calendar, or user@domain). One line per change on\n"
    "      either side, then \"sent N, received N, conflicts N\". The calendar is\n"
    "      the one named (made when missing), else \"Zorvane\" or the first one.\n"
    "      The sync state (UIDs, what was last synced, changes not yet sent) is\n"
    "      kept in DocumentSyncState beside the program's settings, or in\n"
    "      --state-folder; never the password, which is the first line of FILE.\n"
    "      --at sets the moment the sync acts at (default now).\n"
    "  --help\n"
    "      Show this text.\n"
    "\n"
    "Settings come from --settings (an INI file with the program's sections and\n"
    "keys) over the defaults; the user's own settings are never read or written.\n"
    "Document strings use the code page AppSettings/DocumentCodePage (1251).\n";

// Exit status 1 means the command was understood but failed while running.
int Fail(const QString& message) {
    std::fprintf(stderr, "zorvane-tool: %s\n", message.toLocal8Bit().constData());
    return 1;
}

// A command line the tool cannot take: one line that says what is wrong and
// where the help is, not the help itself.
int Usage(const QString& message) {
    // Exit status 2 marks a command line that cannot be taken; When also uses 2 for an expression
    // it cannot read.
    std::fprintf(stderr, "zorvane-tool: %s; see --help\n", message.toLocal8Bit().constData());
    return 2;
}

// "help" counts only as the command itself; among the options, ParseArguments knows only --help
// and -h.
bool IsHelp(const QString& argument) {
    return argument == "--help" || argument == "-h" || argument == "help";
}

// The arguments of a command: positionals, the values of options that take one,
// and simulate's user actions.
struct Arguments {
    QStringList positional;
    // Both -o and --out land here.
    QString output;
    QString settings;
    // from and to bound simulate's run. at serves expand, ics and when, while simulate's --at goes
    // into actions instead.
    QString from, to, at, save, doc, picture, screen;
    QStringList stickers;
    struct TimedAction {
        QString when;
        AlarmSimulation::Action action;
    };
    std::vector<TimedAction> actions;
    bool help = false;  // --help among the options
};

std::optional<Arguments> ParseArguments(const QString& command, const QStringList& args,
                                        QString& error) {
    Arguments parsed;
    // Maps each option that takes a value to the field it fills, so one lookup serves them all. A
    // repeated option keeps its last value.
    const std::pair<const char*, QString Arguments::*> valued[] = {
        {"-o", &Arguments::output},       {"--settings", &Arguments::settings},
        {"--from", &Arguments::from},     {"--to", &Arguments::to},
        {"--save", &Arguments::save},     {"--doc", &Arguments::doc},
        {"--out", &Arguments::output},    {"--picture", &Arguments::picture},
        {"--screen", &Arguments::screen},
    };
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const auto option = std::find_if(std::begin(valued), std::end(valued),
                                         [&](const auto& v) { return a == v.first; });
        // --sticker may repeat; every value is kept, in order.
        if (a == "--sticker") {
            if (i + 1 >= args.size()) {
                error = "--sticker needs NAME=TEXT";
                return std::nullopt;
            }
            parsed.stickers << args[++i];
            continue;
        }
        // --at is not in the table, because what follows it depends on the command.
        if (option != std::end(valued) || a == "--at") {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return std::nullopt;
            }
            if (option != std::end(valued)) {
                parsed.*(option->second) = args[++i];
            } else if (command != "simulate") {
                parsed.at = args[++i];
            } else {
                // --at ISO turnoff | turnoff-exec | postpone SECONDS
                if (i + 2 >= args.size()) {
                    error = "--at needs a time and an action";
                    return std::nullopt;
                }
                Arguments::TimedAction timed{args[i + 1], {}};
                const QString kind = args[i + 2];
                // For "--at T postpone 30", i starts at --at. T and the action are taken, and i
                // moves onto "postpone". The seconds come from i + 1, and the ++i below then skips
                // them.
                i += 2;
                if (kind == "turnoff") {
                    timed.action.kind = AlarmSimulation::Action::TurnOff;
                } else if (kind == "turnoff-exec") {
                    timed.action.kind = AlarmSimulation::Action::TurnOffExecute;
                } else if (kind == "postpone") {
                    bool ok = false;
                    timed.action.kind = AlarmSimulation::Action::Postpone;
                    // With no argument left, ok stays false, so a missing count fails just like
                    // one that toInt cannot read.
                    timed.action.seconds = i + 1 < args.size() ? args[i + 1].toInt(&ok) : 0;
                    if (!ok) {
                        error = "postpone needs a number of seconds";
                        return std::nullopt;
                    }
                    ++i;
                } else {
                    error = "unknown action " + kind;
                    return std::nullopt;
                }
                parsed.actions.push_back(timed);
            }
        } else if (a == "--help" || a == "-h") {
            parsed.help = true;
        } else if (a.startsWith('-') && a.size() > 1) {
            error = "unknown option " + a;
            return std::nullopt;
        } else {
            parsed.positional << a;
        }
    }
    return parsed;
}

bool LoadSettings(const QString& path, AppSettings& settings, QString& error) {
    return toolsettings::Load(path, settings, error);
}

const CodePage* DocumentCodePage(const AppSettings& settings, QString& error) {
    return toolsettings::DocumentCodePage(settings, error);
}

// Accepts only what DateTime::FromIso reads, with no zone suffix. Used where a wall-clock DateTime
// is needed rather than an instant.
bool ParseTime(const QString& text, const char* what, DateTime& out, QString& error) {
    out = DateTime::FromIso(text.toStdString());
    if (!out.IsValid()) {
        error = QStringLiteral("%1 must be YYYY-MM-DDTHH:MM:SS, not \"%2\"").arg(what, text);
        return false;
    }
    return true;
}

// A moment of simulated time: "YYYY-MM-DDTHH:MM:SS" in the local time zone
// (TZ), its first instant, or its last when `latest` (the end of a run, so a
// repeated hour is run through), or the same followed by "Z" or "+HH:MM" /
// "-HH:MM" to name one instant whatever the zone does.
bool ParseInstant(const QString& text, const char* what, bool latest, std::time_t& out,
                  QString& error) {
    // The date and time may be separated by T or a space. The optional second group is the zone
    // suffix.
    static const QRegularExpression kShape(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}[T ]\\d{2}:\\d{2}:\\d{2})(Z|[+-]\\d{2}:\\d{2})?$"));
    const QRegularExpressionMatch match = kShape.match(text);
    const DateTime fields =
        match.hasMatch() ? DateTime::FromIso(match.captured(1).toStdString()) : DateTime();
    if (!match.hasMatch() || !fields.IsValid()) {
        error = QStringLiteral(
                    "%1 must be YYYY-MM-DDTHH:MM:SS (optionally with Z or +HH:MM), "
                    "not \"%2\"")
                    .arg(what, text);
        return false;
    }
    const QString zone = match.captured(2);
    if (zone.isEmpty()) {
        // Without a zone, the fields are local time. InstantOf picks the first pass of a repeated
        // hour, or the second when latest is set, and fails for a time the clocks skip.
        if (!AlarmSimulation::InstantOf(fields, latest, out)) {
            error =
                QStringLiteral("%1 %2 does not exist in the local time zone (the clocks skip it)")
                    .arg(what, text);
            return false;
        }
        return true;
    }
    int offset = 0;
    if (zone != QLatin1String("Z")) {
        // The offset is in seconds east of UTC: +02:00 gives 7200, and -05:30 gives -(18000 +
        // 1800) = -19800.
        offset = (zone.mid(1, 2).toInt() * 3600 + zone.mid(4, 2).toInt() * 60) *
                 (zone.startsWith('-') ? -1 : 1);
    }
    if (!LocalZone::FromUtc(fields, out)) {
        error = QStringLiteral("%1 is out of range: \"%2\"").arg(what, text);
        return false;
    }
    // The fields were read as UTC, so subtracting the offset gives the instant named: 12:00+02:00
    // becomes 10:00 UTC.
    out -= offset;
    return true;
}

// Loads the document into `doc` when a path is given.
bool LoadDocument(const QString& path, const AppSettings& settings, CAlarmDoc& doc,
                  QString& error) {
    // Without a path the document stays empty, which is how expand runs when there is no --doc.
    if (path.isEmpty()) {
        return true;
    }
    const CodePage* page = DocumentCodePage(settings, error);
    if (!page) {
        return false;
    }
    // Set before loading, the same order Build and Ics use before they fill a document.
    doc.SetDefaultShowSeconds(settings.ShowTime);
    const auto r = DocumentFile::Load(path.toStdString(), *page, doc);
    // The message is copied even on success; callers read it only when this returns false.
    error = QString::fromStdString(r.message);
    return r.ok;
}

int Dump(const Arguments& args, const AppSettings& settings) {
    if (args.positional.size() != 1) {
        return Usage("dump takes one document");
    }
    QString error;
    CAlarmDoc doc(SystemClock::Instance());
    if (!LoadDocument(args.positional[0], settings, doc, error)) {
        return Fail(error);
    }
    const QByteArray json =
        QJsonDocument(documentjson::ToJson(doc)).toJson(QJsonDocument::Indented);
    std::fwrite(json.constData(), 1, static_cast<size_t>(json.size()), stdout);
    // A write failure on stdout may only surface at flush, so the exit status depends on it.
    return std::fflush(stdout) == 0 ? 0 : Fail("cannot write the output");
}

int Build(const Arguments& args, const AppSettings& settings) {
    if (args.positional.size() != 1 || args.output.isEmpty()) {
        return Usage("build takes one JSON file and -o FILE.alr");
    }
    QString error;
    // The code page is checked before the JSON is opened, so a bad DocumentCodePage setting fails
    // without reading the file.
    const CodePage* page = DocumentCodePage(settings, error);
    if (!page) {
        return Fail(error);
    }
    const QString jsonPath = args.positional[0];
    QFile file(jsonPath);
    if (!file.open(QIODevice::ReadOnly)) {
        return Fail(jsonPath + ": " + file.errorString());
    }
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        // The offset is the position in the file where parsing stopped.
        return Fail(QStringLiteral("%1: %2 at offset %3")
                        .arg(jsonPath, parseError.errorString())
                        .arg(parseError.offset));
    }
    if (!json.isObject()) {
        return Fail(jsonPath + ": the document must be a JSON object");
    }
    CAlarmDoc doc(SystemClock::Instance());
    doc.SetDefaultShowSeconds(settings.ShowTime);
    if (!documentjson::FromJson(json.object(), doc, error)) {
        return Fail(jsonPath + ": " + error);
    }
    // The output file is written only after the whole JSON has been read without error.
    const auto r = DocumentFile::Save(args.output.toStdString(), *page, doc);
    return r.ok ? 0 : Fail(QString::fromStdString(r.message));
}

int Simulate(const Arguments& args, const AppSettings& settings) {
    if (args.positional.size() != 1 || args.from.isEmpty() || args.to.isEmpty()) {
        return Usage("simulate takes one document, --from and --to");
    }
    QString error;
    std::time_t from = 0, to = 0;
    // --from takes the first pass of its time and --to the last, so a repeated hour at the end is
    // run through both passes.
    if (!ParseInstant(args.from, "--from", false, from, error) ||
        !ParseInstant(args.to, "--to", true, to, error)) {
        return Fail(error);
    }
    // Equal ends are accepted.
    if (to < from) {
        return Fail("--to lies before --from");
    }
    ManualClock clock;
    // The clock is set to the start before the document loads, so the document sees simulated time
    // from the outset.
    clock.Set(LocalZone::At(from));
    CAlarmDoc doc(clock);
    if (!LoadDocument(args.positional[0], settings, doc, error)) {
        return Fail(error);
    }
    AlarmSimulation simulation(doc, clock, settings.ShowTime);
    for (const auto& timed : args.actions) {
        std::time_t when = 0;
        // Action times take the first pass of a repeated hour, like --from.
        if (!ParseInstant(timed.when, "--at", false, when, error)) {
            return Fail(error);
        }
        simulation.At(when, timed.action);
    }
    // Every effect of the run is printed afterwards, one line each.
    simulation.Run(from, to);
    for (const std::string& line : simulation.lines()) {
        std::fputs(line.c_str(), stdout);
        std::fputc('\n', stdout);
    }
    // --save writes the document as the run and its actions left it; the code page is checked only
    // when saving is asked for.
    if (!args.save.isEmpty()) {
        const CodePage* page = DocumentCodePage(settings, error);
        if (!page) {
            return Fail(error);
        }
        const auto r = DocumentFile::Save(args.save.toStdString(), *page, doc);
        if (!r.ok) {
            return Fail(QString::fromStdString(r.message));
        }
    }
    return std::fflush(stdout) == 0 ? 0 : Fail("cannot write the output");
}

int Expand(const Arguments& args, const AppSettings& settings) {
    if (args.positional.size() != 1 || args.at.isEmpty()) {
        return Usage("expand takes one template and --at");
    }
    QString error;
    DateTime at;
    if (!ParseTime(args.at, "--at", at, error)) {
        return Fail(error);
    }
    // The clock is pinned to --at, so the document and the expansion both see that wall-clock
    // moment.
    ManualClock clock(at);
    CAlarmDoc doc(clock);
    if (!LoadDocument(args.doc, settings, doc, error)) {
        return Fail(error);
    }
    // Placeholders are expanded first with no player. The result then serves as the format string
    // of at, so what remains is formatted as that date-time.
    const std::string expanded = ExpandFormat(args.positional[0].toStdString(), doc, at, nullptr);
    std::printf("%s\n", at.Format(expanded).c_str());
    return std::fflush(stdout) == 0 ? 0 : Fail("cannot write the output");
}

int Image(const Arguments& args) {
    if (args.positional.size() != 1 || args.output.isEmpty()) {
        return Usage("image takes one picture and --out FILE.bmp");
    }
    const std::string path = args.positional[0].toStdString();
    CDibImage image;
    // A result of 0 means the extension names no type the reader knows. A known type that fails to
    // decode is caught next, as an empty image with its error.
    if (image.LoadByExtension(path) == 0) {
        return Fail(args.positional[0] + ": not a picture type the program reads");
    }
    if (image.IsEmpty()) {
        return Fail(args.positional[0] + ": " + QString::fromStdString(image.LastError()));
    }
    if (!image.SaveBmp(args.output.toStdString())) {
        return Fail(args.output + ": " + QString::fromStdString(image.LastError()));
    }
    return 0;
}

// While it lives, stderr goes nowhere: libical reports some flaws of damaged
// input on stderr itself, and the tool's own output is one line per failure.
class QuietStderr {
public:
    QuietStderr() {
        // Flushed first, so text already buffered for stderr is written before the redirection.
        std::fflush(stderr);
        // The saved descriptor restores stderr later. If it or /dev/null cannot be opened, stderr
        // is left as it was.
        m_saved = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (m_saved >= 0 && null >= 0) {
            dup2(null, STDERR_FILENO);
        }
        if (null >= 0) {
            // Once dup2 has copied it, the /dev/null descriptor itself is no longer needed.
            close(null);
        }
    }
    ~QuietStderr() {
        // Flushes what was buffered while silenced, so it goes to /dev/null rather than to the
        // restored stderr.
        std::fflush(stderr);
        if (m_saved >= 0) {
            dup2(m_saved, STDERR_FILENO);
            close(m_saved);
        }
    }
    // Not copyable, since two copies would restore and close the same saved descriptor twice.
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int m_saved = -1;
};

// ics export FILE.alr -o FILE.ics | ics import FILE.ics -o FILE.alr
int Ics(const Arguments& args, const AppSettings& settings) {
    const QString verb = args.positional.value(0);
    if (args.positional.size() != 2 || args.output.isEmpty() ||
        (verb != "export" && verb != "import")) {
        return Usage("ics takes export FILE.alr -o FILE.ics or import FILE.ics -o FILE.alr");
    }
    QString error;
    // --at replaces the current moment for both verbs: it is the DTSTAMP on export and the cut-off
    // for occurrences still to come on import.
    DateTime now = SystemClock::Instance().Now();
    if (!args.at.isEmpty() && !ParseTime(args.at, "--at", now, error)) {
        return Fail(error);
    }
    const QString input = args.positional[1];
    CAlarmDoc doc(SystemClock::Instance());
    doc.SetDefaultShowSeconds(settings.ShowTime);
    if (verb == "export") {
        if (!LoadDocument(input, settings, doc, error)) {
            return Fail(error);
        }
        std::string why;
        if (!CalendarExport::WriteFile(args.output.toStdString(), doc, now, &why)) {
            return Fail(QString::fromStdString(why));
        }
        return 0;
    }
    // The code page is used only to save, but it is checked before the calendar is read, so a bad
    // setting fails early.
    const CodePage* page = DocumentCodePage(settings, error);
    if (!page) {
        return Fail(error);
    }
    CalendarImport::Options options;
    options.now = now;
    options.takeDocumentValues = true;
    // The lambda limits QuietStderr to the import itself, so stderr is back before Fail or the
    // summary prints.
    const CalendarImport::Result r = [&] {
        QuietStderr quiet;
        return CalendarImport::FromFile(input.toStdString(), doc, options);
    }();
    if (!r.ok) {
        return Fail(QString::fromStdString(r.error));
    }
    const auto saved = DocumentFile::Save(args.output.toStdString(), *page, doc);
    if (!saved.ok) {
        return Fail(QString::fromStdString(saved.message));
    }
    // What could not be taken, once the document is safely written.
    if (!r.summary.IsEmpty()) {
        std::fprintf(stderr, "%s\n", r.summary.ToText().c_str());
    }
    return 0;
}

// The days of a weekday mask (bit 0 Sunday) as English short names, Monday first.
std::string WeekDayNames(int32_t mask) {
    static const char* const kNames[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    std::string names;
    for (int i = 0; i < 7; ++i) {
        // i runs Monday first, and (i + 1) % 7 maps Monday to bit 1 and Sunday to bit 0. For
        // example, mask 65 (bits 0 and 6) gives "Sat,Sun".
        if (mask & (1 << ((i + 1) % 7))) {
            // A comma goes before every name but the first.
            names += names.empty() ? "" : ",";
            names += kNames[i];
        }
    }
    return names;
}

int When(const Arguments& args, const AppSettings& settings) {
    if (args.positional.isEmpty()) {
        return Usage("when takes an expression");
    }
    QString error;
    DateTime now = SystemClock::Instance().Now();
    if (!args.at.isEmpty() && !ParseTime(args.at, "--at", now, error)) {
        return Fail(error);
    }
    // Qt counts Monday 1 ... Sunday 7; the parser Sunday 1 ... Saturday 7.
    const InterfaceFormat format(settings.Language);
    // Monday, 1 in Qt, becomes 1 % 7 + 1 = 2, and Sunday, 7 in Qt, becomes 7 % 7 + 1 = 1.
    const int firstDay = format.FirstDayOfWeek() % 7 + 1;
    // The words may arrive as separate arguments; joining them with single spaces makes quoting
    // optional.
    const ReminderParse parse = ParseReminderExpression(args.positional.join(' ').toStdString(),
                                                        now, firstDay, format.ForTypedReminders());
    if (!parse.ok) {
        // Exits with 2 and the parser's reason, the same status as a bad command line.
        std::fprintf(stderr, "zorvane-tool: %s\n", parse.error.c_str());
        return 2;
    }
    const ReminderExpression& e = parse.value;
    std::string line;
    switch (e.kind) {
        case ReminderExpression::Kind::Once:
            line = "once " + e.when.ToIso();
            break;
        case ReminderExpression::Kind::Daily:
            // A daily reminder prints only its time of day, followed by the names of the days in
            // e.weekDays.
            line = "daily " + e.when.Format("%H:%M:%S") + " " + WeekDayNames(e.weekDays);
            break;
        case ReminderExpression::Kind::Timer:
            line = "timer " + std::to_string(e.timerSeconds);
            break;
    }
    // The message follows a tab, so a reader can split the line at its first tab.
    std::printf("%s\t%s\n", line.c_str(), e.text.c_str());
    return std::fflush(stdout) == 0 ? 0 : Fail("cannot write the output");
}

int Wallpaper(const Arguments& args, const AppSettings& settings) {
    // Wallpaper takes options only; any positional argument is a usage error.
    if (!args.positional.isEmpty() || args.picture.isEmpty() || args.screen.isEmpty() ||
        args.output.isEmpty()) {
        return Usage("wallpaper takes --picture, --screen WxH and --out");
    }
    const QStringList size = args.screen.split('x');
    bool okW = false, okH = false;
    // "1920x1080" splits into 1920 and 1080. Anything other than two numeric parts leaves ok
    // false, and each side must lie between 1 and 16384.
    const int width = size.size() == 2 ? size[0].toInt(&okW) : 0;
    const int height = size.size() == 2 ? size[1].toInt(&okH) : 0;
    if (!okW || !okH || width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        return Fail("--screen must be WIDTHxHEIGHT, not \"" + args.screen + "\"");
    }
    if (!QFileInfo(args.picture).isFile()) {
        return Fail(args.picture + ": no such picture");
    }

    // Sticker skins come from ./Stickers, as the program's own do from its folder.
    DesktopSkins skins(QDir::currentPath().toStdString());
    skins.LoadStickerSkins();
    std::vector<ActiveSticker> stickers;
    for (const QString& sticker : args.stickers) {
        const qsizetype eq = sticker.indexOf('=');
        // Both -1 (no '=') and 0 (an empty name) fail; the text after '=' may be empty.
        if (eq <= 0) {
            return Fail("--sticker must be NAME=TEXT, not \"" + sticker + "\"");
        }
        const std::string name = sticker.left(eq).toStdString();
        // Adds one ActiveSticker per skin found under the name, each with the same text and an
        // empty DateTime.
        const size_t count = skins.FindStickerSkins(name).size();
        if (count == 0) {
            return Fail(QStringLiteral("no sticker skin named \"%1\" in ./Stickers")
                            .arg(QString::fromStdString(name)));
        }
        for (size_t i = 0; i < count; ++i) {
            stickers.push_back({name, sticker.mid(eq + 1).toStdString(), DateTime()});
        }
    }

    // The builder writes its file into a folder of its own; only a finished
    // picture reaches --out.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        return Fail("cannot make a temporary folder");
    }
    WallpaperBuilder builder(width, height, scratch.path().toStdString());
    builder.SetStickers(&stickers, &skins);
    // Style, background and colour come from the settings; only the picture comes from the command
    // line.
    CWallpaperContext context = WallpaperSettings::FromSettings(settings);
    context.m_strImageFile = QFileInfo(args.picture).absoluteFilePath().toStdString();
    if (!builder.BuildWallpaper(&context)) {
        return Fail(args.picture + ": " + QString::fromStdString(builder.LastError()));
    }
    const std::string written = builder.OutputPath();
    // The file the builder wrote is read back whole, and an empty read fails the command.
    std::ifstream in(written, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    if (bytes.empty() || !WriteFileAtomically(args.output.toStdString(), bytes, &why)) {
        return Fail(args.output + ": " + QString::fromStdString(why));
    }
    return 0;
}

}  // namespace

// Qt's own warnings (a missing runtime folder, fonts) are not the tool's errors;
// its output is one clear line per failure.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Debug, info and warning messages are dropped; only critical and fatal ones reach stderr,
    // with the tool's prefix.
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "zorvane-tool: %s\n", message.toLocal8Bit().constData());
    }
}

int main(int argc, char** argv) {
    qInstallMessageHandler(QuietQtMessages);
    // Stickers draw text, which needs the GUI side of Qt; no display is used.
    const bool gui = argc > 1 && std::string(argv[1]) == "wallpaper";
    if (gui) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    std::unique_ptr<QCoreApplication> app = gui ? std::make_unique<QGuiApplication>(argc, argv)
                                                : std::make_unique<QCoreApplication>(argc, argv);
    // mid(1) drops the program name.
    QStringList args = app->arguments().mid(1);
    if (args.isEmpty()) {
        return Usage("no command given");
    }
    const QString command = args.takeFirst();
    // sync parses its own arguments. It goes through the shared parser only when --help is among
    // them, to print this help.
    if (command == "sync" && !args.contains("--help")) {
        return RunSyncCommand(args);
    }
    // "zorvane-tool dump --help" asks for the help as well.
    QString error;
    const std::optional<Arguments> parsed =
        IsHelp(command) ? Arguments{} : ParseArguments(command, args, error);
    if (!parsed) {
        return Usage(error);
    }
    if (IsHelp(command) || parsed->help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    AppSettings settings;
    // Settings load before dispatch for every command, image included, so a bad --settings file is
    // reported even ahead of an unknown command.
    if (!LoadSettings(parsed->settings, settings, error)) {
        return Fail(error);
    }
    if (command == "dump") {
        return Dump(*parsed, settings);
    }
    if (command == "build") {
        return Build(*parsed, settings);
    }
    if (command == "simulate") {
        return Simulate(*parsed, settings);
    }
    if (command == "expand") {
        return Expand(*parsed, settings);
    }
    if (command == "image") {
        return Image(*parsed);
    }
    if (command == "ics") {
        return Ics(*parsed, settings);
    }
    if (command == "wallpaper") {
        return Wallpaper(*parsed, settings);
    }
    if (command == "when") {
        return When(*parsed, settings);
    }
    return Usage("unknown command " + command);
}
