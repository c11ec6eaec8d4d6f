/*
 * Turns the parts a phrase reader found into one reminder measured against the current moment: a
 * countdown, a daily rule or a single moment. When that fails, the result is a ReminderParse
 * carrying the problem, the words concerned as they were typed in the input, and a message.
 * Resolve checks the parts in a fixed order. A countdown must stand alone; then Place settles the
 * time of day with any part of the day; a daily rule then rules out a date or a relative amount; a
 * relative amount rules out a date; and only after that is a date kind resolved. Wall-clock
 * moments go through time_t, so changes of clock time are taken into account.
 */
#include "model/reminderresolver.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include "model/reminderdayparts.h"

using namespace reminderwords;
using Problem = ReminderParse::Problem;
using DateKind = ReminderPhrase::DateKind;

namespace {

constexpr int kSunday = 0;

// 0 Sunday ... 6 Saturday; day 0, 1899-12-30, was a Saturday.
int WeekdayOf(int64_t day) {
    // Adding 6 makes day 0 come out as 6, Saturday. The second modulo keeps days before day 0 in
    // range, because C++ % keeps the sign: day -1 gives 5, Friday.
    return static_cast<int>(((day + 6) % 7 + 7) % 7);
}

// The wall-clock moment `seconds` into day `day`. A moment the clocks skip
// (the hour lost when summer time begins) would never come, so it moves on
// by the length of the gap, as the C library resolves it.
DateTime LocalMoment(int64_t day, int seconds) {
    const DateTime moment = DateTime::FromDayAndSeconds(day, seconds);
    // An invalid day, or a failed conversion that gives time_t -1, returns the moment as built,
    // without the adjustment.
    if (!moment.IsValid()) {
        return moment;
    }
    const std::time_t t = moment.ToTimeT();
    if (t == static_cast<std::time_t>(-1)) {
        return moment;
    }
    const DateTime resolved = DateTime::FromTimeT(t);
    return resolved.IsValid() ? resolved : moment;
}

// Gives the span from the earlier start to the later end, including any words in between; when one
// side is empty, the other is returned as it is.
WordSpan Union(WordSpan a, WordSpan b) {
    if (a.empty()) {
        return b;
    }
    if (b.empty()) {
        return a;
    }
    return {std::min(a.begin, b.begin), std::max(a.end, b.end)};
}

ReminderParse Success(ReminderExpression::Kind kind, const DateTime& when) {
    ReminderParse parse;
    parse.ok = true;
    parse.value.kind = kind;
    parse.value.when = when;
    return parse;
}

// The day `months` calendar months after `day`, on the same day of the
// month or the month's last day when it is shorter; -1 beyond the calendar.
int64_t MonthsAfter(int64_t day, int64_t months) {
    const DateTime date = DateTime::FromDayAndSeconds(day, 0);
    // Beyond ten thousand years of months the answer is -1 at once, which keeps the month index
    // and the year small.
    if (!date.IsValid() || months > 12 * 10000) {
        return -1;
    }
    const int64_t index = date.GetYear() * int64_t(12) + (date.GetMonth() - 1) + months;
    const int year = static_cast<int>(index / 12);
    const int month = static_cast<int>(index % 12) + 1;
    // Tries the same day of the month, then earlier days down to 28. For example, 31 January plus
    // one month tries 31 and 30 February, then gets 29 or 28; days below 28 skip the loop.
    for (int d = date.GetDay(); d >= 28; --d) {
        const DateTime target(year, month, d);
        if (target.IsValid()) {
            return target.GetDayNumber();
        }
    }
    // This is reached for days below 28, or when no day from 28 up was valid, and a target outside
    // the calendar gives -1.
    const DateTime target(year, month, date.GetDay());
    return target.IsValid() ? target.GetDayNumber() : -1;
}

}  // namespace

// Counts elapsed seconds on the time_t scale, so across a change of clock time the wall-clock hour
// differs from a plain sum. An invalid moment or a failed conversion gives an invalid result.
DateTime MomentAfter(const DateTime& moment, int64_t seconds) {
    const std::time_t t = moment.ToTimeT();
    if (t == static_cast<std::time_t>(-1) || !moment.IsValid()) {
        return DateTime::MakeInvalid();
    }
    return DateTime::FromTimeT(t + static_cast<std::time_t>(seconds));
}

ReminderResolver::ReminderResolver(const std::string& input, const std::vector<Word>& words)
    : m_input(input), m_words(words) {}

// Joins the span's words with single spaces. Each word is copied from the input between its begin
// and end offsets, so the words stay as typed while the gaps become one space; indexes past the
// last word are ignored, and an empty span gives an empty string.
std::string ReminderResolver::Text(WordSpan span) const {
    std::string text;
    for (size_t i = span.begin; i < span.end && i < m_words.size(); ++i) {
        if (!text.empty()) {
            text += ' ';
        }
        text.append(m_input, m_words[i].begin, m_words[i].end - m_words[i].begin);
    }
    return text;
}

ReminderParse ReminderResolver::Error(Problem problem, WordSpan words, WordSpan other) const {
    ReminderParse parse;
    parse.problem = problem;
    parse.words = Text(words);
    parse.otherWords = Text(other);
    // Both words in the order they were typed.
    if (problem == Problem::Conflict && other.begin > words.begin) {
        std::swap(parse.words, parse.otherWords);
    }
    const std::string quoted = "\"" + parse.words + "\"";
    switch (problem) {
        // None shares the message for an empty line.
        case Problem::None:
        case Problem::Nothing:
            parse.error = "nothing to read";
            break;
        case Problem::NoTime:
            parse.error = "could not read a time in " + quoted;
            break;
        case Problem::Unreadable:
            parse.error = "could not read " + quoted;
            break;
        case Problem::NoSuchDate:
            parse.error = "no such date: " + quoted;
            break;
        case Problem::NoSuchTime:
            parse.error = "no such time: " + quoted;
            break;
        case Problem::Past:
            parse.error = "already past: " + quoted;
            break;
        case Problem::Conflict:
            parse.error = "\"" + parse.otherWords + "\" and " + quoted + " contradict each other";
            break;
        case Problem::NeedsTime:
            parse.error = quoted + " needs a time of day";
            break;
        case Problem::OutOfRange:
            parse.error = "too far ahead: " + quoted;
            break;
        case Problem::Ambiguous:
            parse.error = quoted + " may be morning or evening: add am or pm, or write 19:00";
            break;
    }
    return parse;
}

// Fills in the time from the phrase and adjusts it for any part of the day. On a mismatch it
// writes the error and returns false. time.nextDay tells the caller that the moment falls on the
// day after the named one.
bool ReminderResolver::Place(const ReminderPhrase& p, TimeOfDay& time, ReminderParse& error) const {
    time.given = p.hasTime;
    time.seconds = p.timeSeconds;
    time.words = p.timeWords;
    if (p.dayPart == DayPart::None) {
        if (p.hasTime && p.twelveHour) {
            // An hour said as a clock face says it: "at 3" is in the
            // afternoon (nobody means 3 at night), "at 9" in the morning;
            // "at 7" may be either.
            const int hour = p.timeSeconds / 3600;
            if (hour >= 6 && hour <= 8) {
                error = Error(Problem::Ambiguous, p.timeWords);
                return false;
            }
            // For example, "at 3" is 10800 seconds, hour 3, and becomes 54000, which is 15:00.
            // Hours 9 to 12 stay as they were said, and hours 6 to 8 are refused above.
            if (hour >= 1 && hour <= 5) {
                time.seconds += 12 * 3600;
            }
        }
        return true;
    }
    if (!p.hasTime) {
        // "tomorrow morning": the part's own hour.
        time.given = true;
        time.seconds = HoursOf(p.dayPart).hour * 3600;
        time.words = p.dayPartWords;
        return true;
    }
    const int hour = p.timeSeconds / 3600;
    const int rest = p.timeSeconds % 3600;
    int placed = hour;
    if (p.timeSeconds == 0 && p.dayPart == DayPart::Evening) {
        // "midnight tonight": the evening's end.
        time.seconds = 0;
        time.words = Union(p.timeWords, p.dayPartWords);
        time.nextDay = 1;
        return true;
    }
    if (p.plainHour) {
        // "вечером в 8" is 20:00, "tomorrow morning at 8" 8:00.
        const auto inPart = HourIn(p.dayPart, hour);
        placed = inPart ? *inPart : -1;
    } else if (!Within(p.dayPart, hour)) {
        placed = -1;
    }
    // Either failure names both the time and the part of the day as the words in conflict.
    if (placed < 0) {
        error = Error(Problem::Conflict, p.timeWords, p.dayPartWords);
        return false;
    }
    time.seconds = placed * 3600 + rest;
    time.words = Union(p.timeWords, p.dayPartWords);
    // The small hours of a night belong to the day before them.
    time.nextDay = p.dayPart == DayPart::Night && placed < 12 ? 1 : 0;
    return true;
}

ReminderParse ReminderResolver::Resolve(const ReminderPhrase& p, const DateTime& now,
                                        int firstDayOfWeek) const {
    int64_t today = 0;
    int nowSeconds = 0;
    const WordSpan all{0, m_words.size()};
    // A moment that the calendar cannot express counts as out of range for the whole line.
    if (!now.GetDayAndSeconds(today, nowSeconds)) {
        return Error(Problem::OutOfRange, all);
    }
    const bool hasDate = p.dateKind != DateKind::None;

    if (p.hasTimer) {
        // A countdown takes no other part. The first part present, checked in this order, is
        // reported against the countdown's words.
        for (const auto& [present, words] :
             {std::pair{hasDate, p.dateWords}, std::pair{p.hasTime, p.timeWords},
              std::pair{p.dayPart != DayPart::None, p.dayPartWords},
              std::pair{p.hasRelative, p.relativeWords},
              std::pair{p.weekMask != 0, p.repeatWords}}) {
            if (present) {
                return Error(Problem::Conflict, words, p.timerWords);
            }
        }
        const DateTime end = MomentAfter(now, p.timerSeconds);
        if (!end.IsValid()) {
            return Error(Problem::OutOfRange, p.timerWords);
        }
        ReminderParse parse = Success(ReminderExpression::Kind::Timer, end);
        parse.value.timerSeconds = p.timerSeconds;
        return parse;
    }

    // Place runs before the daily and relative branches, so an Ambiguous hour or a conflict with
    // the part of the day is reported before any conflict between parts.
    TimeOfDay time;
    ReminderParse error;
    if (!Place(p, time, error)) {
        return error;
    }

    if (p.weekMask != 0) {
        if (hasDate) {
            return Error(Problem::Conflict, p.dateWords, p.repeatWords);
        }
        if (p.hasRelative) {
            return Error(Problem::Conflict, p.relativeWords, p.repeatWords);
        }
        // A part of the day alone counts as a time, since Place gives it the part's own hour, so
        // "every morning" passes.
        if (!time.given) {
            return Error(Problem::NeedsTime, p.repeatWords);
        }
        // A daily reminder keeps hours and minutes only.
        ReminderParse parse =
            Success(ReminderExpression::Kind::Daily,
                    DateTime::FromDayAndSeconds(today, time.seconds - time.seconds % 60));
        // The stored date is today at the rule's time, and weekDays carries the days of the rule.
        parse.value.weekDays = p.weekMask;
        return parse;
    }

    if (p.hasRelative) {
        if (hasDate) {
            return Error(Problem::Conflict, p.dateWords, p.relativeWords);
        }
        // Hours and minutes from now already fix the time of day, so a clock time said with them
        // is a conflict. Days or months said with a time ("in 2 days at 5pm") are allowed.
        if (time.given && p.relativeSeconds > 0) {
            return Error(Problem::Conflict, time.words, p.relativeWords);
        }
        // Months and days count on the calendar (the same time of day),
        // hours and minutes as time that passes.
        const WordSpan words = Union(p.relativeWords, time.words);
        DateTime moment = now;
        // When only hours and minutes are given and no time is said, the count starts from now
        // itself. Otherwise the calendar day is found first and the time is set on it, either the
        // time said or now's. Any seconds are then added as elapsed time: "in 1 month 2 hours" at
        // 10:00 on 31 January gives 10:00 on the last day of February, then adds two hours.
        if (p.relativeMonths > 0 || p.relativeDays > 0 || time.given) {
            int64_t day = today;
            if (p.relativeMonths > 0) {
                day = MonthsAfter(today, p.relativeMonths);
                if (day < 0) {
                    return Error(Problem::OutOfRange, words);
                }
            }
            moment = LocalMoment(day + p.relativeDays + time.nextDay,
                                 time.given ? time.seconds : nowSeconds);
        }
        if (p.relativeSeconds > 0) {
            moment = MomentAfter(moment, p.relativeSeconds);
        }
        if (!moment.IsValid()) {
            return Error(Problem::OutOfRange, words);
        }
        return Success(ReminderExpression::Kind::Once, moment);
    }

    const int seconds = time.given ? time.seconds : nowSeconds;
    const WordSpan words = Union(p.dateWords, time.words);
    const int weekday = WeekdayOf(today);
    // firstDayOfWeek counts from 1 for Sunday to 7 for Saturday, and any other value means Monday.
    // weekStart goes back to the latest such day: on a Wednesday with Monday first, it is two days
    // back.
    const int firstDay = firstDayOfWeek >= 1 && firstDayOfWeek <= 7 ? firstDayOfWeek - 1 : 1;
    const int64_t weekStart = today - (weekday - firstDay + 7) % 7;
    // The moment on `day`, and whether it fits what else was said of it.
    const auto at = [&](int64_t day) { return LocalMoment(day + time.nextDay, seconds); };
    const auto onWeekday = [&](int64_t day) {
        return p.checkWeekday < 0 || WeekdayOf(day) == p.checkWeekday;
    };
    DateTime moment;
    switch (p.dateKind) {
        case DateKind::None:
            // With no date, the moment is today's if it is still ahead, and otherwise the same
            // time tomorrow.
            moment = at(today);
            if (moment < now) {
                moment = at(today + 1);
            }
            break;
        case DateKind::Offset:
            moment = at(today + p.dayOffset);
            // A day offset never rolls over, so "today at 8" said at 9 is Past.
            if (moment < now) {
                return Error(Problem::Past, words);
            }
            break;
        case DateKind::Weekday: {
            // Takes the coming such weekday, today included; if the moment has already passed
            // today, it moves a week on.
            const int64_t day = today + (p.weekday - weekday + 7) % 7;
            moment = at(day);
            if (moment < now) {
                moment = at(day + 7);
            }
            break;
        }
        case DateKind::NextWeekday:
            if (weekday == kSunday) {
                // A Sunday ends a weekend whatever day the calendar begins
                // the week with: "next friday" is the coming one. Where the
                // week begins today, tomorrow's Monday is "this monday", and
                // "next monday" the one after.
                int ahead = (p.weekday + 6) % 7 + 1;
                // ahead maps Monday to 1 through Saturday to 6, and Sunday to 7 days from today.
                // When the week starts on Sunday, Monday gets 8.
                if (ahead == 1 && firstDay == kSunday) {
                    ahead += 7;
                }
                moment = at(today + ahead);
            } else {
                // Otherwise the day falls in the next calendar week. On a Wednesday with Monday
                // first, "next friday" is weekStart + 7 + 4, nine days on.
                moment = at(weekStart + 7 + (p.weekday - firstDay + 7) % 7);
            }
            break;
        case DateKind::NextWeek:
            // Gives the first day of the next week, at the time said or at now's time.
            moment = at(weekStart + 7);
            break;
        case DateKind::MonthDay: {
            // The next time the day of the month comes: "the 31st" skips the
            // shorter months, "friday the 13th" the months it is no Friday.
            moment = DateTime::MakeInvalid();
            const DateTime first = DateTime::FromDayAndSeconds(today, 0);
            // Scans this month and the next 28 for the first month that has the day, on the
            // checked weekday if one was said, at a moment not yet past. The loop condition stops
            // at the first hit.
            for (int k = 0; k <= 28 && !moment.IsValid(); ++k) {
                const int64_t index = first.GetYear() * int64_t(12) + first.GetMonth() - 1 + k;
                const DateTime date(static_cast<int>(index / 12), static_cast<int>(index % 12) + 1,
                                    p.day);
                if (!date.IsValid() || !onWeekday(date.GetDayNumber())) {
                    continue;
                }
                const DateTime candidate = at(date.GetDayNumber());
                if (!(candidate < now)) {
                    moment = candidate;
                }
            }
            // With a weekday check, finding nothing means the weekday and the day never met in
            // range. Without one, the check at the end reports OutOfRange.
            if (!moment.IsValid() && p.checkWeekday >= 0) {
                return Error(Problem::Conflict, p.checkWords, p.dateWords);
            }
            break;
        }
        case DateKind::Calendar:
            if (p.year != 0) {
                const int64_t day = DateTime(p.year, p.month, p.day).GetDayNumber();
                // With a year, the date is taken as given: a wrong weekday is a Conflict and a
                // past moment is Past, with no rolling over.
                if (!onWeekday(day)) {
                    return Error(Problem::Conflict, p.checkWords, p.dateWords);
                }
                moment = at(day);
                if (moment < now) {
                    return Error(Problem::Past, words);
                }
            } else {
                // The next time the date comes: 29 February may be years
                // away, a date on a given weekday up to 28 years.
                moment = DateTime::MakeInvalid();
                // Eight years reach the next 29 February, and with a weekday check the search runs
                // 28 years. The loop bound is inclusive, so 9 or 29 years are tried.
                const int years = p.checkWeekday < 0 ? 8 : 28;
                for (int year = now.GetYear(); year <= now.GetYear() + years; ++year) {
                    const DateTime date(year, p.month, p.day);
                    if (!date.IsValid() || !onWeekday(date.GetDayNumber())) {
                        continue;
                    }
                    const DateTime candidate = at(date.GetDayNumber());
                    if (!(candidate < now)) {
                        moment = candidate;
                        break;
                    }
                }
                if (!moment.IsValid() && p.checkWeekday >= 0) {
                    return Error(Problem::Conflict, p.checkWords, p.dateWords);
                }
            }
            break;
    }
    // Both a search that found nothing and a moment the calendar cannot hold end here.
    if (!moment.IsValid()) {
        return Error(Problem::OutOfRange, words);
    }
    return Success(ReminderExpression::Kind::Once, moment);
}
