// Feeds arbitrary bytes to the reader of one-line reminders. It must answer
// every input: a reading with a valid moment, or a reason naming words of the
// input.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/reminderexpression.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    // The last day of February of a leap year, near midnight.
    const DateTime now(2028, 2, 29, 23, 59, 30);
    for (int firstDay : {1, 2}) {
        const ReminderParse parse = ParseReminderExpression(input, now, firstDay);
        if (!parse.ok) {
            if (parse.error.empty() || parse.problem == ReminderParse::Problem::None) {
                std::abort();
            }
            continue;
        }
        if (!parse.value.when.IsValid() || parse.value.text.size() > input.size()) {
            std::abort();
        }
        // The message, or for a countdown without one, its expression.
        const CAlarmLine line = MakeReminder(parse.value, now);
        const bool named =
            parse.value.text.empty() && parse.value.kind == ReminderExpression::Kind::Timer;
        if (line.m_strText != (named ? parse.value.expression : parse.value.text) ||
            line.m_strText.size() > input.size() || !line.m_dtTime.IsValid()) {
            std::abort();
        }
    }
    return 0;
}
