/*
 * Reads and writes the per-document JSON file of record extras. Save walks the document's
 * reminders and day notes and writes an entry only for those carrying a ring moment or a set
 * repeat end; when none do, it removes the file. Restore reads the file back and checks every
 * field of each entry. It then uses Find with a ReminderKey or NoteKey to match the entry to a
 * record, by saved index first and by content otherwise. A claimed vector, reset between the
 * reminder and note passes, keeps two entries from landing on one record, and damaged entries are
 * counted and skipped instead of failing the file.
 */
#include "app/recordextrasstore.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

#include <cmath>
#include <string>
#include <vector>

#include "app/folderfilewrite.h"
#include "app/lastseenstore.h"
#include "app/momentjson.h"
#include "model/alarmdoc.h"

namespace {

// Save writes this as "format", and Restore rejects a file with any other value; a missing
// "format" reads as 0 through toInt and is rejected too.
constexpr int kFormat = 1;

// Lets every caller pass a null error pointer; each error report in this file goes through here.
void SetError(QString* error, const QString& message) {
    if (error != nullptr) {
        *error = message;
    }
}

QJsonObject EndJson(const RepeatEnd& end) {
    return QJsonObject{{"count", end.count}, {"last", MomentJson(end.last)}};
}

// Accepts only a whole count from 0 to 2147483647, the largest int32_t, plus a readable "last"
// moment. A missing or non-number count reads as -1 and fails, as do 2.5 and 3e9.
bool EndOf(const QJsonValue& value, RepeatEnd& out) {
    const QJsonObject json = value.toObject();
    const double count = json["count"].toDouble(-1);
    if (count < 0 || count > 2147483647.0 || count != std::floor(count) ||
        !MomentOf(json["last"], out.last)) {
        return false;
    }
    out.count = static_cast<int32_t>(count);
    return true;
}

// JSON numbers arrive as doubles, so the index must be whole and within 0 to 4294967295; a missing
// one reads as -1 and fails.
bool IndexOf(const QJsonObject& json, size_t& out) {
    const double index = json["index"].toDouble(-1);
    if (index < 0 || index > 4294967295.0 || index != std::floor(index)) {
        return false;
    }
    out = static_cast<size_t>(index);
    return true;
}

// What names a record: the fields the user sees and sets.
struct ReminderKey {
    std::string text;
    DateTime time;
    bool daily = false;
    bool timer = false;

    static ReminderKey Of(const CAlarmLine& a) {
        return {a.m_strText, a.m_dtTime, a.m_bDaily != 0, a.m_bTimer != 0};
    }
    // Every field must agree, so an entry whose record had its text, time or kind edited in
    // between finds no record and is dropped, never moved onto another.
    bool Names(const CAlarmLine& a) const {
        return a.m_strText == text && a.m_dtTime.SameAs(time) && (a.m_bDaily != 0) == daily &&
               (a.m_bTimer != 0) == timer;
    }
};

// The day-note counterpart of ReminderKey: text, date and repeat value must all match.
struct NoteKey {
    std::string text;
    DateTime date;
    int32_t repeat = 0;

    static NoteKey Of(const CDayInfo& d) { return {d.m_strText, d.m_dtDate, d.m_nRepeat}; }
    bool Names(const CDayInfo& d) const {
        return d.m_strText == text && d.m_dtDate.SameAs(date) && d.m_nRepeat == repeat;
    }
};

// The record an entry names: the one at its index when that is it, else the
// first one not yet claimed that is; `count` is how many records there are.
template <typename Names>
bool Find(size_t index, size_t count, std::vector<bool>& claimed, Names names, size_t& found) {
    // Fast path for an unchanged list. Otherwise a scan from the start takes the first unclaimed
    // match. Example: records A,B,A with entries for A saved at 0 and 2; after B is deleted the
    // list is A,A, so the first entry takes 0, while index 2 is now out of range and the second
    // entry scans to 1.
    if (index < count && !claimed[index] && names(index)) {
        found = index;
    } else {
        found = count;
        for (size_t i = 0; i < count; ++i) {
            if (!claimed[i] && names(i)) {
                found = i;
                break;
            }
        }
    }
    // `count` serves as the not-found marker, since no valid index reaches it.
    if (found == count) {
        return false;
    }
    // Claiming keeps a later entry with the same content off this record.
    claimed[found] = true;
    return true;
}

}  // namespace

RecordExtrasStore::RecordExtrasStore() : RecordExtrasStore(DefaultFolder()) {}

RecordExtrasStore::RecordExtrasStore(QString folder) : m_folder(std::move(folder)) {}

// The folder is placed in the directory of the settings file QSettings uses, so it follows that
// file's location on each platform.
QString RecordExtrasStore::DefaultFolder() {
    const QSettings settings(QStringLiteral("Zorvane"), QStringLiteral("Zorvane"));
    return QFileInfo(settings.fileName()).absolutePath() + QLatin1Char('/') +
           QString::fromLatin1(kFolder);
}

// The file is named by LastSeenStore::KeyOf of the document path, inside this store's folder.
QString RecordExtrasStore::FileOf(const QString& path) const {
    return m_folder + QLatin1Char('/') + LastSeenStore::KeyOf(path);
}

size_t RecordExtrasStore::Restore(const QString& path, CAlarmDoc& doc, QString* error) const {
    // Cleared first, so any error the caller sees comes from this call; an unnamed document or a
    // missing file is not an error and restores 0.
    SetError(error, {});
    if (path.isEmpty()) {
        return 0;
    }
    QFile file(FileOf(path));
    if (!file.exists()) {
        return 0;
    }
    // Checked before opening so an oversized file is never loaded; the read below is capped as
    // well.
    if (file.size() > kMaxFileBytes) {
        SetError(error, file.fileName() + QStringLiteral(": too large; not read"));
        return 0;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        SetError(error, file.fileName() + QStringLiteral(": ") + file.errorString());
        return 0;
    }
    QJsonParseError parse{};
    const QJsonDocument json = QJsonDocument::fromJson(file.read(kMaxFileBytes + 1), &parse);
    const QJsonObject root = json.object();
    // A parse error, another format or a missing array rejects the whole file, and nothing is
    // restored.
    if (parse.error != QJsonParseError::NoError || root["format"].toInt() != kFormat ||
        !root["reminders"].isArray() || !root["notes"].isArray()) {
        SetError(error, file.fileName() + QStringLiteral(": not what a document's records keep"));
        return 0;
    }

    size_t restored = 0;
    size_t damaged = 0;
    // One claim flag per reminder, so each record receives at most one entry.
    std::vector<bool> claimed(doc.GetAlarmCount(), false);
    for (const QJsonValue& value : root["reminders"].toArray()) {
        const QJsonObject entry = value.toObject();
        ReminderKey key;
        size_t index = 0;
        // Save omits "rang" for a moment that is not valid, so an absent one comes back as
        // invalid.
        DateTime rang = DateTime::MakeInvalid();
        // Left default when "end" is absent, which Save omits for an end that is not set.
        RepeatEnd end;
        const QJsonValue rangValue = entry["rang"];
        // Every field is checked before any is used. "rang" and "end" are optional but must be
        // well formed when present, and one bad field drops the whole entry.
        if (!IndexOf(entry, index) || !entry["text"].isString() || !entry["daily"].isBool() ||
            !entry["timer"].isBool() || !MomentOf(entry["time"], key.time) ||
            (!rangValue.isUndefined() && !rangValue.isDouble()) ||
            (entry.contains("end") && !EndOf(entry["end"], end))) {
            ++damaged;
            continue;
        }
        key.text = entry["text"].toString().toStdString();
        key.daily = entry["daily"].toBool();
        key.timer = entry["timer"].toBool();
        if (rangValue.isDouble()) {
            // Saved as seconds since the epoch in a double and cast back to time_t, which drops
            // any fraction.
            rang = DateTime::FromTimeT(static_cast<std::time_t>(rangValue.toDouble()));
        }
        size_t found = 0;
        if (Find(
                index, doc.GetAlarmCount(), claimed,
                [&](size_t i) { return key.Names(*doc.AlarmAt(i)); }, found)) {
            CAlarmLine& a = *doc.AlarmAt(found);
            a.SetRang(rang);
            a.SetRepeatEnd(end);
            ++restored;
        }
    }
    // Reused for the notes, reset to one flag per day note.
    claimed.assign(doc.GetDayCount(), false);
    for (const QJsonValue& value : root["notes"].toArray()) {
        const QJsonObject entry = value.toObject();
        NoteKey key;
        size_t index = 0;
        RepeatEnd end;
        // Unlike a reminder entry, a note entry must have "end", since Save writes notes only for
        // a set repeat end.
        if (!IndexOf(entry, index) || !entry["text"].isString() || !entry["repeat"].isDouble() ||
            !MomentOf(entry["date"], key.date) || !EndOf(entry["end"], end)) {
            ++damaged;
            continue;
        }
        key.text = entry["text"].toString().toStdString();
        key.repeat = entry["repeat"].toInt();
        size_t found = 0;
        if (Find(
                index, doc.GetDayCount(), claimed,
                [&](size_t i) { return key.Names(*doc.DayAt(i)); }, found)) {
            doc.GetDay(found)->m_RepeatEnd = end;
            ++restored;
        }
    }
    // Damaged entries do not undo the good ones. The count goes to `error`, and the return value
    // still gives the records restored.
    if (damaged > 0) {
        // A damaged entry costs only itself.
        SetError(error, file.fileName() +
                            QStringLiteral(": %1 damaged entries were left out").arg(damaged));
    }
    return restored;
}

bool RecordExtrasStore::Save(const QString& path, const CAlarmDoc& doc, QString* error) const {
    // An unnamed document has no file and counts as saved.
    SetError(error, {});
    if (path.isEmpty()) {
        return true;
    }
    QJsonArray reminders;
    for (size_t i = 0; i < doc.GetAlarmCount(); ++i) {
        const CAlarmLine& a = *doc.AlarmAt(i);
        const DateTime rang = a.GetRang();
        const RepeatEnd end = a.GetRepeatEnd();
        // Records with neither extra are left out, so a document without extras produces two empty
        // arrays.
        if (!rang.IsValid() && !end.IsSet()) {
            continue;
        }
        // The index plus the fields ReminderKey compares let Restore find this record again.
        QJsonObject entry{{"index", static_cast<qint64>(i)},
                          {"text", QString::fromStdString(a.m_strText)},
                          {"time", MomentJson(a.m_dtTime)},
                          {"daily", a.m_bDaily != 0},
                          {"timer", a.m_bTimer != 0}};
        if (rang.IsValid()) {
            // JSON numbers are doubles, so whole seconds are exact up to 2^53.
            entry["rang"] = static_cast<double>(rang.ToTimeT());
        }
        if (end.IsSet()) {
            entry["end"] = EndJson(end);
        }
        reminders.append(entry);
    }
    QJsonArray notes;
    for (size_t i = 0; i < doc.GetDayCount(); ++i) {
        const CDayInfo& d = *doc.DayAt(i);
        if (!d.m_RepeatEnd.IsSet()) {
            continue;
        }
        notes.append(QJsonObject{{"index", static_cast<qint64>(i)},
                                 {"text", QString::fromStdString(d.m_strText)},
                                 {"date", MomentJson(d.m_dtDate)},
                                 {"repeat", d.m_nRepeat},
                                 {"end", EndJson(d.m_RepeatEnd)}});
    }

    const QString file = FileOf(path);
    // Nothing to keep means no file: an old one is removed so Restore cannot put back extras the
    // records no longer carry.
    if (reminders.isEmpty() && notes.isEmpty()) {
        if (QFile::exists(file) && !QFile::remove(file)) {
            SetError(error, file + QStringLiteral(": could not be removed"));
            return false;
        }
        return true;
    }
    const QByteArray bytes =
        QJsonDocument(QJsonObject{{"format", kFormat}, {"reminders", reminders}, {"notes", notes}})
            .toJson();
    return WriteFileInFolder(m_folder, file, bytes, error);
}
