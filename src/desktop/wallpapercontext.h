#pragma once

#include <cstdint>
#include <string>

#include "model/datetime.h"
#include "model/datetimespan.h"

// The wallpaper changer's settings, and the record of one composition: which
// picture, how it is placed, and on what background. Copies are whole values.
class CWallpaperContext {
public:
    // m_nStyle: how the desktop places the written picture.
    static constexpr std::int32_t kStyleCentre = 0;
    static constexpr std::int32_t kStyleTile = 1;
    static constexpr std::int32_t kStyleStretch = 2;
    // m_nBackgroundStyle.
    static constexpr std::int32_t kBackgroundGradient = 0;
    static constexpr std::int32_t kBackgroundPattern = 1;
    // m_nType: the changer's own settings record the time they were applied;
    // a reminder's or day note's one-off picture does not.
    static constexpr std::int32_t kTypeChanger = 1;
    static constexpr std::int32_t kTypeOneOff = 4;

    std::int32_t m_nStyle = kStyleCentre;
    std::int32_t m_nBackgroundStyle = kBackgroundGradient;
    // 1-based index of the picture last taken; 0 before the first and after a wrap.
    std::int32_t m_nID = 0;
    std::int32_t m_nType = kTypeChanger;
    bool m_bEnabled = true;
    bool m_bShuffle = false;
    // Base colour of the gradient and the frame, 0x00BBGGRR.
    std::uint32_t m_clrBackground = 0x000000;
    // Time that must pass between two changes.
    DateTimeSpan m_dtsInterval = DateTimeSpan::FromMinutes(1440);
    // When the changer last applied a wallpaper.
    DateTime m_dtLastChanged;
    // The wallpaper folders, each followed by "*".
    std::string m_strPath;
    // The picture to compose; in the last-applied copy, the written BMP.
    std::string m_strImageFile;
    // Tile of the pattern background; empty for the built-in one.
    std::string m_strPatternFile;
};
