#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/reminderwords.h"

// A length of time as reminders write it: "15 min", "2 hours 30 minutes",
// "1h30m", "1.5 hours", "twenty minutes", "an hour and a half", "полчаса",
// "полтора часа", "через месяц".
class ReminderDurationReader {
public:
    struct Duration {
        int64_t months = 0;   // calendar months (a year is twelve)
        int64_t days = 0;     // calendar days
        int64_t seconds = 0;  // elapsed time
        size_t next = 0;      // the word after the length
    };

    explicit ReminderDurationReader(const std::vector<reminderwords::Word>& words);

    // The length from word i on, its items one after another ("2 hours and
    // 30 minutes"). A unit alone counts as one of it only first ("через
    // час"). Nothing when no length begins there.
    std::optional<Duration> Read(size_t i) const;

private:
    std::optional<Duration> Item(size_t i, bool first, int64_t& unitSeconds) const;
    const std::string& At(size_t i) const;

    const std::vector<reminderwords::Word>& m_words;
};
