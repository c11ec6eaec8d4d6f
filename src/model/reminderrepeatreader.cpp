/*
 * Recognises a daily rule that starts at one word and turns it into a week mask (bit 0 Sunday to
 * bit 6 Saturday), an optional part of the day, and the index of the word after the rule. Read
 * tries its forms in a fixed order and the first match wins: single rule words, then an "every"
 * word followed by a day, a group, a part of the day, a range or a list, then a plural part of the
 * day after "по", and finally an optional preposition before a group, range or list. Every lookup
 * goes through At, so reading past the last word simply fails to match.
 */
#include "model/reminderrepeatreader.h"

using namespace reminderwords;

namespace {

// All seven bits from 0 (Sunday) to 6 (Saturday), laid out like Rule::weekMask; 0x3E below is bits
// 1 to 5 and 0x41 is bits 0 and 6.
constexpr int kAllDays = 0x7F;
constexpr int kWorkDays = 0x3E;  // Monday to Friday
constexpr int kWeekEnd = 0x41;   // Saturday and Sunday

// A list names each weekday at most once; a longer list is not one, and
// reading stays bounded wherever it starts.
constexpr int kMostWeekdays = 7;

// At returns this past the last word; because it is static, the reference stays valid after the
// call.
const std::string kNoWord;

bool IsEveryWord(const std::string& w) {
    return IsOneOf(w, {"every", "each", "каждый", "каждую", "каждое", "каждые", "каждого", "кожен",
                       "кожний", "кожного", "кожну", "кожної", "кожне", "кожні"});
}

bool IsDayWord(const std::string& w) {
    return IsOneOf(w, {"day", "день", "дня"});
}

// The word before the last day of a range of weekdays: "monday to friday",
// "с понедельника по пятницу".
bool IsRangeWord(const std::string& w) {
    return IsOneOf(w, {"to", "through", "thru", "till", "until", "-", "по", "до"});
}

}  // namespace

ReminderRepeatReader::ReminderRepeatReader(const std::vector<Word>& words) : m_words(words) {}

const std::string& ReminderRepeatReader::At(size_t i) const {
    return i < m_words.size() ? m_words[i].text : kNoWord;
}

std::optional<std::pair<int, size_t>> ReminderRepeatReader::Weekdays(size_t i, bool plainFirst,
                                                                     bool shortFirst,
                                                                     bool pluralFirst) const {
    // Decides one list item. A weekday in an "every" form counts whatever the flags say, a plain
    // weekday counts only if its form is allowed, and -1 means the word is no item.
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
    // Each later item may follow an "and" word and may take any form. At most six more items are
    // read, so the list stops after seven words even if days repeat; a repeated day only sets a
    // bit that is already set.
    for (int items = 1; items < kMostWeekdays; ++items) {
        // An "and" without a weekday after it is left unread, because k stays on it: "monday and
        // call" ends before "and".
        const size_t at = IsAnd(At(k)) ? k + 1 : k;
        const int day = item(at, true, true, true);
        if (day < 0) {
            break;
        }
        mask |= 1 << day;
        k = at + 1;
    }
    // For example, "monday and thursday" starts with mask 0x02, Thursday adds 0x10 after the
    // skipped "and", and the result is 0x12 with the next word at i + 3.
    return std::make_pair(mask, k);
}

std::optional<std::pair<int, size_t>> ReminderRepeatReader::WeekdayRange(size_t i) const {
    const auto dayOf = [](std::string_view word) -> int {
        const auto day = Weekday(std::string(word));
        return day ? day->day : -1;
    };
    // Sets every day from `from` through `to` and wraps past Saturday, so "fri-mon" covers Friday,
    // Saturday, Sunday and Monday.
    const auto range = [](int from, int to) {
        int mask = 0;
        for (int day = from;; day = (day + 1) % 7) {
            mask |= 1 << day;
            if (day == to) {
                return mask;
            }
        }
    };
    const std::string& w = At(i);
    // "mon-fri", "пн-пт"
    if (const size_t dash = w.find('-'); dash != std::string::npos) {
        const int from = dayOf(std::string_view(w).substr(0, dash));
        const int to = dayOf(std::string_view(w).substr(dash + 1));
        // A word with a dash is read only as a joined range. If either half is not a weekday, or
        // both halves name the same day, the word is not tried as a spelled-out range either.
        if (from < 0 || to < 0 || from == to) {
            return std::nullopt;
        }
        // "mon-fri" gives days 1 to 5, the mask 0x3E, and uses one word.
        return std::make_pair(range(from, to), i + 1);
    }
    // "monday to friday", "from monday through friday", "с понедельника по пятницу"
    const size_t j = IsOneOf(w, {"from", "с", "з", "із", "від"}) ? i + 1 : i;
    const int from = dayOf(At(j));
    // The spelled-out form is an optional "from" word, a weekday, a range word and a second,
    // different weekday, which is three words after that optional word.
    if (from < 0 || !IsRangeWord(At(j + 1))) {
        return std::nullopt;
    }
    const int to = dayOf(At(j + 2));
    if (to < 0 || to == from) {
        return std::nullopt;
    }
    return std::make_pair(range(from, to), j + 3);
}

std::optional<std::pair<int, size_t>> ReminderRepeatReader::DayGroup(size_t i) const {
    const std::string& w = At(i);
    int mask = 0;
    bool needsDays = false;
    // There are three kinds of word: group nouns that stand alone, adjective forms that count only
    // when a word for day or days follows, and weekend words. A following day noun is taken in
    // when it is present.
    if (IsOneOf(w, {"weekdays", "workdays", "будням", "будни", "буднях", "будні"})) {
        mask = kWorkDays;
    } else if (IsOneOf(w, {"будним", "рабочим", "робочих", "будніх", "буднім", "робочі", "будний",
                           "рабочий", "будній", "буднього", "робочий", "робочого", "рабочие"})) {
        mask = kWorkDays;
        needsDays = true;
    } else if (IsOneOf(w, {"weekends", "выходным", "выходные", "вихідних", "вихідні"})) {
        mask = kWeekEnd;
    } else {
        return std::nullopt;
    }
    const bool days =
        IsOneOf(At(i + 1), {"дням", "дни", "днях", "дні", "days", "день", "дня", "днем", "днём"});
    if (needsDays && !days) {
        return std::nullopt;
    }
    // For example, "будним дням" gives the workdays mask with the next word at i + 2, while
    // "weekdays" alone ends at i + 1.
    return std::make_pair(mask, days ? i + 2 : i + 1);
}

std::optional<ReminderRepeatReader::Rule> ReminderRepeatReader::Read(size_t i) const {
    const std::string& w = At(i);
    std::optional<std::pair<int, size_t>> rule;
    DayPart part = DayPart::None;
    if (IsOneOf(w, {"daily", "everyday", "ежедневно", "щодня", "щоденно"})) {
        rule = std::make_pair(kAllDays, i + 1);
    } else if (IsOneOf(w, {"щобудня", "щобудні"})) {
        rule = std::make_pair(kWorkDays, i + 1);
    } else if (EveryDayPart(w) != DayPart::None) {
        // "щоранку", "щовечора"
        rule = std::make_pair(kAllDays, i + 1);
        part = EveryDayPart(w);
    } else if (IsEveryWord(w)) {
        const std::string& what = At(i + 1);
        if (IsDayWord(what)) {
            rule = std::make_pair(kAllDays, i + 2);
        } else if (IsOneOf(what, {"weekday", "workday", "weekdays", "workdays"})) {
            rule = std::make_pair(kWorkDays, i + 2);
        } else if (IsOneOf(what, {"weekend", "weekends"})) {
            rule = std::make_pair(kWeekEnd, i + 2);
        } else if (DayPartNoun(what) != DayPart::None) {
            // "every morning", "каждый вечер", "кожного ранку"
            rule = std::make_pair(kAllDays, i + 2);
            part = DayPartNoun(what);
        } else {
            // "каждые выходные", "кожні будні", "every monday and thursday",
            // "every mon-fri"
            rule = DayGroup(i + 1);
            if (!rule) {
                rule = WeekdayRange(i + 1);
            }
            if (!rule) {
                rule = Weekdays(i + 1, true, true, true);
            }
        }
    } else if (w == "по" && DayPartPlural(At(i + 1)) != DayPart::None) {
        // "по утрам", "по вечорах"
        rule = std::make_pair(kAllDays, i + 2);
        part = DayPartPlural(At(i + 1));
    } else {
        // "по будням", "on weekdays", "по понедельникам и четвергам",
        // "mondays", "щопонеділка", "mon-fri", "с понедельника по пятницу".
        const size_t j = IsOneOf(w, {"on", "по", "в", "у"}) ? i + 1 : i;
        rule = DayGroup(j);
        if (rule && At(j) == "вихідних" && w != "по") {
            rule.reset();  // "на вихідних" is one weekend, "по вихідних" every one
        }
        if (!rule) {
            rule = WeekdayRange(j);
        }
        if (!rule) {
            rule = Weekdays(j, false, false, true);
        }
    }
    if (!rule) {
        return std::nullopt;
    }
    // next is the word after the rule, from which the caller reads on.
    return Rule{rule->first, part, rule->second};
}
