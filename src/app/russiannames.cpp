/*
 * Maps 1-based weekday and month numbers onto fixed UTF-8 name tables. Each function checks the
 * range, then shifts to a 0-based index, so 1 gives Sunday or January.
 */
#include "app/russiannames.h"

namespace {

const char* const kDays[7] = {"Воскресенье", "Понедельник", "Вторник", "Среда",
                              "Четверг",     "Пятница",     "Суббота"};

const char* const kMonths[12] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                 "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};

}  // namespace

std::string RussianDayName(int dayOfWeek) {
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? kDays[dayOfWeek - 1] : "";
}

std::string RussianMonthName(int month) {
    return month >= 1 && month <= 12 ? kMonths[month - 1] : "";
}
