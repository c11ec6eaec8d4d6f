#include "model/reminderexpression.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "model/reminderdayparts.h"
#include "model/reminderphrasereader.h"
#include "model/reminderresolver.h"
#include "model/reminderwords.h"

using namespace reminderwords;
using Problem = ReminderParse::Problem;
using DateKind = ReminderPhrase::DateKind;

namespace {

const std::string kNoWord;

// The marks that part an expression from its message: "tomorrow 9:00 - dentist",
// "dentist, tomorrow 9:00".
constexpr std::string_view kSeparators[] = {" ", "-", ":", ",", ";", "\u2013", "\u2014"};

std::string_view TrimFront(std::string_view rest) {
    for (bool trimmed = true; trimmed;) {
        trimmed = false;
        for (std::string_view mark : kSeparators) {
            if (rest.starts_with(mark)) {
                rest.remove_prefix(mark.size());
                trimmed = true;
            }
        }
    }
    return rest;
}

std::string_view TrimBack(std::string_view rest) {
    for (bool trimmed = true; trimmed;) {
        trimmed = false;
        for (std::string_view mark : kSeparators) {
            if (rest.ends_with(mark)) {
                rest.remove_suffix(mark.size());
                trimmed = true;
            }
        }
    }
    return rest;
}

const std::string& At(const std::vector<Word>& words, size_t i) {
    return i < words.size() ? words[i].text : kNoWord;
}

// How many words at the start ask for a reminder rather than say what of:
// "remind me to", "please remind me", "напомни мне", "нагадай".
size_t PrefixLength(const std::vector<Word>& words) {
    size_t i = 0;
    if (IsOneOf(At(words, i), {"please", "pls", "пожалуйста", "будь-ласка"})) {
        ++i;
    }
    if (At(words, i) == "set" && IsOneOf(At(words, i + 1), {"a", "reminder"})) {
        i += At(words, i + 1) == "a" ? 2 : 1;
        if (At(words, i) != "reminder") {
            return 0;
        }
        ++i;
        if (IsOneOf(At(words, i), {"to", "for"})) {
            ++i;
        }
        return i;
    }
    if (IsOneOf(At(words, i), {"reminder", "напоминание", "нагадування"})) {
        return i + 1;
    }
    if (!IsOneOf(At(words, i), {"remind", "напомни", "напомните", "напомнить", "нагадай",
                                "нагадайте", "нагадати"})) {
        return 0;
    }
    ++i;
    if (IsOneOf(At(words, i), {"me", "us", "мне", "нам", "мені"})) {
        ++i;
    }
    if (At(words, i) == "to") {
        ++i;
    }
    return i;
}

// Whether a part of the line read apart from the others tells a time without
// doubt; one that may be a word of the message ("3rd floor", "24/7", "may 5",
// a weekday name) counts only where the line begins or ends.
bool Strong(const ReminderPhrase& p) {
    if (p.hasTime || p.hasRelative || p.hasTimer || p.weekMask != 0 || p.dayPart != DayPart::None) {
        return true;
    }
    return p.dateKind != DateKind::None && !p.weakDate;
}

bool IsDigits(std::string_view w) {
    return !w.empty() && w.find_first_not_of("0123456789") == std::string_view::npos;
}

// "9:30", "10.30", "3/15", "3/15/2026": a time or a date written in numbers.
bool LooksLikeTimeOrDate(const std::string& w) {
    const size_t mark = w.find_first_of(":./");
    if (mark == std::string::npos || mark == 0 || mark > 4) {
        return false;
    }
    const std::string_view first = std::string_view(w).substr(0, mark);
    std::string_view rest = std::string_view(w).substr(mark + 1);
    if (w[mark] == '/') {
        const size_t second = rest.find('/');
        return IsDigits(first) && IsDigits(rest.substr(0, second)) &&
               (second == std::string_view::npos || IsDigits(rest.substr(second + 1)));
    }
    // "9:30-10:00", "9:30am": the minutes are two digits, whatever follows.
    return first.size() <= 2 && IsDigits(first) && rest.size() >= 2 && IsDigits(rest.substr(0, 2));
}

// "5", "9-11": an hour, or hours, without a word to say so.
bool IsBareHours(std::string_view w) {
    const size_t dash = w.find('-');
    const std::string_view first = w.substr(0, dash);
    if (!IsDigits(first) || first.size() > 2) {
        return false;
    }
    if (dash == std::string_view::npos) {
        return true;
    }
    const std::string_view second = w.substr(dash + 1);
    return IsDigits(second) && second.size() <= 2;
}

// Words that begin a span of hours: "from 9 to 5", "с 9 до 18".
bool IsSpanWord(const std::string& w) {
    return IsOneOf(w, {"from", "to", "till", "until", "between", "с", "до", "з", "від", "по"});
}

bool IsRepeatWord(const std::string& w) {
    return IsOneOf(
        w, {"every",    "each",        "monthly",     "weekly",   "yearly",   "annually", "hourly",
            "biweekly", "fortnightly", "каждый",      "каждую",   "каждое",   "каждые",   "каждого",
            "каждом",   "ежемесячно",  "еженедельно", "ежегодно", "ежечасно", "кожен",    "кожний",
            "кожного",  "кожну",       "кожної",      "кожне",    "кожні",    "щомісяця", "щотижня",
            "щороку",   "щогодини",    "щомісячно",   "щотижнево"});
}

// Words that name a time the reminder cannot have: a weekend, a month or a
// year as a whole, the end of a period, an exception to a rule.
bool IsVagueTime(const std::vector<Word>& words, size_t i) {
    const std::string& w = At(words, i);
    if (IsOneOf(w, {"weekend", "weekends", "выходных", "вихідних", "except", "кроме", "крім",
                    "окрім", "until", "sometime", "someday"})) {
        return true;
    }
    const std::string& next = At(words, i + 1);
    if (IsOneOf(w, {"next", "this", "last"}) && IsOneOf(next, {"month", "year", "weekend"})) {
        return true;
    }
    if (IsOneOf(w, {"следующем", "этом", "прошлом", "следующий", "наступного", "цього", "минулого",
                    "наступний"}) &&
        IsOneOf(next, {"месяце", "году", "месяц", "год", "місяця", "року", "місяць", "рік"})) {
        return true;
    }
    return (w == "end" && next == "of") || (IsOneOf(w, {"конце", "кінці"}));
}

// A month as the time it is in: "в марте", "у квітні".
bool IsMonthIn(const std::string& w) {
    return IsOneOf(w, {"январе", "феврале", "марте",    "апреле",  "мае",       "июне",
                       "июле",   "августе", "сентябре", "октябре", "ноябре",    "декабре",
                       "січні",  "лютому",  "березні",  "квітні",  "травні",    "червні",
                       "липні",  "серпні",  "вересні",  "жовтні",  "листопаді", "грудні"});
}

// A holiday names a day the reader does not keep: "christmas at 9" is no
// reminder for tomorrow morning.
size_t HolidayWords(const std::vector<Word>& words, size_t i) {
    const std::string& w = At(words, i);
    if (IsOneOf(w, {"christmas", "xmas", "halloween", "valentine's", "valentines", "easter",
                    "thanksgiving", "рождество", "рождества", "пасха", "пасху", "різдво", "різдва",
                    "великдень"})) {
        return 1;
    }
    const std::string& next = At(words, i + 1);
    if ((w == "new" && IsOneOf(next, {"year", "year's", "years"})) ||
        (IsOneOf(w, {"новый", "нового", "новым", "новий", "новим"}) &&
         IsOneOf(next, {"год", "года", "годом", "рік", "року", "роком"}))) {
        return 2;
    }
    return 0;
}

struct Run {
    size_t begin = 0;
    size_t end = 0;
    bool strong = false;
    bool used = false;
};

}  // namespace

ReminderParse ParseReminderExpression(const std::string& input, const DateTime& now,
                                      int firstDayOfWeek, ReminderLocale locale) {
    const std::vector<Word> words = SplitWords(input);
    const ReminderResolver resolver(input, words);
    if (words.empty()) {
        return resolver.Error(Problem::Nothing, {});
    }
    const size_t count = words.size();
    const size_t first = PrefixLength(words);

    // Every part of the line that reads as a time, each on its own. Each
    // reading takes a bounded number of words, so this stays linear.
    std::vector<Run> runs;
    std::optional<WordSpan> brokenOff;
    for (size_t p = first; p < count;) {
        ReminderPhraseReader probe(words, locale);
        const size_t end = probe.Read(p);
        if (probe.failed()) {
            return resolver.Error(probe.problem(), probe.problemWords(), probe.otherWords());
        }
        if (!brokenOff) {
            brokenOff = probe.brokenOff();
        }
        if (end == p) {
            ++p;
            continue;
        }
        runs.push_back({p, end, Strong(probe.phrase()), false});
        p = end;
    }

    // The parts that surely tell a time make the expression together; a
    // weak part at either end of the line joins them when it fits.
    std::optional<ReminderPhraseReader> reader(std::in_place, words, locale);
    for (Run& run : runs) {
        if (run.strong) {
            reader->Read(run.begin);
            if (reader->failed()) {
                return resolver.Error(reader->problem(), reader->problemWords(),
                                      reader->otherWords());
            }
            run.used = true;
        }
    }
    for (Run& run : runs) {
        if (!run.strong && (run.begin == first || run.end == count)) {
            ReminderPhraseReader trial(*reader);
            trial.Read(run.begin);
            // What a weak part contradicts stays in the message:
            // "tomorrow 9:00 prepare for monday".
            if (!trial.failed()) {
                reader.emplace(trial);
                run.used = true;
            }
        }
    }

    std::vector<bool> inExpression(count, false);
    bool any = false;
    for (const Run& run : runs) {
        if (run.used) {
            any = true;
            for (size_t i = run.begin; i < run.end; ++i) {
                inExpression[i] = true;
            }
        }
    }
    if (brokenOff) {
        return resolver.Error(Problem::Unreadable, *brokenOff);
    }
    if (!any) {
        return resolver.Error(Problem::NoTime, {0, count});
    }

    // What is left must not say a time the expression does not hold.
    const ReminderPhrase& phrase = reader->phrase();
    const bool timeGiven = phrase.hasTime || phrase.dayPart != DayPart::None;
    for (size_t i = first; i < count; ++i) {
        if (inExpression[i]) {
            continue;
        }
        const std::string& w = words[i].text;
        if (IsRepeatWord(w) || IsVagueTime(words, i)) {
            // With the word after it, unless that one is read: "every
            // other", "next month".
            const bool pair = i + 1 < count && !inExpression[i + 1];
            return resolver.Error(Problem::Unreadable, {i, pair ? i + 2 : i + 1});
        }
        if (LooksLikeTimeOrDate(w)) {
            return resolver.Error(Problem::Unreadable, {i, i + 1});
        }
        if (phrase.dateKind == DateKind::None && !phrase.hasRelative && phrase.weekMask == 0) {
            // A month without the day read ("в марте", "in april") would be
            // lost: 10:00 is not 10:00 in March.
            if (w == "in" && i + 1 < count && Month(words[i + 1].text)) {
                return resolver.Error(Problem::Unreadable, {i, i + 2});
            }
            if ((Month(w) && !IsOneOf(w, {"may", "march", "mar"})) || IsMonthIn(w) ||
                IsOneOf(w, {"числа", "число"})) {
                return resolver.Error(Problem::Unreadable, {i, i + 1});
            }
        }
        if (const size_t holiday = HolidayWords(words, i);
            holiday > 0 && phrase.dateKind == DateKind::None && !phrase.hasRelative &&
            !phrase.hasTimer && phrase.weekMask == 0) {
            return resolver.Error(Problem::Unreadable, {i, std::min(i + holiday, count)});
        }
        if (!timeGiven && !phrase.hasTimer && !phrase.hasRelative &&
            (DayPartNoun(w) != DayPart::None || DayPartAdverb(w) != DayPart::None)) {
            // "morning run tomorrow": the morning was meant, or not.
            return resolver.Error(Problem::Unreadable, {i, i + 1});
        }
        if (!timeGiven && IsSpanWord(w) && i + 1 < count && !inExpression[i + 1] &&
            IsBareHours(words[i + 1].text)) {
            // "tomorrow from 9 to 5": hours the reminder has no room for.
            return resolver.Error(Problem::Unreadable, {i, i + 2});
        }
        if (!timeGiven && i > 0 && inExpression[i - 1] && phrase.dateKind != DateKind::None &&
            IsBareHours(w)) {
            // "tomorrow 5", "monday 9-11": an hour without "at", or a count?
            size_t from = i;
            while (from > 0 && inExpression[from - 1]) {
                --from;
            }
            return resolver.Error(Problem::Unreadable, {from, i + 1});
        }
    }

    ReminderParse parse = resolver.Resolve(phrase, now, firstDayOfWeek);
    if (!parse.ok) {
        return parse;
    }

    // The message: the words outside the expression, each piece trimmed of
    // the marks that parted it from the expression.
    std::string text;
    std::string expression;
    for (size_t i = first; i < count;) {
        size_t end = i;
        while (end < count && inExpression[end] == inExpression[i]) {
            ++end;
        }
        const std::string piece = resolver.Text({i, end});
        if (inExpression[i]) {
            expression += (expression.empty() ? "" : " ") + piece;
        } else {
            std::string_view part(piece);
            if (i > first || first > 0) {
                part = TrimFront(part);
            }
            if (end < count) {
                part = TrimBack(part);
                // "submit the report by friday", "сдать отчёт до 5 вечера"
                for (std::string_view lead :
                     {" by", " до", " к", " на", " for", " until", " till"}) {
                    if (part.ends_with(lead)) {
                        part = TrimBack(part.substr(0, part.size() - lead.size()));
                        break;
                    }
                }
            }
            // "remind me at 5 to call mom"
            if (first > 0 && i > first && (part.starts_with("to ") || part == "to")) {
                part = TrimFront(part.substr(2));
            }
            if (!part.empty()) {
                text += (text.empty() ? "" : " ") + std::string(part);
            }
        }
        i = end;
    }
    parse.value.text = text;
    parse.value.expression = expression;
    return parse;
}

CAlarmLine MakeReminder(const ReminderExpression& expression, const DateTime& now,
                        int32_t showSeconds) {
    CAlarmLine line(now, showSeconds);
    line.m_strText = expression.text;
    switch (expression.kind) {
        case ReminderExpression::Kind::Once:
            line.m_dtTime = expression.when;
            break;
        case ReminderExpression::Kind::Daily:
            line.m_bDaily = 1;
            line.m_dtTime = expression.when;
            line.m_nWeekDays = expression.weekDays;
            break;
        case ReminderExpression::Kind::Timer: {
            line.m_bTimer = 1;
            line.m_dtTime = MomentAfter(now, expression.timerSeconds);
            // As the editor keeps it: hours below a day and minutes.
            const int64_t minutes = expression.timerSeconds / 60;
            line.m_nTimerMinutes = static_cast<int32_t>(minutes / 60 % 24 * 60 + minutes % 60);
            // A countdown needs no message: it is named by what it counts.
            if (line.m_strText.empty()) {
                line.m_strText = expression.expression;
            }
            break;
        }
    }
    return line;
}
