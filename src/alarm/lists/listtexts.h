#pragma once

#include <QString>

class CAlarmLine;
class DateTime;
class InterfaceFormat;

// The time column of the reminder list.
class ListTexts {
public:
    // dailyLabel and timerLabel are the words before the time ("Daily:",
    // "Timer:") in the interface language; `format` writes times and dates
    // as that language does. Daily: "<label> <time>"; timer: "<label> " and
    // the length as h:mm:ss; one-time: the date and time. Daily wins when
    // both flags are set.
    static QString AlarmTime(const CAlarmLine& line, const QString& dailyLabel,
                             const QString& timerLabel, const InterfaceFormat& format);
    // The moment a done reminder shows: when it rang in its window, where the
    // program saw that (`rang` set), else its due time.
    static DateTime FinishMoment(const CAlarmLine& line, bool& rang);
};
