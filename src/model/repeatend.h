#pragma once

#include <cstdint>

#include "model/datetime.h"

// Where a repetition taken from a calendar ends (its COUNT or UNTIL). The
// document file has no room for it: it stays with the record while the
// program runs, and an export writes it back into the repeat rule, so an
// ended or ending series does not come back endless elsewhere. The program
// itself repeats the record as the record says.
struct RepeatEnd {
    // How many occurrences the calendar's rule gave; 0 when it gave an end
    // moment, or when the count does not fit the record (a series split
    // into several notes).
    int32_t count = 0;
    // The last occurrence, local: a reminder's moment, a day note's date;
    // invalid when not known.
    DateTime last = DateTime::MakeInvalid();

    bool IsSet() const { return count > 0 || last.IsValid(); }
};
