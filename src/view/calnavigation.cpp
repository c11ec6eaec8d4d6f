/*
 * Keeps calendar dates between 1 December 1900 and 31 January 2200 and steps between months by
 * whole day numbers, so every valid result falls at midnight. Invalid dates pass through the
 * helpers unchanged, and Contains counts them as outside.
 */
#include "view/calnavigation.h"

DateTime CalNavigation::MinDate() {
    return DateTime(kMinYear, 12, 1);
}

DateTime CalNavigation::MaxDate() {
    return DateTime(kMaxYear, 1, 31);
}

DateTime CalNavigation::DateOnly(const DateTime& date) {
    if (!date.IsValid()) {
        return date;
    }
    // Rebuilding from the day number with zero seconds drops the time of day.
    return DateTime::FromDayAndSeconds(date.GetDayNumber(), 0);
}

DateTime CalNavigation::AddDays(const DateTime& date, int days) {
    if (!date.IsValid()) {
        return date;
    }
    return DateTime::FromDayAndSeconds(date.GetDayNumber() + days, 0);
}

DateTime CalNavigation::FirstOfMonth(const DateTime& date) {
    if (!date.IsValid()) {
        return date;
    }
    return DateTime(date.GetYear(), date.GetMonth(), 1);
}

bool CalNavigation::Contains(const DateTime& date) {
    if (!date.IsValid()) {
        return false;
    }
    const auto day = date.GetDayNumber();
    return day >= MinDate().GetDayNumber() && day <= MaxDate().GetDayNumber();
}

DateTime CalNavigation::Clamp(const DateTime& date) {
    if (!date.IsValid()) {
        return date;
    }
    if (date.GetDayNumber() < MinDate().GetDayNumber()) {
        return MinDate();
    }
    if (date.GetDayNumber() > MaxDate().GetDayNumber()) {
        return MaxDate();
    }
    // Dates inside the limits also lose their time, so Clamp always returns midnight.
    return DateOnly(date);
}

DateTime CalNavigation::ClampMonth(int year, int month) {
    // The month is forced into 1 to 12 first. Then, for example, (1900, 5) gives 1 December 1900
    // and (2200, 3) gives 1 January 2200.
    month = month < 1 ? 1 : month > 12 ? 12 : month;
    if (year < kMinYear || (year == kMinYear && month < 12)) {
        return FirstOfMonth(MinDate());
    }
    if (year > kMaxYear || (year == kMaxYear && month > 1)) {
        return FirstOfMonth(MaxDate());
    }
    return DateTime(year, month, 1);
}

DateTime CalNavigation::PreviousMonth(const DateTime& shown) {
    // Going back 21 days from the first always lands in the previous month, whatever its length.
    // From 1 March 2023 it lands on 8 February, giving 1 February. From December 1900 the step
    // falls on November and is clamped back.
    const DateTime step = AddDays(FirstOfMonth(shown), -21);
    return ClampMonth(step.GetYear(), step.GetMonth());
}

DateTime CalNavigation::NextMonth(const DateTime& shown) {
    // Going 32 days on from the first passes the end of any month of up to 31 days but stays
    // inside the next one, which has at least 28 days. From 1 January 2023 it lands on 2 February.
    const DateTime step = AddDays(FirstOfMonth(shown), 32);
    return ClampMonth(step.GetYear(), step.GetMonth());
}
