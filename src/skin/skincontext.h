#pragma once

#include <cstdint>
#include <string>

class CProfile;

// One installed skin as the skins page lists it: its description and the
// analog clock values of its file, the sizes as written (the page clamps them
// when it shows the preview). Colours are 0x00BBGGRR.
struct CSkinContext {
    std::string m_strName;
    std::string m_strDescription;
    std::string m_strVersion;
    std::string m_strFileName;  // file name with extension, as listed
    std::string m_strAuthor;
    std::string m_strClockSkin;
    std::uint32_t m_clrHands = 0xA0A0A0;
    std::uint32_t m_clrMinuteHand = 0xA0A0A0;
    std::uint32_t m_clrSecondHand = 0xA0A0A0;
    std::uint32_t m_clrDate = 0x000000;
    std::uint8_t m_bSecondPresent = 1;
    std::uint8_t m_bDatePresent = 0;
    std::int32_t m_nDateX = 76;
    std::int32_t m_nDateY = 100;
    std::int32_t m_nHandType = 1;
    std::int32_t m_nIs3DHands = 1;
    std::int32_t m_nSecondSize = 57;
    std::int32_t m_nMinuteSize = 57;
    std::int32_t m_nHourSize = 37;
};

// Reads a loaded skin: the General texts and AnalogClock/Skin default to
// "n/a", the clock values to the skin defaults, sizes unclamped.
CSkinContext ReadSkinContext(CProfile& store, const std::string& fileName);
