#pragma once

#include "model/datetime.h"

// Where the calendar may go: 1 December 1900 to 31 January 2200, and the
// steps between months. All results are dates at midnight.
class CalNavigation {
public:
    static constexpr int kMinYear = 1900;
    static constexpr int kMaxYear = 2200;

    static DateTime MinDate();  // 1 December 1900
    static DateTime MaxDate();  // 31 January 2200

    // The date at midnight.
    static DateTime DateOnly(const DateTime& date);
    static DateTime AddDays(const DateTime& date, int days);
    static DateTime FirstOfMonth(const DateTime& date);

    static bool Contains(const DateTime& date);
    // The date moved onto the nearest limit when outside them.
    static DateTime Clamp(const DateTime& date);
    // The first of the month, moved onto the first or last month the calendar
    // shows (December 1900, January 2200) when outside them.
    static DateTime ClampMonth(int year, int month);

    // From the first of the shown month: back 21 days or on 32, then the
    // first of that month, kept within the limits.
    static DateTime PreviousMonth(const DateTime& shown);
    static DateTime NextMonth(const DateTime& shown);
};
