#include "model/reminderexpression.h"

#include <algorithm>
#include <ctime>
#include <optional>
#include <string_view>
#include <vector>

#include "model/reminderphrasereader.h"
#include "model/reminderwords.h"

using reminderwords::Word;
using Problem = ReminderParse::Problem;
using DateKind = ReminderPhrase::DateKind;

namespace {

constexpr int kSecondsPerDay = 86400;

// 0 Sunday ... 6 Saturday; day 0, 1899-12-30, was a Saturday.
int WeekdayOf(int64_t day) {
    return static_cast<int>(((day + 6) % 7 + 7) % 7);
}

// The wall-clock moment `seconds` into day `day`. A moment the clocks skip
// (the hour lost when summer time begins) would never come, so it moves on
// by the length of the gap, as the C library resolves it.
DateTime LocalMoment(int64_t day, int seconds) {
    const DateTime moment = DateTime::FromDayAndSeconds(day, seconds);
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

// `seconds` of real time after `moment`, whatever the clocks do meanwhile.
DateTime After(const DateTime& moment, int64_t seconds) {
    const std::time_t t = moment.ToTimeT();
    if (t == static_cast<std::time_t>(-1) || !moment.IsValid()) {
        return DateTime::MakeInvalid();
    }
    return DateTime::FromTimeT(t + static_cast<std::time_t>(seconds));
}

WordSpan Union(WordSpan a, WordSpan b) {
    if (a.empty()) {
        return b;
    }
    if (b.empty()) {
        return a;
    }
    return {std::min(a.begin, b.begin), std::max(a.end, b.end)};
}

class Resolver {
public:
    Resolver(const std::string& input, const std::vector<Word>& words)
        : m_input(input), m_words(words) {}

    // The words of a span as typed, blanks between them made single.
    std::string Text(WordSpan span) const {
        std::string text;
        for (size_t i = span.begin; i < span.end && i < m_words.size(); ++i) {
            if (!text.empty()) {
                text += ' ';
            }
            text.append(m_input, m_words[i].begin, m_words[i].end - m_words[i].begin);
        }
        return text;
    }

    ReminderParse Error(Problem problem, WordSpan words, WordSpan other = {}) const {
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
                parse.error =
                    "\"" + parse.otherWords + "\" and " + quoted + " contradict each other";
                break;
            case Problem::NeedsTime:
                parse.error = quoted + " needs a time of day";
                break;
            case Problem::OutOfRange:
                parse.error = "too far ahead: " + quoted;
                break;
        }
        return parse;
    }

    ReminderParse Resolve(const ReminderPhrase& p, const DateTime& now, int firstDayOfWeek) const;

private:
    const std::string& m_input;
    const std::vector<Word>& m_words;
};

ReminderParse Success(ReminderExpression::Kind kind, const DateTime& when) {
    ReminderParse parse;
    parse.ok = true;
    parse.value.kind = kind;
    parse.value.when = when;
    return parse;
}

ReminderParse Resolver::Resolve(const ReminderPhrase& p, const DateTime& now,
                                int firstDayOfWeek) const {
    int64_t today = 0;
    int nowSeconds = 0;
    const WordSpan all{0, m_words.size()};
    if (!now.GetDayAndSeconds(today, nowSeconds)) {
        return Error(Problem::OutOfRange, all);
    }
    const bool hasDate = p.dateKind != DateKind::None;

    if (p.hasTimer) {
        for (const auto& [present, words] :
             {std::pair{hasDate, p.dateWords}, std::pair{p.hasTime, p.timeWords},
              std::pair{p.hasRelative, p.relativeWords},
              std::pair{p.weekMask != 0, p.repeatWords}}) {
            if (present) {
                return Error(Problem::Conflict, words, p.timerWords);
            }
        }
        const DateTime end = After(now, p.timerSeconds);
        if (!end.IsValid()) {
            return Error(Problem::OutOfRange, p.timerWords);
        }
        ReminderParse parse = Success(ReminderExpression::Kind::Timer, end);
        parse.value.timerSeconds = p.timerSeconds;
        return parse;
    }

    if (p.weekMask != 0) {
        if (hasDate) {
            return Error(Problem::Conflict, p.dateWords, p.repeatWords);
        }
        if (p.hasRelative) {
            return Error(Problem::Conflict, p.relativeWords, p.repeatWords);
        }
        if (!p.hasTime) {
            return Error(Problem::NeedsTime, p.repeatWords);
        }
        // A daily reminder keeps hours and minutes only.
        ReminderParse parse =
            Success(ReminderExpression::Kind::Daily,
                    DateTime::FromDayAndSeconds(today, p.timeSeconds - p.timeSeconds % 60));
        parse.value.weekDays = p.weekMask;
        return parse;
    }

    if (p.hasRelative) {
        if (hasDate) {
            return Error(Problem::Conflict, p.dateWords, p.relativeWords);
        }
        if (p.hasTime && p.relativeSeconds > 0) {
            return Error(Problem::Conflict, p.timeWords, p.relativeWords);
        }
        // Days count on the calendar (the same time of day), hours and
        // minutes as time that passes.
        DateTime moment = now;
        if (p.relativeDays > 0 || p.hasTime) {
            moment = LocalMoment(today + p.relativeDays, p.hasTime ? p.timeSeconds : nowSeconds);
        }
        if (p.relativeSeconds > 0) {
            moment = After(moment, p.relativeSeconds);
        }
        if (!moment.IsValid()) {
            return Error(Problem::OutOfRange, Union(p.relativeWords, p.timeWords));
        }
        return Success(ReminderExpression::Kind::Once, moment);
    }

    const int seconds = p.hasTime ? p.timeSeconds : nowSeconds;
    const WordSpan words = Union(p.dateWords, p.timeWords);
    const int weekday = WeekdayOf(today);
    const int firstDay = firstDayOfWeek >= 1 && firstDayOfWeek <= 7 ? firstDayOfWeek - 1 : 1;
    const int64_t weekStart = today - (weekday - firstDay + 7) % 7;
    DateTime moment;
    switch (p.dateKind) {
        case DateKind::None:
            moment = LocalMoment(today, seconds);
            if (moment < now) {
                moment = LocalMoment(today + 1, seconds);
            }
            break;
        case DateKind::Offset:
            moment = LocalMoment(today + p.dayOffset, seconds);
            if (moment < now) {
                return Error(Problem::Past, words);
            }
            break;
        case DateKind::Weekday: {
            const int64_t day = today + (p.weekday - weekday + 7) % 7;
            moment = LocalMoment(day, seconds);
            if (moment < now) {
                moment = LocalMoment(day + 7, seconds);
            }
            break;
        }
        case DateKind::NextWeekday:
            moment = LocalMoment(weekStart + 7 + (p.weekday - firstDay + 7) % 7, seconds);
            break;
        case DateKind::NextWeek:
            moment = LocalMoment(weekStart + 7, seconds);
            break;
        case DateKind::Calendar:
            if (p.year != 0) {
                moment = LocalMoment(DateTime(p.year, p.month, p.day).GetDayNumber(), seconds);
                if (moment < now) {
                    return Error(Problem::Past, words);
                }
            } else {
                // The next time the date comes: 29 February may be years away.
                moment = DateTime::MakeInvalid();
                for (int year = now.GetYear(); year <= now.GetYear() + 8; ++year) {
                    const DateTime date(year, p.month, p.day);
                    if (!date.IsValid()) {
                        continue;
                    }
                    const DateTime candidate = LocalMoment(date.GetDayNumber(), seconds);
                    if (!(candidate < now)) {
                        moment = candidate;
                        break;
                    }
                }
            }
            break;
    }
    if (!moment.IsValid()) {
        return Error(Problem::OutOfRange, words);
    }
    return Success(ReminderExpression::Kind::Once, moment);
}

// The marks that part an expression from its message: "tomorrow 9:00 - dentist",
// "dentist, tomorrow 9:00".
constexpr std::string_view kSeparators[] = {" ", "-", ":", ",", ";", "\u2013", "\u2014"};

std::string TrimFront(const std::string& text) {
    std::string_view rest(text);
    for (bool trimmed = true; trimmed;) {
        trimmed = false;
        for (std::string_view mark : kSeparators) {
            if (rest.starts_with(mark)) {
                rest.remove_prefix(mark.size());
                trimmed = true;
            }
        }
    }
    return std::string(rest);
}

std::string TrimBack(const std::string& text) {
    std::string_view rest(text);
    for (bool trimmed = true; trimmed;) {
        trimmed = false;
        for (std::string_view mark : kSeparators) {
            if (rest.ends_with(mark)) {
                rest.remove_suffix(mark.size());
                trimmed = true;
            }
        }
    }
    return std::string(rest);
}

}  // namespace

ReminderParse ParseReminderExpression(const std::string& input, const DateTime& now,
                                      int firstDayOfWeek) {
    const std::vector<Word> words = reminderwords::SplitWords(input);
    const Resolver resolver(input, words);
    if (words.empty()) {
        return resolver.Error(Problem::Nothing, {});
    }
    const size_t count = words.size();

    // The expression at the start of the line.
    std::optional<ReminderPhraseReader> found;
    WordSpan expression;
    WordSpan message;
    std::optional<WordSpan> brokenOff;
    {
        ReminderPhraseReader reader(words);
        const size_t end = reader.Read(0);
        if (reader.failed()) {
            return resolver.Error(reader.problem(), reader.problemWords(), reader.otherWords());
        }
        if (end > 0) {
            expression = {0, end};
            message = {end, count};
            found.emplace(reader);
        }
        brokenOff = reader.brokenOff();
    }

    // Or else at its end: the longest tail that is all expression.
    std::optional<ReminderPhraseReader> failure;
    for (size_t start = 1; !found && start < count; ++start) {
        ReminderPhraseReader reader(words);
        const size_t end = reader.Read(start);
        if (reader.failed()) {
            if (!failure) {
                failure.emplace(reader);
            }
            continue;
        }
        if (!brokenOff) {
            brokenOff = reader.brokenOff();
        }
        if (end == count) {
            expression = {start, count};
            message = {0, start};
            found.emplace(reader);
        }
    }

    if (!found) {
        if (failure) {
            return resolver.Error(failure->problem(), failure->problemWords(),
                                  failure->otherWords());
        }
        if (brokenOff) {
            return resolver.Error(Problem::Unreadable, *brokenOff);
        }
        return resolver.Error(Problem::NoTime, {0, count});
    }

    ReminderParse parse = resolver.Resolve(found->phrase(), now, firstDayOfWeek);
    if (parse.ok) {
        const std::string text = resolver.Text(message);
        parse.value.text = message.begin == 0 ? TrimBack(text) : TrimFront(text);
    }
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
            line.m_dtTime = After(now, expression.timerSeconds);
            // As the editor keeps it: hours below a day and minutes.
            const int64_t minutes = expression.timerSeconds / 60;
            line.m_nTimerMinutes = static_cast<int32_t>(minutes / 60 % 24 * 60 + minutes % 60);
            break;
        }
    }
    return line;
}
