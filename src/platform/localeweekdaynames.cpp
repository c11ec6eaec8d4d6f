#include "platform/localeweekdaynames.h"

#include <QLocale>

namespace {
QLocale LocaleOf(int language) {
    switch (language) {
        case 0:
            return QLocale(QLocale::Russian, QLocale::Russia);
        case 2:
            return QLocale(QLocale::Ukrainian, QLocale::Ukraine);
        default:
            return QLocale(QLocale::English, QLocale::UnitedStates);
    }
}
}  // namespace

LocaleWeekdayNames::LocaleWeekdayNames(int language) {
    const QLocale locale = LocaleOf(language);
    for (int day = 0; day < 7; ++day) {
        // Qt counts Monday as 1, like the notes do from 0.
        m_names[day] = locale.standaloneDayName(day + 1, QLocale::LongFormat).toStdString();
    }
}

std::string LocaleWeekdayNames::FullName(int day) const {
    return day >= 0 && day < 7 ? m_names[day] : std::string();
}
