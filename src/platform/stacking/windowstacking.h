#pragma once

#include <cstdint>
#include <optional>

struct xcb_connection_t;

// Whether `window` (or the frame a window manager put around it) is the
// topmost window shown on its X11 screen: no viewable window lies above it.
// Nothing when that cannot be told; a caller that wants to stay on top then
// simply raises the window.
std::optional<bool> IsTopmostWindow(xcb_connection_t* connection, uint32_t window);

// The same over this program's own X11 connection; nothing without one
// (another platform, or no display).
std::optional<bool> IsTopmostWindow(uintptr_t window);
