#pragma once

#include "model/manualclock.h"

using TestClock = ManualClock;
