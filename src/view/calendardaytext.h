#pragma once

#include <QString>

#include "model/datetime.h"

// What a screen reader says for the calendar, in the interface language
// (0 Russian, 1 English, 2 Ukrainian, anything else English).

// One day: its full date ("Wednesday, March 15, 2023"), then what kind of day
// it is (today, of another month, a day off, an anniversary) and the texts of
// its notes ("notes: ..."), all on one line. `kind` is a MonthGrid::Kind;
// `notes` holds one note a line.
QString CalendarDayName(const DateTime& date, int kind, bool dayOff, bool anniversary,
                        const QString& notes, int language);

// The weekday of a header column in full ("Sunday"), with weeks starting on
// Sunday or on Monday.
QString CalendarWeekdayName(int column, bool sundayFirst, int language);

// The shown month and its year ("March 2023").
QString CalendarMonthName(const DateTime& month, int language);

// A text of the accessibility table of the interface texts.
QString AccessibilityText(const QString& key);
