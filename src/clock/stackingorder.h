#pragma once

#include <cstdint>
#include <vector>

// One window among the top-level windows of the screen, as the X server
// stacks them.
struct StackedWindow {
    std::uint32_t id = 0;
    // Mapped, and so drawn where nothing covers it.
    bool viewable = false;
    // A menu, a tooltip or a drag image of some program: it comes and goes
    // by itself and is never a reason to raise over it.
    bool overrideRedirect = false;
};

// Whether a window that the user sees, that is not one of `ours` and not a
// passing menu or tooltip, stands above `window` in `bottomToTop` (the
// screen's top-level windows from the bottom up). False when `window` is
// not among them.
bool IsCoveredInStack(const std::vector<StackedWindow>& bottomToTop, std::uint32_t window,
                      const std::vector<std::uint32_t>& ours);
