#pragma once

#include <cstdint>

#include "model/datetime.h"

// How long the program's wake-up may rest after a whole second's tick: what
// the frame knows at that moment, and the whole seconds until something can
// next need it. The pulse itself never rests past the next whole minute, the
// moment the spoken time, the minute's clock text and the last moment seen
// are due.
struct PulseRest {
    DateTime now;           // the tick's moment
    DateTime nextBusyTick;  // the engine's next busy second; invalid: none known
    bool clockShown = false;
    bool clockChangesOnlyOnMinutes = false;
    // A window of the program other than the on-screen clock is on screen:
    // the user is at work, and what it shows may follow the tick.
    bool windowOpen = false;
    // The wallpaper changer counts its interval from any second.
    bool wallpaperChanging = false;

    // 1 when the next whole second must be woken for, else the seconds to
    // the engine's next busy one.
    int64_t Seconds() const;
};
