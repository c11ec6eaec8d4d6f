#include "model/reminderphrasereader.h"

#include <string_view>

#include "model/datetime.h"

using namespace reminderwords;
using Problem = ReminderProblem;
using DateKind = ReminderPhrase::DateKind;

namespace {

constexpr int kAllDays = 0x7F;
constexpr int kWorkDays = 0x3E;  // Monday to Friday
constexpr int kWeekEnd = 0x41;   // Saturday and Sunday

const std::string kNoWord;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int DaysInMonthOfAnyYear(int month) {
    static const int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return kDays[month - 1];
}

bool IsNextWord(const std::string& w) {
    return IsOneOf(
        w, {"next", "следующий", "следующую", "следующее", "следующей", "следующем", "наступний",
            "наступну", "наступне", "наступного", "наступної", "наступному", "наступній"});
}

bool IsThisWord(const std::string& w) {
    return IsOneOf(
        w, {"this", "этот", "эту", "это", "этой", "цей", "цю", "це", "цього", "цієї", "цій"});
}

bool IsWeekWord(const std::string& w) {
    return IsOneOf(w, {"week", "неделе", "неделю", "неделя", "тижня", "тижні", "тиждень"});
}

bool IsEveryWord(const std::string& w) {
    return IsOneOf(w, {"every", "each", "каждый", "каждую", "каждое", "каждые", "каждого", "кожен",
                       "кожний", "кожного", "кожну", "кожної", "кожне", "кожні"});
}

bool IsDayWord(const std::string& w) {
    return IsOneOf(w, {"day", "день", "дня"});
}

// The words after which a bare number is an hour: "at 9", "в 9", "о 9".
bool IsTimeAnnouncer(const std::string& w) {
    return IsOneOf(w, {"at", "@", "в", "во", "о", "об", "у"});
}

bool IsDateAnnouncer(const std::string& w) {
    return IsOneOf(w, {"on", "в", "во", "у", "на"});
}

// Words that may follow a whole hour: "в 9 часов", "о 9 годині", "at 9 o'clock".
bool IsHourWord(const std::string& w) {
    return IsOneOf(w, {"o'clock", "час", "часа", "часов", "годині", "година"});
}

// "2027-01-05", perhaps with "T10:00" or "T10:00:00" after it (left in `time`).
bool SplitIso(const std::string& w, int& year, int& month, int& day, std::string_view& time) {
    if (w.size() < 10 || w[4] != '-' || w[7] != '-') {
        return false;
    }
    const auto y = Number(std::string_view(w).substr(0, 4), 4);
    const auto m = Number(std::string_view(w).substr(5, 2), 2);
    const auto d = Number(std::string_view(w).substr(8, 2), 2);
    if (!y || !m || !d) {
        return false;
    }
    if (w.size() > 10 && w[10] != 't') {
        return false;
    }
    year = static_cast<int>(*y);
    month = static_cast<int>(*m);
    day = static_cast<int>(*d);
    time = w.size() > 11 ? std::string_view(w).substr(11) : std::string_view();
    return w.size() != 11;
}

bool ValidDate(int year, int month, int day) {
    return DateTime(year, month, day).IsValid();
}

}  // namespace

ReminderPhraseReader::ReminderPhraseReader(const std::vector<Word>& words) : m_words(words) {}

const std::string& ReminderPhraseReader::At(size_t i) const {
    return i < m_words.size() ? m_words[i].text : kNoWord;
}

bool ReminderPhraseReader::StartsWithDigit(size_t i) const {
    return !At(i).empty() && IsDigit(At(i).front());
}

size_t ReminderPhraseReader::Read(size_t begin) {
    size_t i = begin;
    while (i < m_words.size() && !failed()) {
        const size_t used = Component(i);
        if (used == 0) {
            break;
        }
        i += used;
    }
    return i;
}

size_t ReminderPhraseReader::Component(size_t i) {
    // A countdown and a daily rule before a moment: "in" and the weekday
    // names begin those too.
    for (auto reader : {&ReminderPhraseReader::Timer, &ReminderPhraseReader::Repeat,
                        &ReminderPhraseReader::Relative, &ReminderPhraseReader::Date,
                        &ReminderPhraseReader::Time}) {
        const size_t used = (this->*reader)(i);
        if (failed()) {
            return 0;
        }
        if (used > 0) {
            return used;
        }
    }
    return 0;
}

void ReminderPhraseReader::Fail(Problem problem, WordSpan words, WordSpan other) {
    if (words.end > m_words.size()) {
        words.end = m_words.size();
    }
    m_problem = problem;
    m_problemWords = words;
    m_otherWords = other;
}

void ReminderPhraseReader::BrokeOff(WordSpan words) {
    if (words.end > m_words.size()) {
        words.end = m_words.size();
    }
    if (!m_brokenOff && !words.empty()) {
        m_brokenOff = words;
    }
}

bool ReminderPhraseReader::SetDate(DateKind kind, WordSpan words) {
    if (m_phrase.dateKind != DateKind::None) {
        Fail(Problem::Conflict, words, m_phrase.dateWords);
        return false;
    }
    m_phrase.dateKind = kind;
    m_phrase.dateWords = words;
    return true;
}

bool ReminderPhraseReader::SetTime(int seconds, WordSpan words) {
    if (m_phrase.hasTime) {
        Fail(Problem::Conflict, words, m_phrase.timeWords);
        return false;
    }
    m_phrase.hasTime = true;
    m_phrase.timeSeconds = seconds;
    m_phrase.timeWords = words;
    return true;
}

// --- countdowns and moments from now ---------------------------------------

std::optional<ReminderPhraseReader::Duration> ReminderPhraseReader::ReadDurationItem(size_t i,
                                                                                     bool first) {
    const std::string& w = At(i);
    if (w.empty()) {
        return std::nullopt;
    }
    const auto of = [](Unit unit, int64_t count, size_t next) {
        Duration d;
        if (unit == Unit::Day || unit == Unit::Week) {
            d.days = count * (unit == Unit::Week ? 7 : 1);
        } else {
            d.seconds = count * UnitSeconds(unit);
        }
        d.next = next;
        return d;
    };
    if (const auto n = Number(w)) {
        if (const auto unit = UnitWord(At(i + 1))) {
            return of(*unit, *n, i + 2);
        }
        return std::nullopt;
    }
    if (IsDigit(w.front())) {
        // Written together: "15min", "2h30m", "1ч30м".
        Duration sum;
        size_t p = 0;
        while (p < w.size()) {
            size_t q = p;
            while (q < w.size() && IsDigit(w[q])) {
                ++q;
            }
            size_t r = q;
            while (r < w.size() && !IsDigit(w[r])) {
                ++r;
            }
            const auto n = Number(std::string_view(w).substr(p, q - p));
            const auto unit = UnitWord(w.substr(q, r - q));
            if (!n || !unit) {
                return std::nullopt;
            }
            const Duration part = of(*unit, *n, 0);
            sum.days += part.days;
            sum.seconds += part.seconds;
            p = r;
        }
        sum.next = i + 1;
        return sum;
    }
    if (IsOneOf(w, {"полчаса", "півгодини"})) {
        return of(Unit::Minute, 30, i + 1);
    }
    if (w == "пів" && IsOneOf(At(i + 1), {"часа", "години"})) {
        return of(Unit::Minute, 30, i + 2);
    }
    if (IsOneOf(w, {"полтора", "полторы", "півтори"})) {
        const auto unit = UnitWord(At(i + 1));
        if (unit == Unit::Hour || unit == Unit::Minute) {
            return of(Unit::Second, UnitSeconds(*unit) * 3 / 2, i + 2);
        }
        return std::nullopt;
    }
    if (w == "half" && IsOneOf(At(i + 1), {"an", "a"}) && At(i + 2) == "hour") {
        return of(Unit::Minute, 30, i + 3);
    }
    if (IsOneOf(w, {"a", "an"})) {
        if (const auto unit = SingleUnitWord(At(i + 1))) {
            return of(*unit, 1, i + 2);
        }
        return std::nullopt;
    }
    if (first) {
        // "через час", "за годину": the unit alone is one of it.
        if (const auto unit = SingleUnitWord(w)) {
            return of(*unit, 1, i + 1);
        }
    }
    return std::nullopt;
}

std::optional<ReminderPhraseReader::Duration> ReminderPhraseReader::ReadDuration(size_t i) {
    Duration total;
    size_t k = i;
    bool first = true;
    while (true) {
        size_t at = k;
        if (!first && IsAnd(At(at))) {
            ++at;
        }
        const std::optional<Duration> item = ReadDurationItem(at, first);
        if (!item) {
            break;
        }
        total.days += item->days;
        total.seconds += item->seconds;
        k = item->next;
        first = false;
    }
    if (first) {
        return std::nullopt;
    }
    total.next = k;
    return total;
}

size_t ReminderPhraseReader::Timer(size_t i) {
    if (!IsOneOf(At(i), {"timer", "таймер"})) {
        return 0;
    }
    size_t j = i + 1;
    if (IsOneOf(At(j), {"for", "на"})) {
        ++j;
    }
    const std::optional<Duration> d = ReadDuration(j);
    if (!d) {
        // "timer" alone is a word of the message; "timer 25 blah" is a slip.
        if (StartsWithDigit(j)) {
            BrokeOff({i, j + 2});
        }
        return 0;
    }
    const WordSpan words{i, d->next};
    const int64_t seconds = d->days * 86400 + d->seconds;
    if (seconds <= 0) {
        Fail(Problem::Unreadable, words);
        return 0;
    }
    if (m_phrase.hasTimer) {
        Fail(Problem::Conflict, words, m_phrase.timerWords);
        return 0;
    }
    m_phrase.hasTimer = true;
    m_phrase.timerSeconds = seconds;
    m_phrase.timerWords = words;
    return d->next - i;
}

size_t ReminderPhraseReader::Relative(size_t i) {
    if (!IsOneOf(At(i), {"in", "через", "за"})) {
        return 0;
    }
    const std::optional<Duration> d = ReadDuration(i + 1);
    if (!d) {
        if (StartsWithDigit(i + 1)) {
            BrokeOff({i, i + 3});
        }
        return 0;
    }
    const WordSpan words{i, d->next};
    if (d->days <= 0 && d->seconds <= 0) {
        Fail(Problem::Unreadable, words);
        return 0;
    }
    if (m_phrase.hasRelative) {
        Fail(Problem::Conflict, words, m_phrase.relativeWords);
        return 0;
    }
    m_phrase.hasRelative = true;
    m_phrase.relativeDays = d->days;
    m_phrase.relativeSeconds = d->seconds;
    m_phrase.relativeWords = words;
    return d->next - i;
}

// --- daily rules ------------------------------------------------------------

std::optional<std::pair<int, size_t>> ReminderPhraseReader::ReadWeekdays(size_t i, bool plainFirst,
                                                                         bool shortFirst,
                                                                         bool pluralFirst) {
    const auto item = [this](size_t k, bool plain, bool shortForm, bool plural) -> int {
        if (const auto every = EveryWeekday(At(k))) {
            return *every;
        }
        const auto day = Weekday(At(k));
        if (!day) {
            return -1;
        }
        const bool allowed = (day->form == WeekdayForm::Full && plain) ||
                             (day->form == WeekdayForm::Short && shortForm) ||
                             (day->form == WeekdayForm::Plural && plural);
        return allowed ? day->day : -1;
    };
    const int firstDay = item(i, plainFirst, shortFirst, pluralFirst);
    if (firstDay < 0) {
        return std::nullopt;
    }
    int mask = 1 << firstDay;
    size_t k = i + 1;
    while (true) {
        const size_t at = IsAnd(At(k)) ? k + 1 : k;
        const int day = item(at, true, true, true);
        if (day < 0) {
            break;
        }
        mask |= 1 << day;
        k = at + 1;
    }
    return std::make_pair(mask, k);
}

std::optional<std::pair<int, size_t>> ReminderPhraseReader::ReadDayGroup(size_t i) {
    const std::string& w = At(i);
    int mask = 0;
    bool needsDays = false;
    if (IsOneOf(w, {"weekdays", "workdays", "будням", "будни", "буднях", "будні"})) {
        mask = kWorkDays;
    } else if (IsOneOf(w, {"будним", "рабочим", "робочих", "будніх", "буднім", "робочі"})) {
        mask = kWorkDays;
        needsDays = true;
    } else if (IsOneOf(w, {"weekends", "выходным", "выходные", "вихідних", "вихідні"})) {
        mask = kWeekEnd;
    } else {
        return std::nullopt;
    }
    const bool days = IsOneOf(At(i + 1), {"дням", "дни", "днях", "дні", "days"});
    if (needsDays && !days) {
        return std::nullopt;
    }
    return std::make_pair(mask, days ? i + 2 : i + 1);
}

size_t ReminderPhraseReader::Repeat(size_t i) {
    const std::string& w = At(i);
    std::optional<std::pair<int, size_t>> rule;
    if (IsOneOf(w, {"daily", "everyday", "ежедневно", "щодня", "щоденно"})) {
        rule = std::make_pair(kAllDays, i + 1);
    } else if (IsEveryWord(w)) {
        const std::string& what = At(i + 1);
        if (IsDayWord(what)) {
            rule = std::make_pair(kAllDays, i + 2);
        } else if (IsOneOf(what, {"weekday", "workday", "weekdays", "workdays"})) {
            rule = std::make_pair(kWorkDays, i + 2);
        } else if (IsOneOf(what, {"weekend", "weekends"})) {
            rule = std::make_pair(kWeekEnd, i + 2);
        } else {
            // "каждые выходные", "кожні будні", "every monday and thursday"
            rule = ReadDayGroup(i + 1);
            if (!rule) {
                rule = ReadWeekdays(i + 1, true, true, true);
            }
        }
    } else {
        // "по будням", "on weekdays", "по понедельникам и четвергам",
        // "mondays", "щопонеділка".
        const size_t j = IsOneOf(w, {"on", "по", "в", "у"}) ? i + 1 : i;
        rule = ReadDayGroup(j);
        if (!rule) {
            rule = ReadWeekdays(j, false, false, true);
        }
    }
    if (!rule) {
        return 0;
    }
    const WordSpan words{i, rule->second};
    if (m_phrase.weekMask != 0) {
        Fail(Problem::Conflict, words, m_phrase.repeatWords);
        return 0;
    }
    m_phrase.weekMask = rule->first;
    m_phrase.repeatWords = words;
    return rule->second - i;
}

// --- days -------------------------------------------------------------------

size_t ReminderPhraseReader::CalendarDate(size_t i, size_t at) {
    size_t j = at;
    if (At(j) == "the") {
        ++j;
    }
    int day = 0;
    int month = 0;
    size_t next = 0;
    if (const auto d = DayOfMonth(At(j))) {
        size_t m = j + 1;
        if (At(m) == "of") {
            ++m;
        }
        if (const auto mo = Month(At(m))) {
            day = *d;
            month = *mo;
            next = m + 1;
        }
    } else if (const auto mo = Month(At(j))) {
        size_t d = j + 1;
        if (At(d) == "the") {
            ++d;
        }
        if (const auto dd = DayOfMonth(At(d))) {
            day = *dd;
            month = *mo;
            next = d + 1;
        }
    }
    if (month == 0) {
        return 0;
    }
    int year = 0;
    if (const auto y = Number(At(next), 4); y && At(next).size() == 4) {
        year = static_cast<int>(*y);
        ++next;
        if (IsOneOf(At(next), {"года", "г", "року", "р"})) {
            ++next;
        }
    }
    const WordSpan words{i, next};
    if (day > DaysInMonthOfAnyYear(month) || (year != 0 && !ValidDate(year, month, day))) {
        Fail(Problem::NoSuchDate, words);
        return 0;
    }
    if (!SetDate(DateKind::Calendar, words)) {
        return 0;
    }
    m_phrase.year = year;
    m_phrase.month = month;
    m_phrase.day = day;
    return next - i;
}

size_t ReminderPhraseReader::NumericDate(size_t i, size_t at) {
    // "25.12" and "25.12.2026": day first, as Russian and Ukrainian write it.
    const std::string& w = At(at);
    const size_t dot = w.find('.');
    if (dot == std::string::npos) {
        return 0;
    }
    const size_t dot2 = w.find('.', dot + 1);
    const auto day = Number(std::string_view(w).substr(0, dot), 2);
    const auto month =
        Number(std::string_view(w).substr(
                   dot + 1, dot2 == std::string::npos ? std::string::npos : dot2 - dot - 1),
               2);
    std::optional<int64_t> year;
    if (dot2 != std::string::npos) {
        year = Number(std::string_view(w).substr(dot2 + 1), 4);
        if (!year || w.size() - dot2 - 1 != 4) {
            return 0;
        }
    }
    if (!day || !month || *month < 1 || *month > 12 || *day < 1) {
        return 0;
    }
    const WordSpan words{i, at + 1};
    if (*day > DaysInMonthOfAnyYear(static_cast<int>(*month)) ||
        (year &&
         !ValidDate(static_cast<int>(*year), static_cast<int>(*month), static_cast<int>(*day)))) {
        Fail(Problem::NoSuchDate, words);
        return 0;
    }
    if (!SetDate(DateKind::Calendar, words)) {
        return 0;
    }
    m_phrase.year = year ? static_cast<int>(*year) : 0;
    m_phrase.month = static_cast<int>(*month);
    m_phrase.day = static_cast<int>(*day);
    return at + 1 - i;
}

size_t ReminderPhraseReader::Date(size_t i) {
    const bool announced = IsDateAnnouncer(At(i));
    const size_t j = announced ? i + 1 : i;
    const std::string& w = At(j);
    if (w.empty()) {
        return 0;
    }

    int offset = -1;
    size_t next = j + 1;
    if (IsOneOf(w, {"today", "сегодня", "сьогодні"})) {
        offset = 0;
    } else if (IsOneOf(w, {"tomorrow", "завтра"})) {
        offset = 1;
    } else if (IsOneOf(w, {"послезавтра", "післязавтра"})) {
        offset = 2;
    } else if (w == "day" && At(j + 1) == "after" && At(j + 2) == "tomorrow") {
        offset = 2;
        next = j + 3;
    }
    if (offset >= 0) {
        if (!SetDate(DateKind::Offset, {i, next})) {
            return 0;
        }
        m_phrase.dayOffset = offset;
        return next - i;
    }

    if (const auto day = Weekday(w)) {
        // A short name only after a word that announces a day: "on fri".
        const bool usable =
            day->form == WeekdayForm::Full || (day->form == WeekdayForm::Short && announced);
        if (!usable || !SetDate(DateKind::Weekday, {i, j + 1})) {
            return 0;
        }
        m_phrase.weekday = day->day;
        return j + 1 - i;
    }

    if (IsNextWord(w) || IsThisWord(w)) {
        const auto day = Weekday(At(j + 1));
        if (day && day->form != WeekdayForm::Plural) {
            const DateKind kind = IsNextWord(w) ? DateKind::NextWeekday : DateKind::Weekday;
            if (!SetDate(kind, {i, j + 2})) {
                return 0;
            }
            m_phrase.weekday = day->day;
            return j + 2 - i;
        }
        if (IsNextWord(w) && IsWeekWord(At(j + 1))) {
            return SetDate(DateKind::NextWeek, {i, j + 2}) ? j + 2 - i : 0;
        }
        return 0;
    }

    int year = 0, month = 0, day = 0;
    std::string_view time;
    if (SplitIso(w, year, month, day, time)) {
        const WordSpan words{i, j + 1};
        if (!ValidDate(year, month, day)) {
            Fail(Problem::NoSuchDate, words);
            return 0;
        }
        if (!time.empty()) {
            // "2027-01-05T10:00": the time of day is in the same word.
            int h = -1, m = -1, s = 0;
            const auto hh = Number(time.substr(0, 2), 2);
            const auto mm =
                time.size() >= 5 && time[2] == ':' ? Number(time.substr(3, 2), 2) : std::nullopt;
            const auto ss = time.size() == 8 && time[5] == ':' ? Number(time.substr(6, 2), 2)
                                                               : std::optional<int64_t>(0);
            if (!hh || !mm || !ss || (time.size() != 5 && time.size() != 8)) {
                return 0;
            }
            h = static_cast<int>(*hh);
            m = static_cast<int>(*mm);
            s = static_cast<int>(*ss);
            if (h > 23 || m > 59 || s > 59) {
                Fail(Problem::NoSuchTime, words);
                return 0;
            }
            if (!SetTime(h * 3600 + m * 60 + s, words)) {
                return 0;
            }
        }
        if (!SetDate(DateKind::Calendar, words)) {
            return 0;
        }
        m_phrase.year = year;
        m_phrase.month = month;
        m_phrase.day = day;
        return j + 1 - i;
    }

    // After "в" a number with a dot is a time of day ("в 9.30").
    if (!IsOneOf(At(i), {"в", "во"})) {
        if (const size_t used = NumericDate(i, j); used > 0 || failed()) {
            return used;
        }
    }
    return CalendarDate(i, j);
}

// --- times of day -----------------------------------------------------------

std::optional<ReminderPhraseReader::ClockTime> ReminderPhraseReader::ReadClock(size_t from,
                                                                               size_t i,
                                                                               bool announced) {
    const std::string& w = At(i);
    size_t p = 0;
    while (p < w.size() && IsDigit(w[p])) {
        ++p;
    }
    if (p == 0 || p > 2) {
        return std::nullopt;
    }
    int hour = static_cast<int>(*Number(std::string_view(w).substr(0, p), 2));
    int minute = 0;
    int second = 0;
    bool colon = false;
    if (p < w.size() && (w[p] == ':' || (announced && w[p] == '.'))) {
        const auto mm = Number(std::string_view(w).substr(p + 1, 2), 2);
        if (!mm || p + 3 > w.size()) {
            return std::nullopt;
        }
        minute = static_cast<int>(*mm);
        colon = true;
        p += 3;
        if (p < w.size() && w[p] == ':') {
            const auto ss = Number(std::string_view(w).substr(p + 1, 2), 2);
            if (!ss || p + 3 > w.size()) {
                return std::nullopt;
            }
            second = static_cast<int>(*ss);
            p += 3;
        }
    }
    int meridiem = 0;
    if (p < w.size()) {
        const std::string rest = w.substr(p);
        if (!IsOneOf(rest, {"am", "pm", "a.m", "p.m"})) {
            return std::nullopt;
        }
        meridiem = Meridiem(rest);
    }
    size_t next = i + 1;
    if (!colon && IsHourWord(At(next))) {
        ++next;
    }
    if (meridiem == 0) {
        meridiem = Meridiem(At(next));
        if (meridiem != 0) {
            ++next;
        }
    }
    if (!colon && meridiem == 0 && !announced) {
        return std::nullopt;  // a bare number is not a time: "buy 2 loaves"
    }
    const WordSpan words{from, next};
    if (meridiem != 0) {
        if (hour < 1 || hour > 12) {
            Fail(Problem::NoSuchTime, words);
            return std::nullopt;
        }
        hour = hour % 12 + (meridiem == 2 ? 12 : 0);
    }
    if (hour > 23 || minute > 59 || second > 59) {
        Fail(Problem::NoSuchTime, words);
        return std::nullopt;
    }
    return ClockTime{hour * 3600 + minute * 60 + second, next};
}

size_t ReminderPhraseReader::Time(size_t i) {
    const bool announced = IsTimeAnnouncer(At(i));
    const size_t j = announced ? i + 1 : i;
    const std::string& w = At(j);
    int seconds = -1;
    size_t next = j + 1;
    if (IsOneOf(w, {"noon", "midday", "полдень", "полудень", "опівдні"})) {
        seconds = 12 * 3600;
    } else if (IsOneOf(w, {"midnight", "полночь", "північ", "опівночі"})) {
        seconds = 0;
    } else if (const auto clock = ReadClock(i, j, announced)) {
        seconds = clock->seconds;
        next = clock->next;
    }
    if (seconds < 0 || !SetTime(seconds, {i, next})) {
        return 0;
    }
    return next - i;
}
