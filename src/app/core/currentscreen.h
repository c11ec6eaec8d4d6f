#pragma once

#include "app/screeninfo.h"

// The primary screen as the settings' placement rules see it: its size, its
// logical resolution and the desktop colour (black: the desktop's own colour
// is not known on every Linux desktop).
ScreenInfo CurrentScreenInfo();
