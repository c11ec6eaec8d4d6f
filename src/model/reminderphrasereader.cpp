/*
 * Reads the time expression of a reminder line, word by word, into a ReminderPhrase. Read calls
 * Component at each position, and Component tries the readers in a fixed order (countdown, daily
 * rule, "in" with a length, a length with "from now", a day, a part of the day, a time of day);
 * the first reader that takes words wins, and no longer reading is looked for. Readers record what
 * they find through SetDate, SetWeekday, SetTime, SetDayPart and SetRepeat, which accept one value
 * of each kind and turn a second one into a Conflict naming both spans. m_dayEnd holds the word
 * after the last day or rule, so a "morning" or a dotted time can be read in that context. A
 * problem stops the scan, while BrokeOff only notes the first span that began like an expression
 * and did not read.
 */
#include "model/reminderphrasereader.h"

#include <algorithm>
#include <string_view>

#include "model/datetime.h"
#include "model/reminderclockreader.h"
#include "model/reminderdatereader.h"
#include "model/reminderdurationreader.h"
#include "model/remindernumbers.h"
#include "model/reminderrepeatreader.h"

using namespace reminderwords;
using Problem = ReminderProblem;
using DateKind = ReminderPhrase::DateKind;

namespace {

// At returns this past the last word, so a lookahead such as At(i + 2) never reads out of range
// and matches no word list.
const std::string kNoWord;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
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

bool IsLastWord(const std::string& w) {
    return IsOneOf(w, {"last", "прошлый", "прошлую", "прошлое", "прошлой", "прошлом", "минулий",
                       "минулу", "минуле", "минулого", "минулої", "минулому", "минулій"});
}

bool IsWeekWord(const std::string& w) {
    return IsOneOf(w, {"week", "неделе", "неделю", "неделя", "тижня", "тижні", "тиждень"});
}

// These words also introduce a time ("в 9"), which is why Date leaves a dotted number after "в",
// "во" or "у" to Time.
bool IsDateAnnouncer(const std::string& w) {
    return IsOneOf(w, {"on", "в", "во", "у", "на"});
}

bool IsTodayWord(const std::string& w) {
    return IsOneOf(w, {"today", "tdy", "2day", "сегодня", "седня", "сьогодні", "сьогодня"});
}

bool IsTomorrowWord(const std::string& w) {
    return IsOneOf(
        w, {"tomorrow", "tmrw", "tmr", "tmrrw", "tmorrow", "tomorow", "tommorow", "tommorrow",
            "tomorrrow", "tomorro", "tomoro", "2morrow", "2moro", "завтра", "завтро", "зафтра"});
}

bool IsAfterTomorrowWord(const std::string& w) {
    return IsOneOf(w, {"послезавтра", "послезавтро", "післязавтра"});
}

bool IsYesterdayWord(const std::string& w) {
    return IsOneOf(w, {"yesterday", "вчера", "вчора", "учора", "позавчера", "позавчора"});
}

bool IsTonightWord(const std::string& w) {
    return IsOneOf(w, {"tonight", "tonite", "2nite"});
}

// This includes "за" ("за 15 хвилин"); Relative refuses it when "до" follows the length.
bool IsRelativeWord(const std::string& w) {
    return IsOneOf(w, {"in", "через", "чрез", "черз", "за", "спустя"});
}

// Words after a length of time that put it in the past: "2 days ago".
bool IsAgoWord(const std::string& w) {
    return IsOneOf(w, {"ago", "назад", "тому"});
}

bool IsNoonWord(const std::string& w) {
    // Not "південь" and "північ": they are the south and the north too.
    return IsOneOf(w, {"noon", "midday", "полдень", "полудень", "опівдні"});
}

bool IsMidnightWord(const std::string& w) {
    return IsOneOf(w, {"midnight", "полночь", "опівночі"});
}

// "2027-01-05", perhaps with "T10:00" or "T10:00:00" after it (left in `time`).
bool SplitIso(const std::string& w, int& year, int& month, int& day, std::string_view& time) {
    // Dashes sit at fixed places 4 and 7. Only the digit fields are parsed here; ValidDate checks
    // their ranges.
    if (w.size() < 10 || w[4] != '-' || w[7] != '-') {
        return false;
    }
    const auto y = Number(std::string_view(w).substr(0, 4), 4);
    const auto m = Number(std::string_view(w).substr(5, 2), 2);
    const auto d = Number(std::string_view(w).substr(8, 2), 2);
    if (!y || !m || !d) {
        return false;
    }
    // After the ten date characters only a lowercase "t" may follow, so "2027-01-05x" is not an
    // ISO date.
    if (w.size() > 10 && w[10] != 't') {
        return false;
    }
    year = static_cast<int>(*y);
    month = static_cast<int>(*m);
    day = static_cast<int>(*d);
    // Everything after the "t" is returned unparsed. A word that ends at the "t" (eleven
    // characters) is refused, even though the fields have already been written.
    time = w.size() > 11 ? std::string_view(w).substr(11) : std::string_view();
    return w.size() != 11;
}

// English words are read in places where Russian and Ukrainian have words of
// their own.
bool IsLatin(const std::string& w) {
    // UTF-8 Cyrillic begins with a byte of 0x80 or above, so any ASCII first byte, a digit
    // included, counts as Latin.
    return !w.empty() && static_cast<unsigned char>(w.front()) < 0x80;
}

// Dates that do not exist, such as 2026-02-30, fail DateTime's own check.
bool ValidDate(int year, int month, int day) {
    return DateTime(year, month, day).IsValid();
}

}  // namespace

ReminderPhraseReader::ReminderPhraseReader(const std::vector<Word>& words, ReminderLocale locale)
    : m_words(words), m_locale(locale) {}

const std::string& ReminderPhraseReader::At(size_t i) const {
    return i < m_words.size() ? m_words[i].text : kNoWord;
}

bool ReminderPhraseReader::StartsWithDigit(size_t i) const {
    return !At(i).empty() && IsDigit(At(i).front());
}

// Returns the index of the first word not taken, which is begin when nothing was read. The caller
// has to check failed(), because a failure ends the loop the same way.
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
    for (auto reader :
         {&ReminderPhraseReader::Timer, &ReminderPhraseReader::Repeat,
          &ReminderPhraseReader::Relative, &ReminderPhraseReader::Counted,
          &ReminderPhraseReader::Date, &ReminderPhraseReader::Part, &ReminderPhraseReader::Time}) {
        // A reader can take no words and still record a problem ("last friday", "2 days ago"), so
        // failure is checked before the count, and one problem ends the component.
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
    // Lookahead spans such as {i, j + 2} can reach past the last word. The end is clipped so the
    // words named stay inside the line.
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
    // Only the first break-off is kept, and an empty span is ignored.
    if (!m_brokenOff && !words.empty()) {
        m_brokenOff = words;
    }
}

bool ReminderPhraseReader::SetDate(DateKind kind, WordSpan words) {
    const bool calendar = kind == DateKind::Calendar || kind == DateKind::MonthDay;
    // When a calendar date comes after a bare weekday, the weekday becomes a check on that date
    // instead of a second date, so "friday, 13 march" is one date and not a Conflict. This happens
    // only while no check weekday is set.
    if (calendar && m_phrase.dateKind == DateKind::Weekday && m_phrase.checkWeekday < 0) {
        // "friday, 13 march": the weekday checks the date.
        m_phrase.checkWeekday = m_phrase.weekday;
        m_phrase.checkWords = m_phrase.dateWords;
        m_phrase.dateKind = DateKind::None;
    }
    // Any other second day is a Conflict: in "tomorrow friday" the words "friday" are reported
    // against "tomorrow".
    if (m_phrase.dateKind != DateKind::None) {
        Fail(Problem::Conflict, words, m_phrase.dateWords);
        return false;
    }
    m_phrase.dateKind = kind;
    m_phrase.dateWords = words;
    // Part and Time compare their own position with this to read a "morning" or a time that comes
    // right after the day.
    m_dayEnd = words.end;
    return true;
}

bool ReminderPhraseReader::SetWeekday(DateKind kind, int weekday, WordSpan words) {
    // The merged span runs from the earlier to the later of the two phrases, so both are named as
    // one date.
    if (kind == DateKind::Weekday && m_phrase.dateKind == DateKind::NextWeek) {
        // "next week on tuesday", "на следующей неделе во вторник"
        m_phrase.dateKind = DateKind::NextWeekday;
        m_phrase.weekday = weekday;
        m_phrase.dateWords = {std::min(m_phrase.dateWords.begin, words.begin),
                              std::max(m_phrase.dateWords.end, words.end)};
        m_dayEnd = words.end;
        return true;
    }
    const bool calendar =
        m_phrase.dateKind == DateKind::Calendar || m_phrase.dateKind == DateKind::MonthDay;
    // A weekday after a calendar date ("13 march, friday") becomes the check, as in SetDate.
    if (kind == DateKind::Weekday && calendar && m_phrase.checkWeekday < 0) {
        m_phrase.checkWeekday = weekday;
        m_phrase.checkWords = words;
        m_dayEnd = words.end;
        return true;
    }
    if (!SetDate(kind, words)) {
        return false;
    }
    m_phrase.weekday = weekday;
    return true;
}

bool ReminderPhraseReader::SetTime(int seconds, bool plainHour, bool twelveHour, WordSpan words) {
    // Only one time of day per phrase: in "at 9 at 10" the second time fails against the first.
    if (m_phrase.hasTime) {
        Fail(Problem::Conflict, words, m_phrase.timeWords);
        return false;
    }
    m_phrase.hasTime = true;
    m_phrase.timeSeconds = seconds;
    m_phrase.plainHour = plainHour;
    m_phrase.twelveHour = twelveHour;
    m_phrase.timeWords = words;
    return true;
}

bool ReminderPhraseReader::SetDayPart(DayPart part, WordSpan words) {
    if (m_phrase.dayPart != DayPart::None) {
        Fail(Problem::Conflict, words, m_phrase.dayPartWords);
        return false;
    }
    m_phrase.dayPart = part;
    m_phrase.dayPartWords = words;
    return true;
}

bool ReminderPhraseReader::SetRepeat(int mask, WordSpan words) {
    if (m_phrase.weekMask != 0) {
        Fail(Problem::Conflict, words, m_phrase.repeatWords);
        return false;
    }
    m_phrase.weekMask = mask;
    m_phrase.repeatWords = words;
    m_dayEnd = words.end;
    return true;
}

// --- countdowns and moments from now ---------------------------------------

size_t ReminderPhraseReader::Timer(size_t i) {
    if (!IsOneOf(At(i), {"timer", "таймер"})) {
        return 0;
    }
    size_t j = i + 1;
    if (IsOneOf(At(j), {"for", "на"})) {
        ++j;
    }
    const auto d = ReminderDurationReader(m_words).Read(j);
    if (!d) {
        // "timer" alone is a word of the message; "timer 25 blah" is a slip.
        if (StartsWithDigit(j)) {
            // The span names "timer", the optional "for", the number and one word after it, as in
            // "timer 25 blah".
            BrokeOff({i, j + 2});
        }
        return 0;
    }
    const WordSpan words{i, d->next};
    // A day counts as 86400 seconds here, so a length of 1 day and 7200 seconds gives 93600.
    const int64_t seconds = d->days * 86400 + d->seconds;
    // A countdown runs in elapsed time; months have no fixed length.
    if (seconds <= 0 || d->months != 0) {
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
    if (!IsRelativeWord(At(i))) {
        return 0;
    }
    const auto d = ReminderDurationReader(m_words).Read(i + 1);
    if (!d) {
        if (StartsWithDigit(i + 1)) {
            // "in 5 blah" notes three words as broken off, and the words are left to the other
            // readers.
            BrokeOff({i, i + 3});
        }
        return 0;
    }
    size_t next = d->next;
    // An optional "from now" is taken into the span: "in 15 min from now".
    if (At(next) == "from" && At(next + 1) == "now") {
        next += 2;
    }
    if (At(i) == "за" && At(next) == "до") {
        // "за неделю до отпуска" is a week before something the line does
        // not date.
        Fail(Problem::Unreadable, {i, next + 2});
        // The span covers "за", the length, "до" and one word after it.
        return 0;
    }
    const WordSpan words{i, next};
    // A length of zero ("in 0 minutes") is no moment from now.
    if (d->months <= 0 && d->days <= 0 && d->seconds <= 0) {
        Fail(Problem::Unreadable, words);
        return 0;
    }
    // Relative and Counted share one slot, so "in 5 min 10 minutes later" is a Conflict.
    if (m_phrase.hasRelative) {
        Fail(Problem::Conflict, words, m_phrase.relativeWords);
        return 0;
    }
    m_phrase.hasRelative = true;
    m_phrase.relativeMonths = d->months;
    m_phrase.relativeDays = d->days;
    m_phrase.relativeSeconds = d->seconds;
    m_phrase.relativeWords = words;
    return next - i;
}

size_t ReminderPhraseReader::Counted(size_t i) {
    // "2 hours from now", "20 minutes later"; "2 days ago" has passed.
    const auto d = ReminderDurationReader(m_words).Read(i);
    if (!d) {
        return 0;
    }
    size_t next = d->next;
    if (IsAgoWord(At(next))) {
        // The Past span names the length together with "ago".
        Fail(Problem::Past, {i, next + 1});
        return 0;
    }
    if (At(next) == "from" && At(next + 1) == "now") {
        next += 2;
    } else if (At(next) == "later") {
        next += 1;
    } else {
        return 0;
    }
    if (d->months <= 0 && d->days <= 0 && d->seconds <= 0) {
        Fail(Problem::Unreadable, {i, next});
        return 0;
    }
    if (m_phrase.hasRelative) {
        Fail(Problem::Conflict, {i, next}, m_phrase.relativeWords);
        return 0;
    }
    m_phrase.hasRelative = true;
    m_phrase.relativeMonths = d->months;
    m_phrase.relativeDays = d->days;
    m_phrase.relativeSeconds = d->seconds;
    m_phrase.relativeWords = {i, next};
    return next - i;
}

// --- daily rules ------------------------------------------------------------

size_t ReminderPhraseReader::Repeat(size_t i) {
    const auto rule = ReminderRepeatReader(m_words).Read(i);
    if (!rule) {
        return 0;
    }
    const WordSpan words{i, rule->next};
    if (!SetRepeat(rule->weekMask, words)) {
        return 0;
    }
    // A rule such as "every morning" sets the part of the day as well, over the same words.
    if (rule->part != DayPart::None && !SetDayPart(rule->part, words)) {
        return 0;
    }
    return rule->next - i;
}

// --- days -------------------------------------------------------------------

size_t ReminderPhraseReader::CalendarDate(size_t i, size_t at, bool numeric) {
    ReminderDateReader dates(m_words, m_locale);
    const auto date = numeric ? dates.Numeric(i, at) : dates.Calendar(i, at);
    // A failure inside the date reader is reported as NoSuchDate over the words that reader names.
    if (dates.failed()) {
        Fail(Problem::NoSuchDate, dates.problemWords());
        return 0;
    }
    if (!date ||
        !SetDate(date->monthDay ? DateKind::MonthDay : DateKind::Calendar, {i, date->next})) {
        return 0;
    }
    m_phrase.year = date->year;
    m_phrase.month = date->month;
    m_phrase.day = date->day;
    // The date reader's weak flag is passed on unchanged.
    m_phrase.weakDate = date->weak;
    return date->next - i;
}

// Looks one word ahead and records nothing. It accepts a part-of-day word, noon or midnight, or
// anything the clock reader takes after an optional announcer; this is what admits a short weekday
// before a time ("fri 18:00").
bool ReminderPhraseReader::TimeFollows(size_t i) const {
    const std::string& w = At(i);
    if (w.empty()) {
        return false;
    }
    if (DayPartAdverb(w) != DayPart::None || DayPartNoun(w) != DayPart::None || IsNoonWord(w) ||
        IsMidnightWord(w)) {
        return true;
    }
    ReminderClockReader clock(m_words);
    const bool announced = ReminderClockReader::IsAnnouncer(w);
    return clock.Read(i, announced ? i + 1 : i, announced).has_value();
}

size_t ReminderPhraseReader::WeekdayDate(size_t i, size_t j, bool announced) {
    const std::string& w = At(j);
    if (const auto day = Weekday(w)) {
        // A short name only after a word that announces a day ("on fri") or
        // before a time ("fri 18:00"): alone it is easily a word ("SAT exam").
        const bool usable = day->form == WeekdayForm::Full ||
                            (day->form == WeekdayForm::Short && (announced || TimeFollows(j + 1)));
        // A plural form ("mondays") is neither Full nor Short, so it is not taken here and is left
        // to the other readers.
        if (!usable || !SetWeekday(DateKind::Weekday, day->day, {i, j + 1})) {
            return 0;
        }
        // An unannounced weekday that became the date, rather than a check on a calendar date,
        // marks the date weak.
        if (!announced && m_phrase.checkWeekday < 0) {
            m_phrase.weakDate = true;
        }
        return j + 1 - i;
    }
    if (IsNextWord(w) || IsThisWord(w)) {
        const auto day = Weekday(At(j + 1));
        // "next friday" gives NextWeekday, "this friday" a plain Weekday; "next mondays" is not
        // taken.
        if (day && day->form != WeekdayForm::Plural) {
            const DateKind kind = IsNextWord(w) ? DateKind::NextWeekday : DateKind::Weekday;
            return SetWeekday(kind, day->day, {i, j + 2}) ? j + 2 - i : 0;
        }
        if (IsNextWord(w) && IsWeekWord(At(j + 1))) {
            // A weekday already read is moved into next week, with the span widened to cover both
            // phrases.
            if (m_phrase.dateKind == DateKind::Weekday) {
                // "tuesday next week", "во вторник на следующей неделе"
                m_phrase.dateKind = DateKind::NextWeekday;
                m_phrase.dateWords = {std::min(m_phrase.dateWords.begin, i),
                                      std::max(m_phrase.dateWords.end, j + 2)};
                m_dayEnd = j + 2;
                return j + 2 - i;
            }
            return SetDate(DateKind::NextWeek, {i, j + 2}) ? j + 2 - i : 0;
        }
        if (IsThisWord(w) && DayPartNoun(At(j + 1)) != DayPart::None) {
            // "this evening": today's.
            if (!SetDate(DateKind::Offset, {i, j + 2}) ||
                !SetDayPart(DayPartNoun(At(j + 1)), {i, j + 2})) {
                return 0;
            }
            m_phrase.dayOffset = 0;
            return j + 2 - i;
        }
        return 0;
    }
    // "last friday" and "last week" fail as Past. Any other "last" is not taken and stays a word
    // of the message.
    if (IsLastWord(w) && (Weekday(At(j + 1)) || IsWeekWord(At(j + 1)))) {
        Fail(Problem::Past, {i, j + 2});
    }
    return 0;
}

size_t ReminderPhraseReader::Date(size_t i) {
    const bool announced = IsDateAnnouncer(At(i));
    const size_t j = announced ? i + 1 : i;
    const std::string& w = At(j);
    if (w.empty()) {
        return 0;
    }

    // Days counted from today.
    int offset = -1;
    size_t next = j + 1;
    // k skips a leading "the", so "the day after tomorrow" reads "day" at k.
    const size_t k = w == "the" ? j + 1 : j;
    if (IsTodayWord(w)) {
        offset = 0;
    } else if (IsTomorrowWord(w)) {
        offset = 1;
    } else if (IsAfterTomorrowWord(w)) {
        offset = 2;
    } else if (At(k) == "day" && At(k + 1) == "after" && IsTomorrowWord(At(k + 2))) {
        offset = 2;
        next = k + 3;
    } else if (IsYesterdayWord(w) ||
               (At(k) == "day" && At(k + 1) == "before" && At(k + 2) == "yesterday")) {
        // The span is the yesterday word itself, or "day before yesterday" counted from k.
        Fail(Problem::Past, {i, IsYesterdayWord(w) ? j + 1 : k + 3});
        return 0;
    } else if (IsTonightWord(w)) {
        // "tonight" is today with an evening part of the day, both set over the one word.
        if (!SetDate(DateKind::Offset, {i, j + 1}) || !SetDayPart(DayPart::Evening, {i, j + 1})) {
            return 0;
        }
        m_phrase.dayOffset = 0;
        return j + 1 - i;
    }
    if (offset >= 0) {
        if (!SetDate(DateKind::Offset, {i, next})) {
            return 0;
        }
        m_phrase.dayOffset = offset;
        return next - i;
    }

    // Weekdays are tried before ISO, numeric and worded dates.
    if (const size_t used = WeekdayDate(i, j, announced); used > 0 || failed()) {
        return used;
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
            const auto hh = Number(time.substr(0, 2), 2);
            const auto mm =
                time.size() >= 5 && time[2] == ':' ? Number(time.substr(3, 2), 2) : std::nullopt;
            const auto ss = time.size() == 8 && time[5] == ':' ? Number(time.substr(6, 2), 2)
                                                               : std::optional<int64_t>(0);
            // Only "hh:mm" (five characters) or "hh:mm:ss" (eight) are taken. Any other tail
            // returns 0 without a problem, so the word is not read as a date here.
            if (!hh || !mm || !ss || (time.size() != 5 && time.size() != 8)) {
                return 0;
            }
            const int h = static_cast<int>(*hh);
            const int m = static_cast<int>(*mm);
            const int s = static_cast<int>(*ss);
            // "t25:00" or "t10:60" fails as NoSuchTime over the whole word.
            if (h > 23 || m > 59 || s > 59) {
                Fail(Problem::NoSuchTime, words);
                return 0;
            }
            // The time is set before the date, so a Conflict on the time leaves the date unset.
            if (!SetTime(h * 3600 + m * 60 + s, false, false, words)) {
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

    // After "в" a number with a dot is a time of day ("в 9.30"); so it is
    // right after "today" or "tomorrow" ("завтра 10.30").
    const bool afterOffset = m_dayEnd == j && m_phrase.dateKind == DateKind::Offset;
    // Numeric dates are tried first except after "в", "во", "у" or right after an offset day; in
    // those places "9.30" is left for Time, which runs after Date.
    if (!IsOneOf(At(i), {"в", "во", "у"}) && !afterOffset) {
        if (const size_t used = CalendarDate(i, j, true); used > 0 || failed()) {
            return used;
        }
    }
    return CalendarDate(i, j, false);
}

// --- times of day -----------------------------------------------------------

size_t ReminderPhraseReader::Part(size_t i) {
    const std::string& w = At(i);
    // A word DayPartAdverb knows is read in any place. The bare-noun fallback below applies only
    // at m_dayEnd and only to a Latin word.
    DayPart part = DayPartAdverb(w);
    size_t next = i + 1;
    if (part == DayPart::None) {
        // If the third word is no part of the day, part stays None and nothing is taken.
        if (w == "in" && At(i + 1) == "the") {
            // "in the morning", "in the evening"
            part = DayPartNoun(At(i + 2));
            next = i + 3;
        } else if (w == "at" && At(i + 1) == "night") {
            part = DayPart::Night;
            next = i + 2;
        } else if (w == "с" && At(i + 1) == "утра") {
            part = DayPart::Morning;
            next = i + 2;
        } else if ((w == "после" && At(i + 1) == "обеда") ||
                   (w == "після" && At(i + 1) == "обіду")) {
            part = DayPart::Afternoon;
            next = i + 2;
        } else if (m_dayEnd == i && IsLatin(w)) {
            // "tomorrow morning", "friday evening", "every weekday morning"
            part = DayPartNoun(w);
        }
    }
    if (part == DayPart::None) {
        return 0;
    }
    return SetDayPart(part, {i, next}) ? next - i : 0;
}

size_t ReminderPhraseReader::Time(size_t i) {
    // "ровно в 12", "exactly at noon"
    const size_t lead =
        IsOneOf(At(i), {"ровно", "рівно", "exactly"}) && ReminderClockReader::IsAnnouncer(At(i + 1))
            ? 1
            : 0;
    const bool announced = ReminderClockReader::IsAnnouncer(At(i + lead));
    const size_t j = i + lead + (announced ? 1 : 0);
    const std::string& w = At(j);
    if (w.empty()) {
        return 0;
    }
    int seconds = -1;
    bool plainHour = false;
    bool twelveHour = false;
    size_t next = j + 1;
    // "twelve noon" gives 12:00, "twelve midnight" gives 0; both words are taken.
    if (w == "twelve" && (IsNoonWord(At(j + 1)) || IsMidnightWord(At(j + 1)))) {
        // "twelve noon"
        seconds = IsNoonWord(At(j + 1)) ? 12 * 3600 : 0;
        next = j + 2;
    } else if (IsNoonWord(w)) {
        seconds = 12 * 3600;
    } else if (IsMidnightWord(w)) {
        seconds = 0;
    } else if (IsOneOf(At(i), {"в", "у"}) && IsOneOf(w, {"обед", "обід"})) {
        // "в обед": lunchtime.
        seconds = 13 * 3600;
    } else {
        ReminderClockReader clock(m_words);
        // The last argument says the time stands right after a day or rule ("завтра 10.30").
        const auto reading = clock.Read(i, j, announced, m_dayEnd == j);
        if (clock.failed()) {
            Fail(clock.problem(), clock.problemWords());
            return 0;
        }
        if (reading) {
            seconds = reading->seconds;
            plainHour = reading->plainHour;
            // With a twelve-hour locale, a plain hour before 6:00 is marked twelve-hour as well:
            // "at 5" gives 18000 seconds, below 21600, so twelveHour is true.
            twelveHour = reading->twelveHour ||
                         (m_locale.twelveHourClock && plainHour && seconds < 6 * 3600);
            next = reading->next;
        }
    }
    if (At(next) == "sharp") {
        ++next;  // "at 5 sharp"
    }
    // seconds stays -1 when no reading matched, and then nothing is taken.
    if (seconds < 0 || !SetTime(seconds, plainHour, twelveHour, {i, next})) {
        return 0;
    }
    return next - i;
}
