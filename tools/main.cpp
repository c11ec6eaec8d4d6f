// zorvane-tool: the command-line companion over the program's own logic.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSettings>
#include <QStringList>

#include <cstdio>
#include <optional>

#include "app/appsettings.h"
#include "documentjson.h"
#include "model/alarmdoc.h"
#include "model/codepage.h"
#include "model/documentfile.h"
#include "model/systemclock.h"

namespace {

const char kUsage[] =
    "Usage: zorvane-tool COMMAND [ARGUMENTS]\n"
    "\n"
    "Commands:\n"
    "  dump FILE.alr [--settings FILE.conf]\n"
    "      Print the document as JSON.\n"
    "  build FILE.json -o FILE.alr [--settings FILE.conf]\n"
    "      Write the document described by the JSON (missing keys take the\n"
    "      defaults of a new record). build after dump gives the same bytes.\n"
    "  --help\n"
    "      Show this text.\n"
    "\n"
    "Settings come from --settings (an INI file with the program's sections and\n"
    "keys) over the defaults; the user's own settings are never read or written.\n"
    "Document strings use the code page AppSettings/DocumentCodePage (1251).\n";

int Fail(const QString& message) {
    std::fprintf(stderr, "zorvane-tool: %s\n", message.toLocal8Bit().constData());
    return 1;
}

int Usage(const QString& message) {
    std::fprintf(stderr, "zorvane-tool: %s\n\n%s", message.toLocal8Bit().constData(), kUsage);
    return 2;
}

// The arguments of a command: positionals, and the values of options that take one.
struct Arguments {
    QStringList positional;
    QString output;
    QString settings;
};

std::optional<Arguments> ParseArguments(const QStringList& args, QString& error) {
    Arguments parsed;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == "-o" || a == "--settings") {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return std::nullopt;
            }
            (a == "-o" ? parsed.output : parsed.settings) = args[++i];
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
    if (path.isEmpty()) {
        return true;
    }
    if (!QFileInfo(path).isFile()) {
        error = path + ": no such settings file";
        return false;
    }
    QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        error = path + ": not a readable settings file";
        return false;
    }
    settings.LoadSettings(file, ScreenInfo{});
    return true;
}

const CodePage* DocumentCodePage(const AppSettings& settings, QString& error) {
    std::string why;
    const CodePage* page = CodePage::Get(settings.DocumentCodePage, &why);
    if (page == nullptr) {
        error = QString::fromStdString(why);
    }
    return page;
}

int Dump(const Arguments& args, const AppSettings& settings) {
    if (args.positional.size() != 1) {
        return Usage("dump takes one document");
    }
    QString error;
    const CodePage* page = DocumentCodePage(settings, error);
    if (!page) {
        return Fail(error);
    }
    CAlarmDoc doc(SystemClock::Instance());
    doc.SetDefaultShowSeconds(settings.ShowTime);
    const auto r = DocumentFile::Load(args.positional[0].toStdString(), *page, doc);
    if (!r.ok) {
        return Fail(QString::fromStdString(r.message));
    }
    const QByteArray json =
        QJsonDocument(documentjson::ToJson(doc)).toJson(QJsonDocument::Indented);
    std::fwrite(json.constData(), 1, static_cast<size_t>(json.size()), stdout);
    return std::fflush(stdout) == 0 ? 0 : Fail("cannot write the output");
}

int Build(const Arguments& args, const AppSettings& settings) {
    if (args.positional.size() != 1 || args.output.isEmpty()) {
        return Usage("build takes one JSON file and -o FILE.alr");
    }
    QString error;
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
    const auto r = DocumentFile::Save(args.output.toStdString(), *page, doc);
    return r.ok ? 0 : Fail(QString::fromStdString(r.message));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        return Usage("no command given");
    }
    const QString command = args.takeFirst();
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    QString error;
    const std::optional<Arguments> parsed = ParseArguments(args, error);
    if (!parsed) {
        return Usage(error);
    }
    AppSettings settings;
    if (!LoadSettings(parsed->settings, settings, error)) {
        return Fail(error);
    }
    if (command == "dump") {
        return Dump(*parsed, settings);
    }
    if (command == "build") {
        return Build(*parsed, settings);
    }
    return Usage("unknown command " + command);
}
