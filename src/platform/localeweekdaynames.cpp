#include "platform/localeweekdaynames.h"

#include "platform/interfacelocale.h"

LocaleWeekdayNames::LocaleWeekdayNames(int language) {
    const QLocale locale = InterfaceLocale(language);
    for (int day = 0; day < 7; ++day) {
        // Qt counts Monday as 1, like the notes do from 0.
        m_names[day] = locale.standaloneDayName(day + 1, QLocale::LongFormat).toStdString();
    }
}

std::string LocaleWeekdayNames::FullName(int day) const {
    return day >= 0 && day < 7 ? m_names[day] : std::string();
}
