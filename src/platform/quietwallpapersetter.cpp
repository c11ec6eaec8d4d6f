/*
 * Delegates to the wrapped setter. Only the first failure's reason is written to standard error,
 * but every failure still returns false and fills error.
 */
#include "platform/quietwallpapersetter.h"

#include <cstdio>

bool QuietWallpaperSetter::Apply(const std::string& bmpPath, int style, std::string* error) {
    std::string reason;
    if (m_inner && m_inner->Apply(bmpPath, style, &reason)) {
        return true;
    }
    if (!m_inner) {
        reason = "no wallpaper setter";
    }
    if (!m_reported) {
        m_reported = true;
        std::fprintf(stderr, "zorvane: cannot set the desktop wallpaper: %s\n", reason.c_str());
        std::fflush(stderr);
    }
    if (error) {
        *error = reason;
    }
    return false;
}
