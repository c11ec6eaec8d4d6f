#pragma once

#include <string>

#include "model/weekdaynames.h"
#include "platform/interfaceformat.h"

// Weekday names and dates from Qt's own locale data for the interface
// language, so no system locale has to be installed for Russian or Ukrainian.
class LocaleWeekdayNames final : public WeekdayNames {
public:
    // language: the interface language setting, 0 Russian, 1 English, 2 Ukrainian.
    explicit LocaleWeekdayNames(int language);
    std::string FullName(int day) const override;
    // The interface language's short date (InterfaceFormat::Date).
    std::string ShortDate(const DateTime& date) const override;

private:
    InterfaceFormat m_format;
    std::string m_names[7];
};
