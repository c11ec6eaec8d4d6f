/*
 * Reads the seven standalone long weekday names once from the interface locale, index 0 being
 * Monday, and formats dates through InterfaceFormat.
 */
#include "platform/localeweekdaynames.h"

LocaleWeekdayNames::LocaleWeekdayNames(int language) : m_format(language) {
    for (int day = 0; day < 7; ++day) {
        // Qt counts Monday as 1, like the notes do from 0.
        m_names[day] =
            m_format.Locale().standaloneDayName(day + 1, QLocale::LongFormat).toStdString();
    }
}

std::string LocaleWeekdayNames::FullName(int day) const {
    // Any day outside 0 to 6 gives an empty name.
    return day >= 0 && day < 7 ? m_names[day] : std::string();
}

std::string LocaleWeekdayNames::ShortDate(const DateTime& date) const {
    return m_format.Date(date).toStdString();
}
