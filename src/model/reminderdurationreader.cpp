/*
 * Reads a length of time from the words at an index as a sum of calendar months, calendar days and
 * elapsed seconds. Read calls Item again and again, allowing "and" between items and "and a half"
 * after an item of an hour or less, until an item fails or kMostItems have been read. Item reads
 * one item: a number or decimal with a unit, digits and units written together, a number in words
 * with a unit, the half and one-and-a-half words, "a" or "an" with a unit, or, first only, a unit
 * alone. Each Duration carries the index after its words.
 */
#include "model/reminderdurationreader.h"

#include <string>
#include <string_view>

#include "model/remindernumbers.h"

using namespace reminderwords;

namespace {

const std::string kNoWord;

// More items than anyone writes ("2 weeks 3 days 4 hours 5 minutes 6
// seconds" has five): a longer list is not a length of time, and reading
// stays bounded wherever it starts.
constexpr int kMostItems = 8;

// Only ASCII digits count.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

using Duration = ReminderDurationReader::Duration;

// Years and months become months, weeks and days become days, each kept apart from seconds because
// their length in seconds varies.
Duration Of(Unit unit, int64_t count, size_t next) {
    Duration d;
    switch (unit) {
        case Unit::Year:
            d.months = count * 12;
            break;
        case Unit::Month:
            d.months = count;
            break;
        case Unit::Week:
            d.days = count * 7;
            break;
        case Unit::Day:
            d.days = count;
            break;
        default:
            d.seconds = count * UnitSeconds(unit);
            break;
    }
    d.next = next;
    return d;
}

// A fraction of an hour, a minute or a second, in whole seconds; other
// units do not split ("1.5 days" is not read).
std::optional<Duration> Fraction(Unit unit, int64_t thousandths, size_t next) {
    if (unit != Unit::Hour && unit != Unit::Minute && unit != Unit::Second) {
        return std::nullopt;
    }
    // With thousandths 1500, an hour gives 1500 × 3600 / 1000 = 5400 seconds; integer division
    // drops any part of a second.
    return Of(Unit::Second, thousandths * UnitSeconds(unit) / 1000, next);
}

}  // namespace

ReminderDurationReader::ReminderDurationReader(const std::vector<Word>& words) : m_words(words) {}

const std::string& ReminderDurationReader::At(size_t i) const {
    return i < m_words.size() ? m_words[i].text : kNoWord;
}

std::optional<Duration> ReminderDurationReader::Item(size_t i, bool first,
                                                     int64_t& unitSeconds) const {
    const std::string& w = At(i);
    if (w.empty()) {
        return std::nullopt;
    }
    // Reset so that only forms passing through counted report a unit; fractions, half words and
    // run-together words leave 0 and take no "and a half".
    unitSeconds = 0;
    const auto counted = [&](Unit unit, int64_t count, size_t next) {
        unitSeconds = UnitSeconds(unit);
        return Of(unit, count, next);
    };
    // A whole number is tried before a decimal so that it is counted exactly.
    if (const auto n = Number(w)) {
        if (const auto unit = UnitWord(At(i + 1))) {
            return counted(*unit, *n, i + 2);
        }
        return std::nullopt;
    }
    if (const auto thousandths = DecimalThousandths(w)) {
        if (const auto unit = UnitWord(At(i + 1))) {
            return Fraction(*unit, *thousandths, i + 2);
        }
        return std::nullopt;
    }
    if (IsDigit(w.front())) {
        // Written together: "15min", "2h30m", "1ч30м", "1.5h".
        Duration sum;
        size_t p = 0;
        // Each part is digits with dots or commas followed by the non-digits of its unit: "2h30m"
        // splits into "2" "h" and "30" "m".
        for (int parts = 0; p < w.size(); ++parts) {
            if (parts == kMostItems) {
                return std::nullopt;
            }
            size_t q = p;
            while (q < w.size() && (IsDigit(w[q]) || w[q] == '.' || w[q] == ',')) {
                ++q;
            }
            size_t r = q;
            while (r < w.size() && !IsDigit(w[r])) {
                ++r;
            }
            const std::string count = w.substr(p, q - p);
            const auto unit = UnitWord(w.substr(q, r - q));
            // A part whose unit is unknown or empty, as a trailing "15", rejects the whole word.
            if (!unit) {
                return std::nullopt;
            }
            std::optional<Duration> part;
            if (const auto n = Number(count)) {
                part = Of(*unit, *n, 0);
            } else if (const auto thousandths = DecimalThousandths(count)) {
                part = Fraction(*unit, *thousandths, 0);
            }
            if (!part) {
                return std::nullopt;
            }
            sum.months += part->months;
            sum.days += part->days;
            sum.seconds += part->seconds;
            p = r;
        }
        // All the parts came from one word, so the length ends after it.
        sum.next = i + 1;
        return sum;
    }
    if (const auto n = NumberInWords(m_words, i)) {
        if (const auto unit = UnitWord(At(n->next))) {
            return counted(*unit, n->value, n->next + 1);
        }
        return std::nullopt;
    }
    if (IsOneOf(w, {"полчаса", "півгодини", "полчас"})) {
        return Of(Unit::Minute, 30, i + 1);
    }
    if (IsOneOf(w, {"пів", "пол"}) && IsOneOf(At(i + 1), {"часа", "години", "часу"})) {
        return Of(Unit::Minute, 30, i + 2);
    }
    if (IsOneOf(w, {"полтора", "полторы", "півтори"})) {
        const auto unit = UnitWord(At(i + 1));
        if (unit == Unit::Hour || unit == Unit::Minute) {
            // One and a half hours is 5400 seconds and of minutes 90; other units are refused.
            return Of(Unit::Second, UnitSeconds(*unit) * 3 / 2, i + 2);
        }
        return std::nullopt;
    }
    if (w == "half" && IsOneOf(At(i + 1), {"an", "a"}) && At(i + 2) == "hour") {
        return Of(Unit::Minute, 30, i + 3);
    }
    if (IsOneOf(w, {"a", "an"})) {
        if (const auto unit = SingleUnitWord(At(i + 1))) {
            return counted(*unit, 1, i + 2);
        }
        return std::nullopt;
    }
    // Later items need a count, so "2 hours day" does not read "day" as one day.
    if (first) {
        // "через час", "за годину": the unit alone is one of it.
        if (const auto unit = SingleUnitWord(w)) {
            return counted(*unit, 1, i + 1);
        }
    }
    return std::nullopt;
}

std::optional<Duration> ReminderDurationReader::Read(size_t i) const {
    Duration total;
    size_t k = i;
    int items = 0;
    // The cap bounds how far a reading can run wherever it starts.
    while (items < kMostItems) {
        size_t at = k;
        // "and" is skipped only between items, never before the first.
        if (items > 0 && IsAnd(At(at))) {
            ++at;
        }
        int64_t unitSeconds = 0;
        const std::optional<Duration> item = Item(at, items == 0, unitSeconds);
        if (!item) {
            break;
        }
        total.months += item->months;
        total.days += item->days;
        total.seconds += item->seconds;
        k = item->next;
        ++items;
        // "an hour and a half", "a minute and a half"
        if (unitSeconds > 0 && unitSeconds <= 3600 && IsAnd(At(k)) && At(k + 1) == "a" &&
            At(k + 2) == "half") {
            // "an hour and a half": the item gives 3600 seconds, the half adds 1800, and k moves
            // past "and a half".
            total.seconds += unitSeconds / 2;
            k += 3;
        }
    }
    // No item was read at i, so no length begins there.
    if (items == 0) {
        return std::nullopt;
    }
    total.next = k;
    return total;
}
