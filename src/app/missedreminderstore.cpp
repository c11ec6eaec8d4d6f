/*
 * Saves and loads, per document path, the reminders awaiting an answer as a JSON object holding a
 * format number and a reminders array. The file is named by LastSeenStore::KeyOf under m_folder.
 * Save converts each reminder with ReminderJson and MomentJson and hands the bytes to
 * WriteFileInFolder. Load parses with ReminderOf and MomentOf, keeping each entry that converts
 * and naming those that do not. Both sides cap the list at kMaxReminders by keeping its last
 * entries.
 */
#include "app/missedreminderstore.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QStringList>

#include <cmath>
#include <string>

#include "app/folderfilewrite.h"
#include "app/lastseenstore.h"
#include "app/momentjson.h"

namespace {

// Written into every file and required on load; a file with another value, or none (read as 0), is
// rejected whole.
constexpr int kFormat = 1;

QJsonObject ReminderJson(const MissedReminder& missed) {
    // On reading, ReminderOf takes back only whole indices from 0 to 4294967295.
    return QJsonObject{
        {"index", static_cast<qint64>(missed.index)},
        {"due", MomentJson(missed.due)},
        {"text", QString::fromStdString(missed.text)},
        {"time", MomentJson(missed.time)},
        {"daily", missed.daily},
        {"timer", missed.timer},
        {"kind", missed.kind == MissedReminder::Kind::NotAnswered ? "notAnswered" : "missed"}};
}

bool ReminderOf(const QJsonValue& value, MissedReminder& out) {
    const QJsonObject json = value.toObject();
    const QString kind = json["kind"].toString();
    const double index = json["index"].toDouble(-1);
    // MomentOf may already have written out.due when a later check fails, so `out` is meaningful
    // only when this returns true.
    if (!json["text"].isString() || !json["daily"].isBool() || !json["timer"].isBool() ||
        (kind != "missed" && kind != "notAnswered") || index < 0 || index > 4294967295.0 ||
        index != std::floor(index) || !MomentOf(json["due"], out.due) ||
        !MomentOf(json["time"], out.time)) {
        return false;
    }
    out.index = static_cast<size_t>(index);
    out.text = json["text"].toString().toStdString();
    out.daily = json["daily"].toBool();
    out.timer = json["timer"].toBool();
    out.kind =
        kind == "notAnswered" ? MissedReminder::Kind::NotAnswered : MissedReminder::Kind::Missed;
    return true;
}

// Lets every caller pass null when it does not want the message.
void SetError(QString* error, const QString& message) {
    if (error != nullptr) {
        *error = message;
    }
}

}  // namespace

MissedReminderStore::MissedReminderStore() : MissedReminderStore(DefaultFolder()) {}

MissedReminderStore::MissedReminderStore(QString folder) : m_folder(std::move(folder)) {}

QString MissedReminderStore::DefaultFolder() {
    const QSettings settings(QStringLiteral("Zorvane"), QStringLiteral("Zorvane"));
    return QFileInfo(settings.fileName()).absolutePath() + QLatin1Char('/') +
           QString::fromLatin1(kFolder);
}

QString MissedReminderStore::FileOf(const QString& path) const {
    return m_folder + QLatin1Char('/') + LastSeenStore::KeyOf(path);
}

std::vector<MissedReminder> MissedReminderStore::Load(const QString& path, QString* error) const {
    std::vector<MissedReminder> loaded;
    // Cleared first, so an error from an earlier call never survives a clean load.
    SetError(error, {});
    if (path.isEmpty()) {
        return loaded;
    }
    QFile file(FileOf(path));
    if (!file.exists()) {
        return loaded;
    }
    // Checked before opening, so an oversized file is never read.
    if (file.size() > kMaxFileBytes) {
        SetError(error, file.fileName() + QStringLiteral(": larger than a list of missed "
                                                         "reminders can be; not read"));
        return loaded;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        SetError(error, file.fileName() + QStringLiteral(": ") + file.errorString());
        return loaded;
    }
    QJsonParseError parse{};
    // Reading at most kMaxFileBytes + 1 bytes bounds the read even if the file grew after the size
    // check.
    const QJsonDocument json = QJsonDocument::fromJson(file.read(kMaxFileBytes + 1), &parse);
    const QJsonObject root = json.object();
    // A document that is not an object gives an empty root, which fails the reminders check.
    if (parse.error != QJsonParseError::NoError || !root["reminders"].isArray() ||
        root["format"].toInt() != kFormat) {
        SetError(
            error,
            file.fileName() + QStringLiteral(": not a list of missed reminders") +
                (parse.error != QJsonParseError::NoError
                     ? QStringLiteral(" (%1 at byte %2)").arg(parse.errorString()).arg(parse.offset)
                     : QString()));
        return loaded;
    }
    const QJsonArray reminders = root["reminders"].toArray();
    QStringList damaged;
    // Entries are numbered from 1 in the message.
    for (qsizetype i = 0; i < reminders.size(); ++i) {
        MissedReminder missed;
        if (ReminderOf(reminders[i], missed)) {
            loaded.push_back(std::move(missed));
        } else if (damaged.size() <= 10) {
            // A damaged entry costs only itself.
            damaged << (damaged.size() < 10 ? QString::number(i + 1) : QStringLiteral("..."));
        }
    }
    if (!damaged.isEmpty()) {
        SetError(error, file.fileName() +
                            (damaged.size() == 1
                                 ? QStringLiteral(": entry %1 is not a missed reminder; left out")
                                 : QStringLiteral(": entries %1 are not missed reminders; left "
                                                  "out"))
                                .arg(damaged.join(QStringLiteral(", "))));
    }
    // Trimming happens after parsing and keeps the last kMaxReminders good entries; from 1005 good
    // entries the first 5 go.
    if (loaded.size() > kMaxReminders) {
        loaded.erase(loaded.begin(), loaded.end() - static_cast<std::ptrdiff_t>(kMaxReminders));
    }
    return loaded;
}

bool MissedReminderStore::Save(const QString& path, const std::vector<MissedReminder>& waiting,
                               QString* error) const {
    SetError(error, {});
    if (path.isEmpty()) {
        // An unnamed document has nowhere to keep a list, and that counts as success.
        return true;
    }
    const QString file = FileOf(path);
    if (waiting.empty()) {
        // An empty list leaves no file, so a later Load of the same path returns nothing and
        // reports no error.
        if (QFile::exists(file) && !QFile::remove(file)) {
            SetError(error, file + QStringLiteral(": could not be removed"));
            return false;
        }
        return true;
    }
    QJsonArray reminders;
    // `from` skips the oldest entries; with 1200 waiting, entries 200 to 1199 are written.
    const size_t from = waiting.size() > kMaxReminders ? waiting.size() - kMaxReminders : 0;
    for (size_t i = from; i < waiting.size(); ++i) {
        reminders.append(ReminderJson(waiting[i]));
    }
    const QByteArray bytes =
        QJsonDocument(QJsonObject{{"format", kFormat}, {"reminders", reminders}}).toJson();
    return WriteFileInFolder(m_folder, file, bytes, error);
}
