#pragma once

#include <cstdint>
#include <string>

class CProfile;

// How a skin wants the analog clock drawn: hand colours, lengths and shape,
// shading and the day-of-month field. Colours are 0x00BBGGRR.
struct AnalogClockLook {
    std::uint32_t handsColor = 0xA0A0A0;  // hour hand and centre cap
    std::uint32_t minuteHandColor = 0xA0A0A0;
    std::uint32_t secondHandColor = 0xA0A0A0;
    std::uint32_t dateColor = 0x000000;
    bool secondPresent = true;
    bool datePresent = false;
    bool hands3D = true;
    int dateX = 76;
    int dateY = 100;
    int handType = 1;
    int secondSize = 57;
    int minuteSize = 57;
    int hourSize = 37;
    std::string face;  // AnalogClock/Skin, empty when absent
};

// Hand lengths that keep the hands on the face: above 82 the second hand
// becomes 80, the minute hand 70 and the hour hand 60; anything below 10
// becomes 10.
int ClampSecondSize(int size);
int ClampMinuteSize(int size);
int ClampHourSize(int size);

// Every key of the skin's AnalogClock section with its default, the sizes
// clamped. The minute and second hands default to the hands colour.
AnalogClockLook ReadAnalogClockLook(CProfile& store);
