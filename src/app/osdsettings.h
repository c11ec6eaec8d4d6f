#pragma once

#include "clock/osdlook.h"

class AppSettings;

// The looks of the two on-screen windows, the clock and the alarm text, as
// the settings hold them, in both directions.
OsdLook ClockLookOf(const AppSettings& settings);
OsdLook TextLookOf(const AppSettings& settings);
void StoreClockLook(const OsdLook& look, AppSettings& settings);
void StoreTextLook(const OsdLook& look, AppSettings& settings);
