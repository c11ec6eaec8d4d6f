/*
 * Reads a skin's AnalogClock section into an AnalogClockLook and passes the hand lengths through
 * the three clamps before storing them. The clamps share one rule and differ only in what an
 * over-long hand becomes.
 */
#include "skin/analogclocklook.h"

#include "skin/profile.h"

namespace {

constexpr const char* kSection = "AnalogClock";
constexpr int kLongest = 82;
constexpr int kShortest = 10;

// A size above kLongest becomes the hand's own replacement, not kLongest: 90 becomes 80 for the
// second hand and 60 for the hour hand, while 82 stays 82 and 3 becomes 10.
int Clamp(int size, int tooLongBecomes) {
    if (size > kLongest) {
        return tooLongBecomes;
    }
    return size < kShortest ? kShortest : size;
}

}  // namespace

int ClampSecondSize(int size) {
    return Clamp(size, 80);
}

int ClampMinuteSize(int size) {
    return Clamp(size, 70);
}

int ClampHourSize(int size) {
    return Clamp(size, 60);
}

AnalogClockLook ReadAnalogClockLook(CProfile& store) {
    const AnalogClockLook defaults;
    AnalogClockLook look;
    look.handsColor = store.GetColor(kSection, "HandsColor", defaults.handsColor);
    // Read after handsColor, so a skin that names only HandsColor gives all three hands that
    // colour.
    look.minuteHandColor = store.GetColor(kSection, "MinuteHandColor", look.handsColor);
    look.secondHandColor = store.GetColor(kSection, "SecondHandsColor", look.handsColor);
    look.secondPresent = store.GetInt(kSection, "IsSecondPresent", 1) != 0;
    look.datePresent = store.GetInt(kSection, "IsDatePresent", 0) != 0;
    look.dateX = store.GetInt(kSection, "DateX", defaults.dateX);
    look.dateY = store.GetInt(kSection, "DateY", defaults.dateY);
    look.hands3D = store.GetInt(kSection, "Is3DHands", 1) != 0;
    look.handType = store.GetInt(kSection, "HandType", defaults.handType);
    look.dateColor = store.GetColor(kSection, "DateColor", defaults.dateColor);
    look.secondSize = ClampSecondSize(store.GetInt(kSection, "SecondSize", defaults.secondSize));
    look.minuteSize = ClampMinuteSize(store.GetInt(kSection, "MinuteSize", defaults.minuteSize));
    look.hourSize = ClampHourSize(store.GetInt(kSection, "HourSize", defaults.hourSize));
    look.face = store.GetString(kSection, "Skin", "");
    return look;
}
