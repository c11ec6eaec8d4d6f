#pragma once

#include <QDate>

#include "model/datetime.h"

// Between the document's dates and the date fields of the editors.

// The calendar date of `dt`; a null QDate when it is not valid.
inline QDate ToQDate(const DateTime& dt) {
    return dt.IsValid() ? QDate(dt.GetYear(), dt.GetMonth(), dt.GetDay()) : QDate();
}

// Midnight of `date`, or the date at the time of day of `timeOfDay` when that
// is valid. Not valid for a null date.
inline DateTime FromQDate(const QDate& date, const DateTime& timeOfDay = DateTime::MakeInvalid()) {
    if (!date.isValid()) {
        return DateTime::MakeInvalid();
    }
    if (!timeOfDay.IsValid()) {
        return DateTime(date.year(), date.month(), date.day());
    }
    return DateTime(date.year(), date.month(), date.day(), timeOfDay.GetHour(),
                    timeOfDay.GetMinute(), timeOfDay.GetSecond());
}
