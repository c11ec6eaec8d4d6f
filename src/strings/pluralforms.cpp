/*
 * Chooses the plural word for a count from a ";"-separated list of forms. FormIndex applies the
 * language's rule, Word picks that entry and Count puts the number in front. Russian and Ukrainian
 * use three forms, other languages two.
 */
#include "strings/pluralforms.h"

#include <QStringList>

#include "strings/stringtable.h"

int PluralForms::FormIndex(int language, long long count) {
    // The magnitude's last digits decide; kept unsigned so the most negative
    // count has one.
    const unsigned long long n = count < 0 ? 0ULL - static_cast<unsigned long long>(count)
                                           : static_cast<unsigned long long>(count);
    switch (language) {
        case StringTable::kRussian:
        case StringTable::kUkrainian: {
            // Under the three-form rule, 21 gives form 0, 23 form 1 and 25 form 2, while 11 and 13
            // give form 2 because of their last two digits.
            const unsigned long long last = n % 10;
            const unsigned long long lastTwo = n % 100;
            if (last == 1 && lastTwo != 11) {
                return 0;
            }
            if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) {
                return 1;
            }
            return 2;
        }
        default:
            return n == 1 ? 0 : 1;
    }
}

QString PluralForms::Word(int language, long long count, const QString& forms) {
    const QStringList words = forms.split(u';');
    const int form = FormIndex(language, count);
    // When the list has fewer entries than the form index needs, the last entry is used, so a
    // two-entry list still works for a three-form language.
    return words.at(form < words.size() ? form : words.size() - 1);
}

QString PluralForms::Count(int language, long long count, const QString& forms) {
    return QString::number(count) + u' ' + Word(language, count, forms);
}

QString PluralForms::UnitWord(long long count, const QString& unit) {
    const StringTable& strings = StringTable::Instance();
    return Word(strings.Language(), count, strings.Dialog(QString::fromLatin1(kUnitsDialog), unit));
}
