#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>

// The interface texts of the program in the current interface language:
// numbered string-table entries, menus (nested items with command ids) and
// the texts of dialogs. English is always kept as well, so that an entry a
// translation lacks still shows something sensible.
class StringTable : public QObject {
    Q_OBJECT

public:
    // Interface language codes, as stored in the Language setting.
    enum : int { kRussian = 0, kEnglish = 1, kUkrainian = 2 };

    static StringTable& Instance();

    // Loads the texts of `language`; an unknown code selects English. Returns
    // false when the requested language could not be used. Emits
    // languageChanged() when the language actually changes.
    bool SetLanguage(int language);
    int Language() const { return m_language; }

    // Entry `id` in the current language, else in English, else empty.
    QString Get(int id) const;
    // Entry `id` split at ";", up to the first empty item.
    QStringList GetList(int id) const;
    // Text `key` of dialog `dialog`, with the same fallback as Get().
    QString Dialog(const QString& dialog, const QString& key) const;
    // Menu `id` as an array of items: {"separator": true}, {"id", "text"} or a
    // popup {"text", "items"}. The English menu when the language lacks it.
    QJsonArray Menu(int id) const;

    // The whole compiled-in table of a language (empty for an unknown code).
    static QJsonObject Resource(int language);

signals:
    void languageChanged();

private:
    StringTable();

    int m_language = kEnglish;
    QJsonObject m_current;
    QJsonObject m_english;
};
