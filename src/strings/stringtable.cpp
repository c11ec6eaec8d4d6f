/*
 * Loads per-language JSON tables compiled into the resources and answers lookups from the current
 * table, falling back to the English table read at construction. SetLanguage swaps the current
 * table and signals a change. Get, GetList, Dialog and Menu each read one section ("strings",
 * "dialogs", "menus") of the current table and, when the entry is missing there, the same place in
 * English.
 */
#include "strings/stringtable.h"

#include <QFile>
#include <QJsonDocument>

#include <utility>

namespace {

// Maps a language code to its resource path. Any other code gives an empty path, which Resource()
// turns into an empty table.
QString ResourcePath(int language) {
    switch (language) {
        case StringTable::kRussian:
            return QStringLiteral(":/strings/ru.json");
        case StringTable::kEnglish:
            return QStringLiteral(":/strings/en.json");
        case StringTable::kUkrainian:
            return QStringLiteral(":/strings/uk.json");
        default:
            return {};
    }
}

// Looks `key` up in `section` of `table`, falling back to the same place in
// `fallback`; an absent value is an undefined QJsonValue.
QJsonValue Lookup(const QJsonObject& table, const QJsonObject& fallback, const QString& section,
                  const QString& key) {
    const QJsonValue value = table.value(section).toObject().value(key);
    if (!value.isUndefined())
        return value;
    return fallback.value(section).toObject().value(key);
}

}  // namespace

StringTable& StringTable::Instance() {
    static StringTable instance;
    return instance;
}

StringTable::StringTable() : m_english(Resource(kEnglish)) {
    m_current = m_english;
}

QJsonObject StringTable::Resource(int language) {
    const QString path = ResourcePath(language);
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A file that does not parse, or whose top level is not an object, yields an empty object, so
    // SetLanguage treats it like a missing file.
    return QJsonDocument::fromJson(file.readAll()).object();
}

bool StringTable::SetLanguage(int language) {
    // English is held already, as every table's fallback: shared, not read again.
    QJsonObject table = language == kEnglish ? m_english : Resource(language);
    // An empty table switches to English. That covers an unknown code, an unreadable file and bad
    // JSON alike, and the return value still reports that the request was not met.
    const bool usable = !table.isEmpty();
    if (!usable) {
        language = kEnglish;
        table = m_english;
    }
    // Compared after the fallback: if English is current and Russian is asked for but fails,
    // nothing is emitted, since the language stays English.
    const bool changed = language != m_language;
    m_language = language;
    m_current = std::move(table);
    if (changed)
        emit languageChanged();
    return usable;
}

QString StringTable::Get(int id) const {
    return Lookup(m_current, m_english, QStringLiteral("strings"), QString::number(id)).toString();
}

QStringList StringTable::GetList(int id) const {
    QStringList items;
    // Items after the first empty one are dropped, so "a;b;;c" gives a and b. An empty entry
    // splits into one empty item and so gives no items.
    for (const QString& item : Get(id).split(u';')) {
        if (item.isEmpty())
            break;
        items.append(item);
    }
    return items;
}

QString StringTable::Dialog(const QString& dialog, const QString& key) const {
    const QJsonValue value = m_current.value(QStringLiteral("dialogs")).toObject().value(dialog);
    const QJsonValue text = value.toObject().value(key);
    // Unlike Get, this falls back whenever the current value is not a string (absent, or another
    // JSON type), not only when it is absent.
    if (text.isString())
        return text.toString();
    return m_english.value(QStringLiteral("dialogs"))
        .toObject()
        .value(dialog)
        .toObject()
        .value(key)
        .toString();
}

QJsonArray StringTable::Menu(int id) const {
    return Lookup(m_current, m_english, QStringLiteral("menus"), QString::number(id)).toArray();
}
