#pragma once

#include <cstdint>

#include "model/datetime.h"

// How long the program's wake-up may rest after a whole second's tick: what
// the program knows at that moment, and the whole seconds until something can
// next need it. Nothing else wakes it but the desktop, the bus, a set clock
// or a wake from sleep, so an idle program sleeps from one thing to the next
// however far apart they are.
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
    // The spoken time's step in minutes from midnight; 0 when it is silent.
    int spokenStepMinutes = 0;
    // Something is tried again each minute (the machine's wake-up could not
    // be set).
    bool retryEachMinute = false;

    // 1 when the next whole second must be woken for, else the seconds to
    // the first of: the engine's next busy second, the clock's next minute,
    // the next spoken time, the next minute's retry.
    int64_t Seconds() const;
};
