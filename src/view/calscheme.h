#pragma once

#include <cstdint>

#include "view/systemcolors.h"

class CProfile;

// The calendar's colours (0x00BBGGRR), named after their keys in the skin's
// Calendar section. The calendar holds one and every day cell a copy.
struct CalScheme {
    std::uint32_t clBackground = 0;         // window background
    std::uint32_t clBackground1 = 0;        // days of the shown month, navigation controls
    std::uint32_t clButtonShadow = 0;       // 3-D shadow of the navigation controls
    std::uint32_t clFree = 0x785ADC;        // day off of the shown month
    std::uint32_t clFreeDimmed = 0x785A96;  // day off of another month
    std::uint32_t clAnniversary = 0x008000;
    std::uint32_t clAnniversaryDimmed = 0x508050;
    std::uint32_t clDimmed = 0x505050;  // days of other months
    std::uint32_t clText = 0;           // days of the shown month, navigation text
    std::uint32_t clHighLightText = 0;  // the selected day
    std::uint32_t clWeekendBrush = 0;   // kept with the skin; nothing is drawn with it
    std::uint32_t clSelectedBrush = 0;  // fill of the selected day
    std::uint32_t clDimmedBrush = 0;    // fill of days of other months
    std::uint32_t clNotesFrame = 0;     // frame of a day with note text
    std::uint32_t clDaysColor = 0;      // weekday header

    // The colours before any skin is applied.
    static CalScheme Initial(const SystemColors& system);
    // The Calendar section of a skin; a missing key takes its skin default.
    static CalScheme FromSkin(CProfile& store, const SystemColors& system);
    // Calendar/clButtonHighlight: only the month list uses it.
    static std::uint32_t ButtonHighlightFromSkin(CProfile& store, const SystemColors& system);

    bool operator==(const CalScheme&) const = default;
};
