/*
 * Reads and writes a document's sync state as one compact JSON object, in one file per document
 * inside a folder beside the other per-document stores. Load accepts only the current format with
 * items and queue within SyncState's bounds. On any damage it resets the state to empty, so a
 * caller never sees a half-read state. Save writes only the members that hold something, and Load
 * reads a missing string member back as empty.
 */
#include "sync/syncstatestore.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "app/folderfilewrite.h"
#include "app/lastseenstore.h"

namespace {

// Written into every file, and Load treats any other value, or a missing one (read as 0), as
// damage.
constexpr int kFormat = 1;

void SetError(QString* error, const QString& message) {
    if (error != nullptr) {
        *error = message;
    }
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// A string member no longer than SyncState allows; false when it is not one.
bool Text(const QJsonObject& json, const char* key, std::string& out) {
    const QJsonValue value = json[QLatin1String(key)];
    // An absent member reads as empty and is accepted; a present member of any other JSON type is
    // refused.
    if (value.isUndefined()) {
        out.clear();
        return true;
    }
    if (!value.isString()) {
        return false;
    }
    out = value.toString().toStdString();
    // The limit is checked in UTF-8 bytes after conversion, and out keeps the text even when false
    // is returned.
    return out.size() <= SyncState::kMaxItemText;
}

}  // namespace

SyncStateStore::SyncStateStore() : SyncStateStore(DefaultFolder()) {}

SyncStateStore::SyncStateStore(QString folder) : m_folder(std::move(folder)) {}

// For a last-seen folder X/lastseen this gives X/ followed by kFolder.
QString SyncStateStore::DefaultFolder() {
    // Beside the other per-document folders.
    return QFileInfo(LastSeenStore::DefaultFolder()).absolutePath() + QLatin1Char('/') +
           QString::fromLatin1(kFolder);
}

// The name is LastSeenStore's key of the absolute path, so a relative path and an absolute path to
// one document find the same state.
QString SyncStateStore::FileOf(const QString& path) const {
    return m_folder + QLatin1Char('/') + LastSeenStore::KeyOf(QFileInfo(path).absoluteFilePath());
}

// With no file yet, Load returns true with an empty state, and a first sync starts from nothing.
bool SyncStateStore::Load(const QString& path, SyncState& state, QString* error) const {
    state = SyncState();
    SetError(error, {});
    QFile file(FileOf(path));
    if (!file.exists()) {
        return true;
    }
    // The size is checked before reading, so an oversized file is never loaded into memory.
    if (file.size() > kMaxFileBytes) {
        SetError(error, file.fileName() + QStringLiteral(": too large; not read"));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        SetError(error, file.fileName() + QStringLiteral(": ") + file.errorString());
        return false;
    }
    // A parse failure yields an empty object, so the arrays read as empty; only the parse error
    // check below rejects such a file.
    QJsonParseError parse{};
    const QJsonObject root = QJsonDocument::fromJson(file.readAll(), &parse).object();
    const QJsonArray items = root["items"].toArray();
    const QJsonArray queue = root["queue"].toArray();
    // Clears the state again, so items that were already read are dropped as well.
    const auto damaged = [&] {
        SetError(error, file.fileName() + QStringLiteral(": not a document's sync state"));
        state = SyncState();
        return false;
    };
    if (parse.error != QJsonParseError::NoError || root["format"].toInt() != kFormat ||
        static_cast<size_t>(items.size()) > SyncState::kMaxItems ||
        static_cast<size_t>(queue.size()) > SyncState::kMaxItems) {
        return damaged();
    }
    state.account = root["account"].toString();
    state.calendarUrl = root["calendar"].toString();
    state.syncToken = root["token"].toString();
    state.ctag = root["ctag"].toString();
    // A value that is not an object reads as an empty one and is refused because it has no uid.
    for (const QJsonValue& value : items) {
        const QJsonObject json = value.toObject();
        SyncItem item;
        const QString kind = json["kind"].toString();
        // A missing or non-numeric index reads as -1 and is refused. The upper bound keeps it
        // within 32 bits, and the cast truncates fractions, so 3.7 becomes 3.
        const double index = json["index"].toDouble(-1);
        if (!Text(json, "uid", item.uid) || item.uid.empty() || !Text(json, "local", item.local) ||
            !Text(json, "href", item.href) || !Text(json, "etag", item.etag) ||
            !Text(json, "base", item.base) || index < 0 || index > 4294967295.0 ||
            (kind != QLatin1String("reminder") && kind != QLatin1String("note"))) {
            return damaged();
        }
        item.kind =
            kind == QLatin1String("note") ? SyncItem::Kind::DayNote : SyncItem::Kind::Reminder;
        item.index = static_cast<size_t>(index);
        // Reads as false when absent or not a boolean.
        item.foreign = json["foreign"].toBool();
        if (!Text(json, "snoozedFrom", item.snoozedFrom) ||
            !Text(json, "snoozedUntil", item.snoozedUntil) || !Text(json, "partOf", item.partOf)) {
            return damaged();
        }
        state.items.push_back(std::move(item));
    }
    for (const QJsonValue& value : queue) {
        const QJsonObject json = value.toObject();
        SyncQueueEntry entry;
        const QString op = json["op"].toString();
        // A missing text is accepted, because Save leaves out an empty one.
        if (!Text(json, "uid", entry.uid) || entry.uid.empty() || !Text(json, "text", entry.text) ||
            (op != QLatin1String("put") && op != QLatin1String("delete"))) {
            return damaged();
        }
        entry.op =
            op == QLatin1String("put") ? SyncQueueEntry::Op::Put : SyncQueueEntry::Op::Delete;
        state.queue.push_back(std::move(entry));
    }
    return true;
}

bool SyncStateStore::Save(const QString& path, const SyncState& state, QString* error) const {
    SetError(error, {});
    QJsonArray items;
    for (const SyncItem& item : state.items) {
        QJsonObject json{{"uid", Q(item.uid)},
                         {"kind", item.kind == SyncItem::Kind::DayNote ? "note" : "reminder"},
                         {"index", static_cast<qint64>(item.index)},
                         {"local", Q(item.local)}};
        // These three are kept only for an item that has an href, so an unsent item's etag and
        // base come back empty.
        if (!item.href.empty()) {
            json["href"] = Q(item.href);
            json["etag"] = Q(item.etag);
            json["base"] = Q(item.base);
        }
        if (item.foreign) {
            json["foreign"] = true;
        }
        // The pair is written only while snoozedUntil is set, so a snoozedFrom on its own is not
        // kept.
        if (!item.snoozedUntil.empty()) {
            json["snoozedFrom"] = Q(item.snoozedFrom);
            json["snoozedUntil"] = Q(item.snoozedUntil);
        }
        if (!item.partOf.empty()) {
            json["partOf"] = Q(item.partOf);
        }
        items.append(json);
    }
    QJsonArray queue;
    for (const SyncQueueEntry& entry : state.queue) {
        QJsonObject json{{"uid", Q(entry.uid)},
                         {"op", entry.op == SyncQueueEntry::Op::Put ? "put" : "delete"}};
        if (!entry.text.empty()) {
            json["text"] = Q(entry.text);
        }
        queue.append(json);
    }
    const QByteArray bytes = QJsonDocument(QJsonObject{{"format", kFormat},
                                                       {"account", state.account},
                                                       {"calendar", state.calendarUrl},
                                                       {"token", state.syncToken},
                                                       {"ctag", state.ctag},
                                                       {"items", items},
                                                       {"queue", queue}})
                                 .toJson(QJsonDocument::Compact);
    return WriteFileInFolder(m_folder, FileOf(path), bytes, error);
}
