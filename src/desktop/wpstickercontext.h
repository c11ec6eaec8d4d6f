#pragma once

#include <cstdint>
#include <string>

#include "desktop/basestaticcontext.h"
#include "model/datetime.h"

// One look of a text block painted into the wallpaper, read from a sticker
// skin. An active sticker is a whole copy of its skin's context with the text
// and the expiry filled in.
class CWPStickerContext : public CBaseStaticContext {
public:
    // Bits of m_nAlign: one horizontal and one vertical.
    static constexpr std::uint32_t kAlignTop = 1;
    static constexpr std::uint32_t kAlignBottom = 2;
    static constexpr std::uint32_t kAlignLeft = 4;
    static constexpr std::uint32_t kAlignRight = 8;
    static constexpr std::uint32_t kAlignHCenter = 16;
    static constexpr std::uint32_t kAlignVCenter = 32;

    CWPStickerContext() = default;
    explicit CWPStickerContext(std::string skinPath) : CBaseStaticContext(std::move(skinPath)) {}

    // Where the text goes inside the sticker bitmap.
    Rect m_rcText;
    // 1 when this is the user's default sticker.
    std::int32_t m_bDefault = 0;
    // Opacity in percent of the blend onto the wallpaper.
    std::uint32_t m_nTransparency = 100;
    std::uint32_t m_nAlign = 0;
    // Distance in pixels from the screen edge the sticker is aligned to.
    std::int32_t m_nXShift = 100;
    std::int32_t m_nYShift = 100;
    // Filled in when the sticker is put on the desktop.
    std::string m_strText;
    DateTime m_dtExpiry;
};
