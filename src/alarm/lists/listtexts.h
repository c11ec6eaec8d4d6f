#pragma once

#include <QString>

#include <cstdint>

class CAlarmLine;
class DateTime;
class InterfaceFormat;

// The time column of the reminder list.
class ListTexts {
public:
    // dailyLabel and timerLabel are the words before the time ("Daily:",
    // "Timer:") in the interface language; `format` writes times and dates
    // as that language does. Daily on every day: "<label> <time>"; on some
    // days their short names and the time ("Mon, Thu 7:00 PM"); timer:
    // "<label> " and the length as h:mm:ss; one-time: the date and time.
    // Daily wins when both flags are set.
    static QString AlarmTime(const CAlarmLine& line, const QString& dailyLabel,
                             const QString& timerLabel, const InterfaceFormat& format);
    // The moment a done reminder shows: when it rang in its window, where the
    // program saw that (`rang` set), else its due time.
    static DateTime FinishMoment(const CAlarmLine& line, bool& rang);

    // The days of a weekday mask (bit 0 Sunday) by their short names in the
    // interface language, in the order of its week: "Sun, Mon", "пн, вс".
    static QString WeekDayNames(int32_t mask, const InterfaceFormat& format);
};
