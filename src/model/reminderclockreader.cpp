/*
 * Reads a clock time from a list of words at a given position, in English, Russian or Ukrainian,
 * in digits ("9:30pm") or in words ("half past seven", "о сьомій"). Read picks Digits or InWords
 * by the first character. Both hand the hour and minute they found to Finish, which takes an hour
 * word, am/pm or part of the day, refuses counts and bare numbers, and range-checks the hour and
 * minute. An impossible time records NoSuchTime and the words it covers.
 */
#include "model/reminderclockreader.h"

#include <string>

#include "model/reminderdayparts.h"
#include "model/remindernumbers.h"

using namespace reminderwords;

namespace {

// Returned for positions past the end, so lookahead never goes out of bounds and matches no word.
const std::string kNoWord;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Words that may follow a whole hour: "at 9 o'clock", "в 9 часов", "о 9 годині".
bool IsHourWord(const std::string& w) {
    return IsOneOf(
        w, {"o'clock", "oclock", "час", "часа", "часов", "ч", "годині", "година", "годины", "год"});
}

// "am" / "pm": 1 before noon, 2 after, 0 neither.
int AmPm(std::string_view w) {
    if (w == "am" || w == "a.m" || w == "a.m.") {
        return 1;
    }
    if (w == "pm" || w == "p.m" || w == "p.m.") {
        return 2;
    }
    return 0;
}

}  // namespace

ReminderClockReader::ReminderClockReader(const std::vector<Word>& words) : m_words(words) {}

bool ReminderClockReader::IsAnnouncer(const std::string& w) {
    return IsOneOf(w, {"at", "@", "в", "во", "о", "об", "у", "к"});
}

const std::string& ReminderClockReader::At(size_t i) const {
    return i < m_words.size() ? m_words[i].text : kNoWord;
}

std::optional<ReminderClockReader::Reading> ReminderClockReader::Refuse(WordSpan words) {
    // Clamps the span to the words that exist before recording it.
    if (words.end > m_words.size()) {
        words.end = m_words.size();
    }
    m_problem = ReminderProblem::NoSuchTime;
    m_problemWords = words;
    return std::nullopt;
}

std::optional<ReminderClockReader::Reading> ReminderClockReader::Read(size_t from, size_t i,
                                                                      bool announced,
                                                                      bool afterDay) {
    const std::string& w = At(i);
    if (w.empty()) {
        return std::nullopt;
    }
    // An empty word or a position past the end reads nothing.
    return IsDigit(w.front()) ? Digits(from, i, announced, afterDay) : InWords(from, i, announced);
}

std::optional<ReminderClockReader::Reading> ReminderClockReader::Digits(size_t from, size_t i,
                                                                        bool announced,
                                                                        bool afterDay) {
    const std::string& w = At(i);
    size_t p = 0;
    while (p < w.size() && IsDigit(w[p])) {
        ++p;
    }
    // Three or more digits cannot be an hour.
    if (p > 2) {
        return std::nullopt;
    }
    const int hour = static_cast<int>(*Number(std::string_view(w).substr(0, p), 2));
    int minute = 0;
    int second = 0;
    bool withMinutes = false;
    // "9.30" and "9-30" only after a word that announces a time (a dot also
    // after a day): alone they may be a date or a count.
    if (p < w.size() &&
        (w[p] == ':' || (announced && (w[p] == '.' || w[p] == '-')) || (afterDay && w[p] == '.'))) {
        const auto mm = Number(std::string_view(w).substr(p + 1, 2), 2);
        // Exactly two minute digits must follow: "9:5" is refused.
        if (!mm || p + 3 > w.size()) {
            return std::nullopt;
        }
        minute = static_cast<int>(*mm);
        withMinutes = true;
        // Steps past the separator and the two digits.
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
    // Any text left must be am or pm, as in "9pm"; other trailing text means the word is not a
    // time.
    if (p < w.size()) {
        meridiem = AmPm(std::string_view(w).substr(p));
        if (meridiem == 0) {
            return std::nullopt;
        }
    }
    return Finish(from, i + 1, hour, minute, second, withMinutes, meridiem, announced, false);
}

std::optional<ReminderClockReader::Reading> ReminderClockReader::InWords(size_t from, size_t i,
                                                                         bool announced) {
    const std::string& w = At(i);
    // "half past seven", "quarter past 7", "quarter to eight"
    if ((w == "half" && At(i + 1) == "past") ||
        (w == "quarter" && IsOneOf(At(i + 1), {"past", "to", "till"}))) {
        std::optional<NumberReading> hour;
        if (const auto n = Number(At(i + 2), 2)) {
            hour = NumberReading{static_cast<int>(*n), i + 3};
        } else {
            hour = NumberInWords(m_words, i + 2);
        }
        if (!hour || hour->value < 1 || hour->value > 12) {
            return std::nullopt;
        }
        int h = hour->value;
        // "half past" is :30, "quarter past" :15. "to" and "till" go back one hour to :45, so
        // "quarter to eight" is 7:45 and "quarter to one" is 12:45.
        int minute = w == "half" ? 30 : 15;
        if (At(i + 1) != "past") {
            h = h == 1 ? 12 : h - 1;
            minute = 45;
        }
        return Finish(from, hour->next, h, minute, 0, true, 0, true, true);
    }
    // Without an announcing word, only a number in words followed by am/pm or o'clock counts, and
    // only up to 12.
    if (!announced) {
        // Only "seven pm", "seven o'clock": a number in words alone is a count.
        const auto hour = NumberInWords(m_words, i);
        if (!hour || hour->value > 12 ||
            (AmPm(At(hour->next)) == 0 && !IsOneOf(At(hour->next), {"o'clock", "oclock"}))) {
            return std::nullopt;
        }
        return Finish(from, hour->next, hour->value, 0, 0, false, 0, false, true);
    }
    // "в половине восьмого", "о пів на восьму": half an hour before the hour named.
    if ((w == "половине" && OrdinalHourOfHalf(At(i + 1))) ||
        (IsOneOf(w, {"пів", "пiв"}) && At(i + 1) == "на" && OrdinalHourOfHalf(At(i + 2)))) {
        const size_t at = w == "половине" ? i + 1 : i + 2;
        const int next = *OrdinalHourOfHalf(At(at));
        // Half an hour before the hour the ordinal names, with 1 wrapping to 12.
        return Finish(from, at + 1, next == 1 ? 12 : next - 1, 30, 0, true, 0, true, true);
    }
    // "о сьомій", "о сьомій тридцять"
    std::optional<NumberReading> hour;
    // An ordinal hour form is a time after any announcing word. A cardinal one only after these
    // words and never the small counts listed.
    if (const auto ordinal = OrdinalHourAt(w)) {
        hour = NumberReading{*ordinal, i + 1};
    } else if (IsOneOf(At(from), {"at", "@", "в", "во", "к"}) &&
               !IsOneOf(w, {"один", "одна", "одну", "две", "дві"})) {
        // A count after "в" is not always an hour ("в два раза", "в одну
        // сторону"), nor after "о" and "у", where Ukrainian says "о сьомій".
        hour = NumberInWords(m_words, i);
        if (hour && IsOneOf(At(hour->next), {"раза", "раз", "рази", "разы"})) {
            hour.reset();
        }
    }
    if (!hour || hour->value > 23) {
        return std::nullopt;
    }
    // "at seven thirty", "в семь пятнадцать"
    int minute = 0;
    bool withMinutes = false;
    size_t next = hour->next;
    // A second number under 60 becomes the minutes unless a unit word follows it, so "в семь
    // пятнадцать" is 7:15 but a following unit leaves it out.
    if (const auto minutes = NumberInWords(m_words, next); minutes && minutes->value < 60) {
        if (!UnitWord(At(minutes->next))) {
            minute = minutes->value;
            withMinutes = true;
            next = minutes->next;
        }
    }
    return Finish(from, next, hour->value, minute, 0, withMinutes, 0, true, true);
}

std::optional<ReminderClockReader::Reading> ReminderClockReader::Finish(
    size_t from, size_t next, int hour, int minute, int second, bool withMinutes, int meridiem,
    bool announced, bool inWords) {
    bool hourWord = false;
    // An hour word follows only a whole hour, and it is consumed before am/pm or the part of the
    // day is looked for.
    if (!withMinutes && IsHourWord(At(next))) {
        hourWord = true;
        ++next;
    }
    DayPart part = DayPart::None;
    if (meridiem == 0) {
        // am/pm already read inside a digit word is kept; otherwise the next word may give it or a
        // part of the day.
        meridiem = AmPm(At(next));
        if (meridiem == 0) {
            part = HourDayPart(At(next));
        }
        if (meridiem != 0 || part != DayPart::None) {
            ++next;
        }
    }
    // "в 2 раза больше": a count of times, not a time.
    if (IsOneOf(At(next), {"раза", "раз", "рази", "разы"})) {
        return std::nullopt;
    }
    const bool placed = meridiem != 0 || part != DayPart::None;
    // A bare number counts as a time only after an announcing word, with minutes, with am/pm or a
    // part of the day, or followed by o'clock.
    if (!withMinutes && !placed && !announced &&
        !(hourWord && IsOneOf(At(next - 1), {"o'clock", "oclock"}))) {
        return std::nullopt;  // a bare number is not a time: "buy 2 loaves"
    }
    const WordSpan words{from, next};
    if (meridiem != 0) {
        if (hour < 1 || hour > 12) {
            return Refuse(words);
        }
        // 12am gives 0, 12pm gives 12, 7pm gives 19. A 0 or 13 with am/pm is refused.
        hour = hour % 12 + (meridiem == 2 ? 12 : 0);
    } else if (part != DayPart::None) {
        // "в 9 вечера" is 21:00; "в 15 часов дня" stays as it is.
        if (hour > 12 && Within(part, hour)) {
            // as it is
        } else if (const auto placedHour = HourIn(part, hour)) {
            hour = *placedHour;
        } else {
            return Refuse(words);
        }
    }
    if (hour > 23 || minute > 59 || second > 59) {
        return Refuse(words);
    }
    Reading reading;
    reading.seconds = hour * 3600 + minute * 60 + second;
    reading.next = next;
    // plainHour marks an hour from 1 to 12 with nothing placing it before or after noon.
    reading.plainHour = !placed && hour >= 1 && hour <= 12;
    // twelveHour further needs the hour in words or without minutes, so "9:30" written in digits
    // is not counted.
    reading.twelveHour = reading.plainHour && (inWords || !withMinutes);
    return reading;
}
