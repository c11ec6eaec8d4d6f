#include "interchange/recurrencemapping.h"

#include <cstdlib>

#include "interchange/calendartime.h"

namespace {

bool IsEmpty(const short* list) {
    return list[0] == ICAL_RECURRENCE_ARRAY_MAX;
}

// Whether every value of a list (of at most `size` entries) equals `only`.
bool AllEqual(const short* list, int size, int only) {
    for (int i = 0; i < size && list[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        if (list[i] != only) {
            return false;
        }
    }
    return true;
}

icalrecurrencetype Cleared(icalrecurrencetype_frequency frequency) {
    icalrecurrencetype rule;
    icalrecurrencetype_clear(&rule);
    rule.freq = frequency;
    return rule;
}

// The weekdays of BYDAY as a mask; false when a day carries a position
// ("2TU", "-1FR"), which only monthly and yearly rules give meaning to.
bool PlainWeekDays(const short* byDay, int32_t& mask) {
    mask = 0;
    for (int i = 0; i < ICAL_BY_DAY_SIZE && byDay[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        if (icalrecurrencetype_day_position(byDay[i]) != 0) {
            return false;
        }
        const int day = icalrecurrencetype_day_day_of_week(byDay[i]);  // 1 Sunday ... 7
        if (day < 1 || day > 7) {
            return false;
        }
        mask |= RecurrenceMapping::WeekDayBit(day - 1);
    }
    return true;
}

}  // namespace

icalrecurrencetype RecurrenceMapping::Weekly(int32_t weekDays) {
    icalrecurrencetype rule = Cleared(ICAL_WEEKLY_RECURRENCE);
    int n = 0;
    // Monday first, as calendars list them.
    for (int i = 1; i <= 7; ++i) {
        const int weekday = i % 7;  // 1 Monday ... 6 Saturday, 0 Sunday
        if (weekDays & WeekDayBit(weekday)) {
            rule.by_day[n++] = static_cast<short>(ICAL_SUNDAY_WEEKDAY + weekday);
        }
    }
    rule.by_day[n] = ICAL_RECURRENCE_ARRAY_MAX;
    return rule;
}

icalrecurrencetype RecurrenceMapping::Yearly() {
    return Cleared(ICAL_YEARLY_RECURRENCE);
}

icalrecurrencetype RecurrenceMapping::Monthly() {
    return Cleared(ICAL_MONTHLY_RECURRENCE);
}

icalrecurrencetype RecurrenceMapping::EveryDays(int days) {
    icalrecurrencetype rule = Cleared(ICAL_DAILY_RECURRENCE);
    rule.interval = static_cast<short>(days);
    return rule;
}

RecurrenceMapping::Shape RecurrenceMapping::Classify(const icalrecurrencetype& rule,
                                                     const icaltimetype& start) {
    Shape shape;
    shape.limited = rule.count > 0 || !icaltime_is_null_time(rule.until);
    shape.interval = rule.interval < 1 ? 1 : rule.interval;
    // Parts of a rule the document has nothing for.
    if (!IsEmpty(rule.by_second) || !IsEmpty(rule.by_minute) || !IsEmpty(rule.by_hour) ||
        !IsEmpty(rule.by_year_day) || !IsEmpty(rule.by_week_no) || !IsEmpty(rule.by_set_pos) ||
        (rule.rscale != nullptr && *rule.rscale != '\0')) {
        return shape;
    }
    int32_t days = 0;
    const bool plainDays = PlainWeekDays(rule.by_day, days);
    const bool noDays = IsEmpty(rule.by_day);
    const bool noMonths = IsEmpty(rule.by_month);
    const bool noMonthDays = IsEmpty(rule.by_month_day);
    switch (rule.freq) {
        case ICAL_DAILY_RECURRENCE:
            if (!plainDays || !noMonths || !noMonthDays) {
                break;
            }
            if (shape.interval == 1) {
                shape.kind = Shape::WeekDays;
                shape.weekDays = noDays ? 0x7F : days;
            } else if (noDays) {
                shape.kind = Shape::EveryDays;
            }
            break;
        case ICAL_WEEKLY_RECURRENCE:
            if (!plainDays || !noMonths || !noMonthDays) {
                break;
            }
            shape.weekDays = noDays ? WeekDayBit(icaltime_day_of_week(start) - 1) : days;
            shape.kind = shape.interval == 1 ? Shape::WeekDays : Shape::EveryWeeks;
            break;
        case ICAL_MONTHLY_RECURRENCE:
            if (shape.interval == 1 && noDays && noMonths &&
                AllEqual(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE, start.day)) {
                shape.kind = Shape::Monthly;
            }
            break;
        case ICAL_YEARLY_RECURRENCE:
            if (shape.interval == 1 && noDays &&
                AllEqual(rule.by_month, ICAL_BY_MONTH_SIZE, start.month) &&
                AllEqual(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE, start.day)) {
                shape.kind = Shape::Yearly;
            }
            break;
        default:
            break;
    }
    return shape;
}

int32_t RecurrenceMapping::ShiftWeekDays(int32_t weekDays, int64_t days) {
    const int shift = static_cast<int>(((days % 7) + 7) % 7);
    int32_t out = 0;
    for (int day = 0; day < 7; ++day) {
        if (weekDays & WeekDayBit(day)) {
            out |= WeekDayBit((day + shift) % 7);
        }
    }
    return out;
}

void RecurrenceMapping::SetEnd(icalrecurrencetype& rule, const RepeatEnd& end, bool countFits,
                               bool dates) {
    if (end.count > 0 && (countFits || !end.last.IsValid())) {
        rule.count = end.count;
        return;
    }
    if (!end.last.IsValid()) {
        return;
    }
    const DateTime& last = end.last;
    const icaltimetype until =
        dates ? CalendarTime::Floating(last, true)
              : CalendarTime::Floating(
                    DateTime(last.GetYear(), last.GetMonth(), last.GetDay(), 23, 59, 59), false);
    if (!icaltime_is_null_time(until)) {
        rule.until = until;
    }
}

RepeatEnd RecurrenceMapping::EndOf(const icalrecurrencetype& rule, const icaltimezone* zone) {
    RepeatEnd end;
    if (rule.count > 0) {
        end.count = rule.count;
    } else if (!icaltime_is_null_time(rule.until)) {
        end.last = CalendarTime::ToLocal(
            rule.until, icaltime_is_utc(rule.until) ? icaltimezone_get_utc_timezone() : zone);
    }
    return end;
}

std::string RecurrenceMapping::Text(const icalrecurrencetype& rule) {
    icalrecurrencetype copy = rule;
    char* text = icalrecurrencetype_as_string_r(&copy);
    std::string out = text != nullptr ? text : "";
    std::free(text);
    return out;
}
