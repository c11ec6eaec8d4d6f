/*
 * Tests the compiled per-language string resources and the StringTable singleton that serves them.
 * The first group reads raw tables from StringTable::Resource, JSON objects with strings, menus
 * and dialogs sections. It checks that each translation mirrors English: the same ids,
 * placeholders, list lengths and menu shapes, with well-formed accelerators. The second group goes
 * through the singleton's Get, GetList, Menu and Dialog lookups, and through SetLanguage with its
 * languageChanged signal. The selected language is process-wide state, so tests that change it use
 * the fixture, which sets English before and after each one.
 */
#include "strings/stringtable.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A translation's code, with a name used only in trace messages.
struct LanguageCase {
    int code;
    const char* name;
};

// English is left out because it is the reference each translation is compared against.
const LanguageCase kTranslations[] = {
    {StringTable::kRussian, "Russian"},
    {StringTable::kUkrainian, "Ukrainian"},
};

// Every language with a compiled table, English included.
const int kAllLanguages[] = {StringTable::kRussian, StringTable::kEnglish, StringTable::kUkrainian};

// Sorting makes two key lists compare equal whenever they hold the same ids, whatever order keys()
// returns them in.
QStringList SortedKeys(const QJsonObject& object) {
    QStringList keys = object.keys();
    keys.sort();
    return keys;
}

// The printf conversions of a text, in order ("%s", "%d", ...).
QStringList Placeholders(const QString& text) {
    // Static, so the pattern is compiled only once. Only %s, %d and %i right after the percent
    // sign are found; example: "%s failed with error %d: %s" gives %s, %d, %s. Forms with flags or
    // widths, such as %5d, are not matched.
    static const QRegularExpression pattern(QStringLiteral("%[sdi]"));
    QStringList found;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        found.append(it.next().captured());
    return found;
}

// A menu's shape: separators, command ids and popup boundaries, no texts.
void MenuShape(const QJsonArray& items, QStringList& shape) {
    // Recurses into popups, so nesting is part of the shape. Example: an item with id 5, then a
    // separator, then a popup holding id 7 give 5, -, (, 7, ). An item that is neither a separator
    // nor a popup and has no id is recorded as -1. The separator test comes first, so a separator
    // is never read as a popup.
    for (const QJsonValue& value : items) {
        const QJsonObject item = value.toObject();
        if (item.value(QStringLiteral("separator")).toBool()) {
            shape.append(QStringLiteral("-"));
        } else if (item.contains(QStringLiteral("items"))) {
            shape.append(QStringLiteral("("));
            MenuShape(item.value(QStringLiteral("items")).toArray(), shape);
            shape.append(QStringLiteral(")"));
        } else {
            shape.append(QString::number(item.value(QStringLiteral("id")).toInt(-1)));
        }
    }
}

// Walks a menu depth first. popup receives each array, the top level first and before any of its
// items is visited. text receives each item's text in order, and a popup's own text comes before
// the texts inside it. Callers use one callback and pass an empty lambda for the other.
void ForEachMenuText(const QJsonArray& items, const std::function<void(const QJsonArray&)>& popup,
                     const std::function<void(const QString&)>& text) {
    popup(items);
    for (const QJsonValue& value : items) {
        const QJsonObject item = value.toObject();
        if (item.contains(QStringLiteral("text")))
            text(item.value(QStringLiteral("text")).toString());
        if (item.contains(QStringLiteral("items")))
            ForEachMenuText(item.value(QStringLiteral("items")).toArray(), popup, text);
    }
}

// Every user-visible text of one language's table.
QStringList AllTexts(const QJsonObject& table) {
    // Collects string values, each dialog's texts and every menu item text. Values that are not
    // strings come through toString as empty text.
    QStringList texts;
    const QJsonObject strings = table.value(QStringLiteral("strings")).toObject();
    for (auto it = strings.begin(); it != strings.end(); ++it)
        texts.append(it.value().toString());
    const QJsonObject dialogs = table.value(QStringLiteral("dialogs")).toObject();
    for (auto d = dialogs.begin(); d != dialogs.end(); ++d) {
        const QJsonObject dialog = d.value().toObject();
        for (auto it = dialog.begin(); it != dialog.end(); ++it)
            texts.append(it.value().toString());
    }
    const QJsonObject menus = table.value(QStringLiteral("menus")).toObject();
    for (auto it = menus.begin(); it != menus.end(); ++it)
        ForEachMenuText(
            it.value().toArray(), [](const QJsonArray&) {},
            [&texts](const QString& text) { texts.append(text); });
    return texts;
}

// The singleton keeps its language between tests, so English is set before each test and again
// after it, even when a test fails midway.
class StringTableTest : public ::testing::Test {
protected:
    void SetUp() override { StringTable::Instance().SetLanguage(StringTable::kEnglish); }
    void TearDown() override { StringTable::Instance().SetLanguage(StringTable::kEnglish); }
};

// Each table needs all three sections, and none may be empty. Code 3 belongs to no language, so
// Resource gives an empty object for it.
TEST(StringResources, EveryLanguageIsCompiledInWithAllSections) {
    for (int language : kAllLanguages) {
        const QJsonObject table = StringTable::Resource(language);
        SCOPED_TRACE(language);
        EXPECT_FALSE(table.value(QStringLiteral("strings")).toObject().isEmpty());
        EXPECT_FALSE(table.value(QStringLiteral("menus")).toObject().isEmpty());
        EXPECT_FALSE(table.value(QStringLiteral("dialogs")).toObject().isEmpty());
    }
    EXPECT_TRUE(StringTable::Resource(3).isEmpty());
}

// Compares the id sets of the three sections, then the key set inside each English dialog. A
// dialog missing from a translation reads as an empty object and fails that comparison. Menu
// contents are compared in a later test.
TEST(StringResources, TranslationsHaveExactlyTheEnglishIds) {
    const QJsonObject english = StringTable::Resource(StringTable::kEnglish);
    for (const LanguageCase& language : kTranslations) {
        SCOPED_TRACE(language.name);
        const QJsonObject table = StringTable::Resource(language.code);
        for (const char* section : {"strings", "menus", "dialogs"}) {
            SCOPED_TRACE(section);
            EXPECT_EQ(SortedKeys(table.value(QLatin1String(section)).toObject()),
                      SortedKeys(english.value(QLatin1String(section)).toObject()));
        }
        const QJsonObject dialogs = table.value(QStringLiteral("dialogs")).toObject();
        const QJsonObject englishDialogs = english.value(QStringLiteral("dialogs")).toObject();
        for (const QString& dialog : englishDialogs.keys()) {
            SCOPED_TRACE(dialog.toStdString());
            EXPECT_EQ(SortedKeys(dialogs.value(dialog).toObject()),
                      SortedKeys(englishDialogs.value(dialog).toObject()));
        }
    }
}

// Strings and dialog texts must be non-empty in every language. Menus are not checked here, which
// leaves room for popups without a name.
TEST(StringResources, NoTextIsEmptyExceptNamelessPopups) {
    for (int language : kAllLanguages) {
        SCOPED_TRACE(language);
        const QJsonObject table = StringTable::Resource(language);
        const QJsonObject strings = table.value(QStringLiteral("strings")).toObject();
        for (auto it = strings.begin(); it != strings.end(); ++it)
            EXPECT_FALSE(it.value().toString().isEmpty()) << it.key().toStdString();
        const QJsonObject dialogs = table.value(QStringLiteral("dialogs")).toObject();
        for (auto d = dialogs.begin(); d != dialogs.end(); ++d) {
            const QJsonObject dialog = d.value().toObject();
            for (auto it = dialog.begin(); it != dialog.end(); ++it)
                EXPECT_FALSE(it.value().toString().isEmpty())
                    << d.key().toStdString() << "/" << it.key().toStdString();
        }
    }
}

// Loops over the English ids, so a translation lacking an id yields an empty list and fails
// wherever the English text has placeholders. Order counts: %s %d against %d %s fails.
TEST(StringResources, PlaceholdersMatchTheEnglishInCountAndOrder) {
    const QJsonObject english = StringTable::Resource(StringTable::kEnglish);
    const QJsonObject englishStrings = english.value(QStringLiteral("strings")).toObject();
    const QJsonObject englishDialogs = english.value(QStringLiteral("dialogs")).toObject();
    for (const LanguageCase& language : kTranslations) {
        SCOPED_TRACE(language.name);
        const QJsonObject table = StringTable::Resource(language.code);
        const QJsonObject strings = table.value(QStringLiteral("strings")).toObject();
        for (const QString& id : englishStrings.keys()) {
            EXPECT_EQ(Placeholders(strings.value(id).toString()),
                      Placeholders(englishStrings.value(id).toString()))
                << "string " << id.toStdString();
        }
        const QJsonObject dialogs = table.value(QStringLiteral("dialogs")).toObject();
        for (const QString& dialog : englishDialogs.keys()) {
            const QJsonObject texts = englishDialogs.value(dialog).toObject();
            for (const QString& key : texts.keys()) {
                EXPECT_EQ(Placeholders(dialogs.value(dialog).toObject().value(key).toString()),
                          Placeholders(texts.value(key).toString()))
                    << dialog.toStdString() << "/" << key.toStdString();
            }
        }
    }
}

// Equal semicolon counts mean equal item counts once split. Example: id 139 holds five semicolons,
// so it splits into six items.
TEST(StringResources, SemicolonListsHaveAsManyItemsInEveryLanguage) {
    const QJsonObject englishStrings =
        StringTable::Resource(StringTable::kEnglish).value(QStringLiteral("strings")).toObject();
    for (const LanguageCase& language : kTranslations) {
        SCOPED_TRACE(language.name);
        const QJsonObject strings =
            StringTable::Resource(language.code).value(QStringLiteral("strings")).toObject();
        for (const QString& id : englishStrings.keys()) {
            EXPECT_EQ(strings.value(id).toString().count(u';'),
                      englishStrings.value(id).toString().count(u';'))
                << "string " << id.toStdString();
        }
    }
}

// Ids 128 and 136 must exist because later tests read them through Menu. Each translated menu must
// match the English shape, with the same ids, separators and popup nesting, and texts are ignored.
// A menu missing from a translation gives an empty shape and fails.
TEST(StringResources, MenusHaveTheSameCommandsInTheSameOrder) {
    const QJsonObject englishMenus =
        StringTable::Resource(StringTable::kEnglish).value(QStringLiteral("menus")).toObject();
    ASSERT_TRUE(englishMenus.contains(QStringLiteral("128")));
    ASSERT_TRUE(englishMenus.contains(QStringLiteral("136")));
    for (const LanguageCase& language : kTranslations) {
        SCOPED_TRACE(language.name);
        const QJsonObject menus =
            StringTable::Resource(language.code).value(QStringLiteral("menus")).toObject();
        for (const QString& id : englishMenus.keys()) {
            QStringList expected;
            QStringList actual;
            MenuShape(englishMenus.value(id).toArray(), expected);
            MenuShape(menus.value(id).toArray(), actual);
            EXPECT_EQ(actual, expected) << "menu " << id.toStdString();
        }
    }
}

// Allowing at most one & also rules out a doubled &&. No text may end with &, since nothing would
// follow the mark.
TEST(StringResources, EveryTextHasAtMostOneAccelerator) {
    for (int language : kAllLanguages) {
        SCOPED_TRACE(language);
        for (const QString& text : AllTexts(StringTable::Resource(language))) {
            EXPECT_LE(text.count(u'&'), 1) << text.toStdString();
            EXPECT_FALSE(text.endsWith(u'&')) << text.toStdString();
        }
    }
}

// Within one popup, the letter after & must differ between items, compared in lower case. Nested
// popups get their own set, because the callback runs once per array. Example: &Save and Save &As
// give s and a. Items with no & or with a trailing & are skipped.
TEST(StringResources, AcceleratorsAreDistinctWithinEachMenuPopup) {
    for (int language : kAllLanguages) {
        SCOPED_TRACE(language);
        const QJsonObject menus =
            StringTable::Resource(language).value(QStringLiteral("menus")).toObject();
        for (auto it = menus.begin(); it != menus.end(); ++it) {
            ForEachMenuText(
                it.value().toArray(),
                [&](const QJsonArray& popup) {
                    QSet<QString> letters;
                    for (const QJsonValue& value : popup) {
                        const QString text =
                            value.toObject().value(QStringLiteral("text")).toString();
                        const qsizetype at = text.indexOf(u'&');
                        if (at < 0 || at + 1 >= text.size())
                            continue;
                        const QString letter = text.mid(at + 1, 1).toLower();
                        EXPECT_FALSE(letters.contains(letter))
                            << "menu " << it.key().toStdString() << ": " << text.toStdString();
                        letters.insert(letter);
                    }
                },
                [](const QString&) {});
        }
    }
}

struct EnglishString {
    int id;
    const char* text;
};

// Each entry must match exactly, trailing spaces included, as with id 504. Semicolon lists such as
// 139 and 140 are compared whole here, before any splitting.
const EnglishString kEnglishStrings[] = {
    {500, "Do nothing"},
    {501, "Shutdown"},
    {502, "Sleep"},
    {503, "Restart"},
    {504, "Close Zorvane "},
    {139, "Note;Anniversary;Weekend;Holiday;Day Off;TO DO"},
    {140, "Annual;Monthly;Weekly;Interval;Once"},
    {330, "hour"},
    {331, "half an hour"},
    {332, "15 minutes"},
    {130, "Reminders"},
    {131, "Dates"},
    {132, "Hide"},
    {133, "Show"},
    {143, "Zorvane %s %s"},
    {23, "Please enter reminder text."},
    {57344, "Zorvane"},
    {32780, "Load last saved document"},
    {32788, "Show status bar"},
};

// Readable test names in ctest's listing.
void PrintTo(const EnglishString& entry, std::ostream* out) {
    *out << entry.id;
}

// Inherits the fixture, so each parameter runs with English selected.
class EnglishStringTest : public StringTableTest,
                          public ::testing::WithParamInterface<EnglishString> {};

TEST_P(EnglishStringTest, IsExact) {
    EXPECT_EQ(StringTable::Instance().Get(GetParam().id).toStdString(), GetParam().text);
}

// The lambda names each test by its id, so ids in the table must stay unique; gtest rejects
// duplicate parameterized test names.
INSTANTIATE_TEST_SUITE_P(Entries, EnglishStringTest, ::testing::ValuesIn(kEnglishStrings),
                         [](const auto& info) { return std::to_string(info.param.id); });

struct MenuItem {
    int id;
    const char* text;
};

// The tray menu's items in order; only About carries an accelerator mark.
const MenuItem kEnglishTrayMenu[] = {
    {32784, "Turn off"}, {32779, "Show"},      {32777, "Show Clock"}, {32781, "Calendar in tray"},
    {186, "Copy Date"},  {57664, "&About..."}, {57665, "Exit"},
};

// Menu 136 must be a single popup whose items array holds exactly these entries in this order,
// each id with its text.
TEST_F(StringTableTest, EnglishTrayMenuIsOnePopupWithTheItemsInOrder) {
    const QJsonArray menu = StringTable::Instance().Menu(136);
    ASSERT_EQ(menu.size(), 1);
    const QJsonArray items = menu.at(0).toObject().value(QStringLiteral("items")).toArray();
    ASSERT_EQ(items.size(), static_cast<qsizetype>(std::size(kEnglishTrayMenu)));
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QJsonObject item = items.at(i).toObject();
        EXPECT_EQ(item.value(QStringLiteral("id")).toInt(), kEnglishTrayMenu[i].id);
        EXPECT_EQ(item.value(QStringLiteral("text")).toString().toStdString(),
                  kEnglishTrayMenu[i].text);
    }
}

// Main-menu commands with their exact texts; some of them carry no accelerator mark.
const MenuItem kEnglishMainMenuCommands[] = {
    {57600, "&New"},
    {57601, "&Open..."},
    {57603, "&Save"},
    {57604, "Save &As..."},
    {57664, "&About..."},
    {57665, "&Exit"},
    {32777, "Show &clock"},
    {32780, "Load last saved document"},
    {32781, "Calendar in &tray"},
    {32782, "&Special symbols"},
    {32785, "&Russian"},
    {32786, "&English"},
    {32814, "Ukrainian"},
    {32788, "Show status bar"},
    {32789, "&Configuration"},
    {32790, "&Reminders"},
    {32800, "Stopwatch"},
};

TEST_F(StringTableTest, EnglishMainMenuOffersEveryCommandWithItsText) {
    QHash<int, QString> texts;
    // The popup callback maps every item that has an id to its text at every nesting level;
    // separators and popups without an id are skipped. A repeated id keeps the last text seen.
    // Only the listed commands are checked, and the menu may hold others.
    ForEachMenuText(
        StringTable::Instance().Menu(128),
        [&texts](const QJsonArray& popup) {
            for (const QJsonValue& value : popup) {
                const QJsonObject item = value.toObject();
                if (item.contains(QStringLiteral("id")))
                    texts.insert(item.value(QStringLiteral("id")).toInt(),
                                 item.value(QStringLiteral("text")).toString());
            }
        },
        [](const QString&) {});
    for (const MenuItem& command : kEnglishMainMenuCommands) {
        ASSERT_TRUE(texts.contains(command.id)) << command.id;
        EXPECT_EQ(texts.value(command.id).toStdString(), command.text);
    }
}

struct DialogText {
    const char* dialog;
    const char* key;
    const char* text;
};

const DialogText kEnglishDialogTexts[] = {
    {"postpone", "title", "Turn off alarm"},
    {"postpone", "remindIn", "Remind &in:"},
    {"postpone", "minutes", "min"},
    {"postpone", "remindOn", "Remind &on:"},
    {"postpone", "turnOff", "Turn &off alarm:"},
    {"postpone", "executeExitAction", "&Execute exit action"},
    {"postpone", "alwaysPerform", "&Always perform selected action"},
    {"postpone", "ok", "OK"},
    {"postpone", "cancel", "Cancel"},
    {"hotkeyError", "title", "Error"},
    {"hotkeyError", "text", "%s failed with error %d: %s"},
};

// Each dialog key must read exactly, placeholders included.
TEST_F(StringTableTest, EnglishDialogTextsAreExact) {
    for (const DialogText& expected : kEnglishDialogTexts) {
        EXPECT_EQ(StringTable::Instance()
                      .Dialog(QLatin1String(expected.dialog), QLatin1String(expected.key))
                      .toStdString(),
                  expected.text)
            << expected.dialog << "/" << expected.key;
    }
}

// GetList splits Get's text at each semicolon. A text without one gives a single item, and an
// unknown id gives an empty list rather than one empty string.
TEST_F(StringTableTest, GetListSplitsAtSemicolons) {
    const QStringList kinds = StringTable::Instance().GetList(139);
    EXPECT_EQ(kinds,
              (QStringList{"Note", "Anniversary", "Weekend", "Holiday", "Day Off", "TO DO"}));
    EXPECT_EQ(StringTable::Instance().GetList(140).size(), 5);
    EXPECT_EQ(StringTable::Instance().GetList(500), QStringList{"Do nothing"});
    EXPECT_TRUE(StringTable::Instance().GetList(999999).isEmpty());
}

// SetLanguage must succeed for each translation, and the list lengths are fixed: six items for
// 139, five for 140 and eleven for 15.
TEST_F(StringTableTest, TranslatedListsKeepTheirLength) {
    for (const LanguageCase& language : kTranslations) {
        SCOPED_TRACE(language.name);
        ASSERT_TRUE(StringTable::Instance().SetLanguage(language.code));
        EXPECT_EQ(StringTable::Instance().GetList(139).size(), 6);
        EXPECT_EQ(StringTable::Instance().GetList(140).size(), 5);
        EXPECT_EQ(StringTable::Instance().GetList(15).size(), 11);
    }
}

// languageChanged fires once for each real change, so Russian, Ukrainian and then English bring
// the count to 1, 2 and 3. Selecting the current language again still returns true but does not
// emit. Back in English, id 130 reads as it did before the switches.
TEST_F(StringTableTest, SwitchingTheLanguageEmitsAndChangesTheTexts) {
    StringTable& table = StringTable::Instance();
    int emitted = 0;
    const auto connection =
        QObject::connect(&table, &StringTable::languageChanged, [&emitted] { ++emitted; });
    const QString english = table.Get(130);

    EXPECT_TRUE(table.SetLanguage(StringTable::kRussian));
    EXPECT_EQ(emitted, 1);
    EXPECT_EQ(table.Language(), StringTable::kRussian);
    const QString russian = table.Get(130);
    EXPECT_NE(russian, english);
    EXPECT_NE(table.Dialog(QStringLiteral("postpone"), QStringLiteral("title")),
              QStringLiteral("Turn off alarm"));

    EXPECT_TRUE(table.SetLanguage(StringTable::kUkrainian));
    EXPECT_EQ(emitted, 2);
    EXPECT_EQ(table.Language(), StringTable::kUkrainian);
    EXPECT_NE(table.Get(130), english);
    EXPECT_NE(table.Get(130), russian);

    // Choosing the language already in use reloads nothing visible.
    EXPECT_TRUE(table.SetLanguage(StringTable::kUkrainian));
    EXPECT_EQ(emitted, 2);

    EXPECT_TRUE(table.SetLanguage(StringTable::kEnglish));
    EXPECT_EQ(emitted, 3);
    EXPECT_EQ(table.Get(130), english);
    // Disconnected so that the lambda, which captures a local counter, is not called during later
    // tests.
    QObject::disconnect(connection);
}

// Each unknown code is tried with Russian selected first. Falling back to English is then a real
// change and must emit exactly once.
class UnknownLanguageTest : public StringTableTest, public ::testing::WithParamInterface<int> {};

TEST_P(UnknownLanguageTest, FallsBackToEnglish) {
    StringTable& table = StringTable::Instance();
    ASSERT_TRUE(table.SetLanguage(StringTable::kRussian));
    int emitted = 0;
    const auto connection =
        QObject::connect(&table, &StringTable::languageChanged, [&emitted] { ++emitted; });
    // SetLanguage reports failure but still leaves English selected. The English string for 130
    // and a tray menu of seven items come back, matching kEnglishTrayMenu.
    EXPECT_FALSE(table.SetLanguage(GetParam()));
    EXPECT_EQ(table.Language(), StringTable::kEnglish);
    EXPECT_EQ(emitted, 1);
    EXPECT_EQ(table.Get(130), QStringLiteral("Reminders"));
    EXPECT_EQ(table.Menu(136).at(0).toObject().value(QStringLiteral("items")).toArray().size(), 7);
    QObject::disconnect(connection);
}

// Codes outside the known set, a negative one included.
INSTANTIATE_TEST_SUITE_P(Codes, UnknownLanguageTest, ::testing::Values(-1, 3, 1033, 1049));

// In every language, unknown ids, unknown dialog keys, unknown dialogs and unknown menus give
// empty text or an empty array.
TEST_F(StringTableTest, MissingEntriesAreEmpty) {
    StringTable& table = StringTable::Instance();
    for (int language : kAllLanguages) {
        ASSERT_TRUE(table.SetLanguage(language));
        EXPECT_TRUE(table.Get(999999).isEmpty());
        EXPECT_TRUE(table.Get(-1).isEmpty());
        EXPECT_TRUE(table.Dialog(QStringLiteral("postpone"), QStringLiteral("nothing")).isEmpty());
        EXPECT_TRUE(table.Dialog(QStringLiteral("nothing"), QStringLiteral("title")).isEmpty());
        EXPECT_TRUE(table.Menu(1).isEmpty());
    }
}

// The English tray menu is read before any switch. Each translation must keep its item count and
// give every item a text different from the English text at the same position.
TEST_F(StringTableTest, TranslationsReplaceTheEnglishMenuTexts) {
    StringTable& table = StringTable::Instance();
    const QJsonArray english = table.Menu(136);
    for (const LanguageCase& language : kTranslations) {
        SCOPED_TRACE(language.name);
        ASSERT_TRUE(table.SetLanguage(language.code));
        const QJsonArray items =
            table.Menu(136).at(0).toObject().value(QStringLiteral("items")).toArray();
        const QJsonArray englishItems =
            english.at(0).toObject().value(QStringLiteral("items")).toArray();
        ASSERT_EQ(items.size(), englishItems.size());
        for (qsizetype i = 0; i < items.size(); ++i)
            EXPECT_NE(items.at(i).toObject().value(QStringLiteral("text")),
                      englishItems.at(i).toObject().value(QStringLiteral("text")));
    }
}

}  // namespace
