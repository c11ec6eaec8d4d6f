#pragma once

#include <string>

// The Russian weekday and month names that the Cyrillic day and month codes of
// the clock text and quick paste stand for. They are the same whatever the
// interface language is. UTF-8; empty for a number out of range.

// dayOfWeek: 1 Sunday ... 7 Saturday, as DateTime::GetDayOfWeek counts.
std::string RussianDayName(int dayOfWeek);
// month: 1 January ... 12 December.
std::string RussianMonthName(int month);
