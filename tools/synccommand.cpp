/*
 * Runs the sync command: it parses the arguments, loads the tool settings, the code page and the
 * password, then loads the document (or starts it empty) and its saved sync state, keyed by the
 * document's absolute path. A SyncEngine then runs on that session inside the event loop. Its
 * changed signal prints one line per change, and its finished signal prints totals or the failure
 * and ends the loop. The engine writes back through the session's callbacks, which reuse the same
 * path, code page and key. Usage errors exit with 2, failures with 1 and success with 0.
 */
#include "synccommand.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>

#include <cstdio>
#include <memory>

#include "app/appsettings.h"
#include "model/alarmdoc.h"
#include "model/documentfile.h"
#include "model/manualclock.h"
#include "model/systemclock.h"
#include "sync/syncengine.h"
#include "sync/syncstatestore.h"
#include "toolsettings.h"

namespace {

struct SyncArguments {
    QString document, url, user, passwordFile, calendar, at, stateFolder, settings;
    int timeoutSeconds = 30;
};

int Fail(const QString& message) {
    std::fprintf(stderr, "zorvane-tool: %s\n", message.toLocal8Bit().constData());
    return 1;
}

// Returns 2, unlike Fail's 1, so a bad command line and a failed run give different exit codes.
int Usage(const QString& message) {
    std::fprintf(stderr, "zorvane-tool: %s; see --help\n", message.toLocal8Bit().constData());
    return 2;
}

// Options may come in any order, and a repeated option keeps its last value. A lone "-" is not
// treated as an option, so it counts as the document.
bool Parse(const QStringList& args, SyncArguments& out, QString& error) {
    const std::pair<const char*, QString*> options[] = {
        {"--url", &out.url},
        {"--user", &out.user},
        {"--password-file", &out.passwordFile},
        {"--calendar", &out.calendar},
        {"--at", &out.at},
        {"--state-folder", &out.stateFolder},
        {"--settings", &out.settings},
    };
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        bool taken = false;
        for (const auto& [name, value] : options) {
            if (a == QLatin1String(name)) {
                // A value-taking option given as the last argument, such as a trailing `--url`,
                // has nothing to consume.
                if (i + 1 >= args.size()) {
                    error = a + " needs a value";
                    return false;
                }
                *value = args[++i];
                taken = true;
            }
        }
        if (taken) {
            continue;
        }
        if (a == QLatin1String("--timeout")) {
            bool number = false;
            // With no value after --timeout, `number` stays false, so the check below reports it
            // instead of reading past the end.
            out.timeoutSeconds = i + 1 < args.size() ? args[++i].toInt(&number) : 0;
            if (!number || out.timeoutSeconds < 1 || out.timeoutSeconds > 3600) {
                error = "--timeout takes whole seconds from 1 to 3600";
                return false;
            }
        } else if (a.startsWith('-') && a.size() > 1) {
            error = "unknown option " + a;
            return false;
        } else {
            positional << a;
        }
    }
    // Exactly one positional is required: no document, or two of them, fails here.
    if (positional.size() != 1 || out.url.isEmpty() || out.user.isEmpty() ||
        out.passwordFile.isEmpty()) {
        error = "sync takes one document, --url, --user and --password-file";
        return false;
    }
    out.document = positional.first();
    return true;
}

// The first line of the file, without its line end.
bool ReadPassword(const QString& path, QString& password, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = path + ": " + file.errorString();
        return false;
    }
    // Only the first line is read, capped at 4096 bytes. The loop strips a CRLF ending one
    // character at a time.
    QByteArray line = file.readLine(4096);
    while (line.endsWith('\n') || line.endsWith('\r')) {
        line.chop(1);
    }
    password = QString::fromUtf8(line);
    if (password.isEmpty()) {
        error = path + ": the password file is empty";
        return false;
    }
    return true;
}

}  // namespace

int RunSyncCommand(const QStringList& args) {
    SyncArguments a;
    QString error;
    if (!Parse(args, a, error)) {
        return Usage(error);
    }
    AppSettings settings;
    if (!toolsettings::Load(a.settings, settings, error)) {
        return Fail(error);
    }
    const CodePage* page = toolsettings::DocumentCodePage(settings, error);
    if (page == nullptr) {
        return Fail(error);
    }
    QString password;
    if (!ReadPassword(a.passwordFile, password, error)) {
        return Fail(error);
    }
    // --at swaps the system clock for a fixed one. `fixed` owns that clock until the function
    // returns, and the document and the engine are both given it.
    std::unique_ptr<Clock> fixed;
    if (!a.at.isEmpty()) {
        const DateTime at = DateTime::FromIso(a.at.toStdString());
        if (!at.IsValid()) {
            return Fail(QStringLiteral("--at must be YYYY-MM-DDTHH:MM:SS, not \"%1\"").arg(a.at));
        }
        fixed = std::make_unique<ManualClock>(at);
    }
    const Clock& clock = fixed ? *fixed : static_cast<const Clock&>(SystemClock::Instance());

    // A document not there yet starts empty: a second machine's first sync.
    const std::string path = QFileInfo(a.document).absoluteFilePath().toStdString();
    CAlarmDoc doc(clock);
    doc.SetDefaultShowSeconds(settings.ShowTime);
    if (QFileInfo::exists(a.document)) {
        const DocumentFile::Result loaded = DocumentFile::Load(path, *page, doc);
        if (!loaded.ok) {
            return Fail(QString::fromStdString(loaded.message));
        }
    }
    // An empty --state-folder falls back to the store's default-constructed location.
    const SyncStateStore store =
        a.stateFolder.isEmpty() ? SyncStateStore() : SyncStateStore(a.stateFolder);
    const QString key = QString::fromStdString(path);
    SyncState state;
    if (!store.Load(key, state, &error)) {
        return Fail(error);
    }

    QNetworkAccessManager network;
    SyncEngine engine(network, clock);
    engine.SetTimeout(a.timeoutSeconds * 1000);
    QObject::connect(&engine, &SyncEngine::changed, [](const SyncChange& change) {
        std::printf("%s\n", change.Line().toUtf8().constData());
        std::fflush(stdout);
    });
    // Stays 1 unless the finished handler sees success. It is also what gets returned if the
    // engine is not running after Start.
    int exitCode = 1;
    QObject::connect(&engine, &SyncEngine::finished, [&exitCode](const SyncOutcome& outcome) {
        if (outcome.ok()) {
            std::printf("sent %d, received %d, conflicts %d\n", outcome.sent, outcome.received,
                        outcome.conflicts);
            exitCode = 0;
        } else {
            QString message = outcome.failure.message;
            // For example, a failure with 3 unsent changes prints the engine's message followed by
            // "; 3 changes wait to be sent".
            if (outcome.waiting > 0) {
                message += QStringLiteral("; %1 changes wait to be sent").arg(outcome.waiting);
            }
            Fail(message);
        }
        std::fflush(stdout);
        // Ends the exec call at the bottom of this function, which then returns this code.
        QCoreApplication::exit(exitCode);
    });
    SyncEngine::Session session;
    session.doc = &doc;
    session.state = &state;
    // Saves to the path the document was loaded from, with the same code page. The reason is
    // reported only when the caller passes a place for it.
    session.saveDocument = [&](QString* why) {
        const DocumentFile::Result saved = DocumentFile::Save(path, *page, doc);
        if (!saved.ok && why != nullptr) {
            *why = QString::fromStdString(saved.message);
        }
        return saved.ok;
    };
    session.saveState = [&](QString* why) { return store.Save(key, state, why); };
    engine.Start({a.url, a.user, password, a.calendar}, session);
    if (!engine.IsRunning()) {
        return exitCode;  // it failed before anything was asked
    }
    return QCoreApplication::exec();
}
