#pragma once

#include <cstdint>
#include <string>

#include "desktop/basestaticcontext.h"

// One look of the sliding taskbar popup, read from a notifier skin.
class CTBNotifierContext : public CBaseStaticContext {
public:
    CTBNotifierContext() = default;
    explicit CTBNotifierContext(std::string skinPath) : CBaseStaticContext(std::move(skinPath)) {}

    // Where the message is laid out, in skin-bitmap pixels.
    Rect m_rcText{10, 10, 160, 60};
    // 1 when this is the user's default notifier.
    std::int32_t m_bDefault = 0;
    // Text colour while the mouse is over the popup.
    std::uint32_t m_clrSelectedText = 200;
    // Opacity in percent while the mouse is away and while it is over the popup.
    // The loader always sets both; these are its defaults, so that a context
    // made without it is never left undefined.
    std::uint32_t m_nTransparency = 200;
    std::uint32_t m_nSelectedTransparency = 255;
    std::uint32_t m_nSelectedFontStyle = kFontUnderline;
    // The close button; all zero means the popup has none.
    Rect m_rcCloseBox;

    bool HasCloseBox() const { return !(m_rcCloseBox == Rect{}); }
};
