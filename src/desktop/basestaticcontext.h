#pragma once

#include <cstdint>
#include <string>

// What a notifier skin and a sticker skin have in common: where the skin came
// from, its bitmap, and the text's colour and font. Colours are 0x00BBGGRR.
class CBaseStaticContext {
public:
    // A rectangle in skin-bitmap pixels.
    struct Rect {
        std::int32_t left = 0;
        std::int32_t top = 0;
        std::int32_t right = 0;
        std::int32_t bottom = 0;
        bool operator==(const Rect&) const = default;
    };

    // Font style bits of m_nFontStyle.
    static constexpr std::uint32_t kFontBold = 1;
    static constexpr std::uint32_t kFontItalic = 2;
    static constexpr std::uint32_t kFontUnderline = 4;

    explicit CBaseStaticContext(std::string skinPath = {}) : m_strSkinPath(std::move(skinPath)) {}
    virtual ~CBaseStaticContext() = default;
    CBaseStaticContext(const CBaseStaticContext&) = default;
    CBaseStaticContext& operator=(const CBaseStaticContext&) = default;

    // Full path of the skin bitmap, beside the skin's XML file.
    std::string m_strSkinPath;
    // Display name: the skin's General/Name.
    std::string m_strName;
    // Full path of the skin's XML file.
    std::string m_strProfilePath;
    // Colour of the bitmap that is see-through.
    std::uint32_t m_clrTransparent = 0xFF00FF;
    std::uint32_t m_clrText = 0xFFFFFF;
    std::string m_strFontName = "Arial Black";
    // Tenths of a point.
    std::int32_t m_nFontSize = 90;
    std::uint32_t m_nFontStyle = 0;
};
