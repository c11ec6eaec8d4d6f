#pragma once

#include <string>

#include "model/datetime.h"

// What the model writes in the interface language: weekday names and dates.
// The model has no locale of its own; the program fills this from its locale
// data.
class WeekdayNames {
public:
    virtual ~WeekdayNames() = default;
    // day: 0 Monday ... 6 Sunday. UTF-8.
    virtual std::string FullName(int day) const = 0;
    // A date as the interface language writes it, UTF-8. Without locale
    // data: day.month.year.
    virtual std::string ShortDate(const DateTime& date) const { return date.Format("%d.%m.%Y"); }
};
