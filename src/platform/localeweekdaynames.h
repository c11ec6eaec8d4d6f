#pragma once

#include <string>

#include "model/weekdaynames.h"

// Weekday names from Qt's own locale data for the interface language, so no
// system locale has to be installed for Russian or Ukrainian names.
class LocaleWeekdayNames final : public WeekdayNames {
public:
    // language: the interface language setting, 0 Russian, 1 English, 2 Ukrainian.
    explicit LocaleWeekdayNames(int language);
    std::string FullName(int day) const override;

private:
    std::string m_names[7];
};
