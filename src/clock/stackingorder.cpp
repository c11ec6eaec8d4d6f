/*
 * Decides from a bottom-to-top list of top-level windows whether another visible window, one that
 * the window manager handles, lies above a given window.
 */
#include "clock/stackingorder.h"

#include <algorithm>

bool IsCoveredInStack(const std::vector<StackedWindow>& bottomToTop, std::uint32_t window,
                      const std::vector<std::uint32_t>& ours) {
    const auto self = std::find_if(bottomToTop.begin(), bottomToTop.end(),
                                   [window](const StackedWindow& w) { return w.id == window; });
    if (self == bottomToTop.end()) {
        return false;
    }
    // Only entries after `window` count; for example, [A, W, B] with B viewable, not
    // override-redirect and not in `ours` gives true.
    return std::any_of(std::next(self), bottomToTop.end(), [&ours](const StackedWindow& w) {
        return w.viewable && !w.overrideRedirect &&
               std::find(ours.begin(), ours.end(), w.id) == ours.end();
    });
}
