/*
 * Builds the skins page's record of one skin from a loaded profile: the General texts, the clock
 * face name and the AnalogClock values, each falling back to the default of a fresh CSkinContext.
 * Sizes are kept as written, with no clamping. Every read of an absent key can append that key
 * with its default to the store, because the getters record defaults.
 */
#include "skin/skincontext.h"

#include "skin/profile.h"

namespace {

constexpr const char* kGeneral = "General";
constexpr const char* kClock = "AnalogClock";
constexpr const char* kNotAvailable = "n/a";

}  // namespace

CSkinContext ReadSkinContext(CProfile& store, const std::string& fileName) {
    const CSkinContext defaults;
    CSkinContext skin;
    skin.m_strFileName = fileName;
    skin.m_strClockSkin = store.GetString(kClock, "Skin", kNotAvailable);
    skin.m_strName = store.GetString(kGeneral, "Name", kNotAvailable);
    skin.m_strAuthor = store.GetString(kGeneral, "Author", kNotAvailable);
    skin.m_strDescription = store.GetString(kGeneral, "Description", kNotAvailable);
    skin.m_strVersion = store.GetString(kGeneral, "Version", kNotAvailable);
    skin.m_clrHands = store.GetColor(kClock, "HandsColor", defaults.m_clrHands);
    // Read after m_clrHands, so a skin that sets only HandsColor gives every hand that colour.
    skin.m_clrMinuteHand = store.GetColor(kClock, "MinuteHandColor", skin.m_clrHands);
    skin.m_clrSecondHand = store.GetColor(kClock, "SecondHandsColor", skin.m_clrHands);
    // Any nonzero value becomes 1, so these byte fields hold only 0 or 1.
    skin.m_bSecondPresent = store.GetInt(kClock, "IsSecondPresent", 1) != 0 ? 1 : 0;
    skin.m_bDatePresent = store.GetInt(kClock, "IsDatePresent", 0) != 0 ? 1 : 0;
    skin.m_nDateX = store.GetInt(kClock, "DateX", defaults.m_nDateX);
    skin.m_nDateY = store.GetInt(kClock, "DateY", defaults.m_nDateY);
    skin.m_nHandType = store.GetInt(kClock, "HandType", defaults.m_nHandType);
    skin.m_nIs3DHands = store.GetInt(kClock, "Is3DHands", defaults.m_nIs3DHands);
    skin.m_clrDate = store.GetColor(kClock, "DateColor", defaults.m_clrDate);
    skin.m_nSecondSize = store.GetInt(kClock, "SecondSize", defaults.m_nSecondSize);
    skin.m_nMinuteSize = store.GetInt(kClock, "MinuteSize", defaults.m_nMinuteSize);
    skin.m_nHourSize = store.GetInt(kClock, "HourSize", defaults.m_nHourSize);
    return skin;
}
