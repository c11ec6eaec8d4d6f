#pragma once

#include <string>

// Full weekday names in the interface language. The model has no locale of its
// own; the program fills this from its locale data.
class WeekdayNames {
public:
    virtual ~WeekdayNames() = default;
    // day: 0 Monday ... 6 Sunday. UTF-8.
    virtual std::string FullName(int day) const = 0;
};
