/*
 * Checks the PluralForms helpers against semicolon-separated word forms. Count puts the number
 * before the chosen form, and FormIndex gives that form's position for a language. Word falls back
 * when too few forms are given. UnitWord reads the interface language from the StringTable
 * singleton. English uses two forms while Russian and Ukrainian use three, chosen from the last
 * digits of the count.
 */
#include "strings/pluralforms.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "strings/stringtable.h"

namespace {

// Worked: 21 ends in 1 but not in 11, so Russian takes день; 111 ends in 11, so дней; 22 ends in
// 2, outside 12 to 14, so дня. A negative count takes the form of its magnitude, so -1 is singular
// in all three languages.
TEST(PluralForms, CountsTakeTheFormsOfEachLanguage) {
    const QString en = QStringLiteral("day;days");
    const QString ru = QStringLiteral("день;дня;дней");
    const QString uk = QStringLiteral("день;дні;днів");
    struct Case {
        long long count;
        const char* english;
        const char* russian;
        const char* ukrainian;
    } const cases[] = {
        {0, "0 days", "0 дней", "0 днів"},
        {1, "1 day", "1 день", "1 день"},
        {2, "2 days", "2 дня", "2 дні"},
        {4, "4 days", "4 дня", "4 дні"},
        {5, "5 days", "5 дней", "5 днів"},
        {11, "11 days", "11 дней", "11 днів"},
        {12, "12 days", "12 дней", "12 днів"},
        {14, "14 days", "14 дней", "14 днів"},
        {21, "21 days", "21 день", "21 день"},
        {22, "22 days", "22 дня", "22 дні"},
        {25, "25 days", "25 дней", "25 днів"},
        {101, "101 days", "101 день", "101 день"},
        {111, "111 days", "111 дней", "111 днів"},
        {112, "112 days", "112 дней", "112 днів"},
        {1001, "1001 days", "1001 день", "1001 день"},
        {-1, "-1 day", "-1 день", "-1 день"},
        {-3, "-3 days", "-3 дня", "-3 дні"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(PluralForms::Count(StringTable::kEnglish, c.count, en).toStdString(), c.english);
        EXPECT_EQ(PluralForms::Count(StringTable::kRussian, c.count, ru).toStdString(), c.russian);
        EXPECT_EQ(PluralForms::Count(StringTable::kUkrainian, c.count, uk).toStdString(),
                  c.ukrainian);
    }
}

TEST(PluralForms, TheMostNegativeCountHasAForm) {
    // LLONG_MIN has no positive counterpart in long long, so negating it would overflow. The
    // expected form follows its last digit 8, which is the third Russian form.
    EXPECT_EQ(PluralForms::FormIndex(StringTable::kRussian, LLONG_MIN), 2);  // ...808
    EXPECT_EQ(PluralForms::FormIndex(StringTable::kEnglish, LLONG_MIN), 1);
}

TEST(PluralForms, MissingFormsFallBackToTheLastOne) {
    // An English text given where three forms are wanted still reads well.
    EXPECT_EQ(PluralForms::Word(StringTable::kRussian, 5, QStringLiteral("day;days")), "days");
    // With a single form every count gets that form, and with no text at all the word is empty.
    EXPECT_EQ(PluralForms::Word(StringTable::kRussian, 1, QStringLiteral("days")), "days");
    EXPECT_EQ(PluralForms::Word(StringTable::kEnglish, 2, QString()), QString());
}

TEST(PluralForms, UnitsOfTheInterfaceLanguage) {
    struct Case {
        int language;
        const char* unit;
        long long count;
        const char* word;
    } const cases[] = {
        {StringTable::kEnglish, "seconds", 1, "second"},
        {StringTable::kEnglish, "seconds", 30, "seconds"},
        {StringTable::kEnglish, "days", 1, "day"},
        {StringTable::kEnglish, "days", 7, "days"},
        {StringTable::kRussian, "seconds", 1, "секунду"},
        {StringTable::kRussian, "seconds", 3, "секунды"},
        {StringTable::kRussian, "seconds", 30, "секунд"},
        {StringTable::kRussian, "days", 2, "дня"},
        {StringTable::kRussian, "days", 5, "дней"},
        {StringTable::kUkrainian, "seconds", 21, "секунду"},
        {StringTable::kUkrainian, "seconds", 2, "секунди"},
        {StringTable::kUkrainian, "days", 2, "дні"},
        {StringTable::kUkrainian, "days", 5, "днів"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.language) + " " + c.unit + " " + std::to_string(c.count));
        // UnitWord takes the language from the singleton, so it is set for each case. The line
        // after the loop sets English again for later tests in the same process.
        StringTable::Instance().SetLanguage(c.language);
        EXPECT_EQ(PluralForms::UnitWord(c.count, QString::fromLatin1(c.unit)).toStdString(),
                  c.word);
    }
    StringTable::Instance().SetLanguage(StringTable::kEnglish);
}

}  // namespace
