/*
 * Checks two readers of a skin's AnalogClock settings held in a CProfile store.
 * ReadAnalogClockLook turns them into an AnalogClockLook, giving a default for each missing key,
 * clamping the hand sizes and letting the minute and second hand colours fall back to the common
 * hands colour. ReadSkinContext fills the settings page's record instead, keeping numbers as
 * written and putting n/a for missing text. Stores come either from an XML string or from the full
 * fixture file, and none is ever saved.
 */
#include "skin/analogclocklook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "skin/profile.h"
#include "skin/skincontext.h"

namespace fs = std::filesystem;

namespace {

const fs::path kData = fs::path(ZRV_TEST_DATA) / "skin";

// A store holding the XML text, never written back.
class Store {
public:
    // m_bSaveOnDestroy is cleared before loading, so the destructor never writes anything; a
    // buffer load leaves no file behind the store anyway.
    explicit Store(const std::string& xml) {
        m_store.m_bSaveOnDestroy = false;
        EXPECT_TRUE(m_store.LoadFromBuffer(xml.data(), xml.size())) << xml;
    }
    CProfile& operator*() { return m_store; }

private:
    CProfile m_store;
};

// Wraps the given keys in an AnalogClock section under an <xml> root.
std::string ClockSection(const std::string& keys) {
    return "<xml><AnalogClock>" + keys + "</AnalogClock></xml>";
}

}  // namespace

TEST(AnalogClockLook, EmptySkinGivesEveryDefault) {
    Store store("<xml></xml>");
    const AnalogClockLook look = ReadAnalogClockLook(*store);
    EXPECT_EQ(look.handsColor, 0xA0A0A0u);
    EXPECT_EQ(look.minuteHandColor, 0xA0A0A0u);
    EXPECT_EQ(look.secondHandColor, 0xA0A0A0u);
    EXPECT_EQ(look.dateColor, 0x000000u);
    EXPECT_TRUE(look.secondPresent);
    EXPECT_FALSE(look.datePresent);
    EXPECT_TRUE(look.hands3D);
    EXPECT_EQ(look.dateX, 76);
    EXPECT_EQ(look.dateY, 100);
    EXPECT_EQ(look.handType, 1);
    EXPECT_EQ(look.secondSize, 57);
    EXPECT_EQ(look.minuteSize, 57);
    EXPECT_EQ(look.hourSize, 37);
    EXPECT_EQ(look.face, "");
}

TEST(AnalogClockLook, EveryKeyIsRead) {
    CProfile store;
    store.m_bSaveOnDestroy = false;
    ASSERT_TRUE(store.Load((kData / "analogclock_full.xml").string()));
    const AnalogClockLook look = ReadAnalogClockLook(store);
    EXPECT_EQ(look.face, "Skins/Full.bmp");
    EXPECT_EQ(look.handsColor, 0x302010u);
    EXPECT_EQ(look.minuteHandColor, 0x605040u);
    EXPECT_EQ(look.secondHandColor, 0x908070u);
    EXPECT_EQ(look.dateColor, 0xC0B0A0u);
    EXPECT_FALSE(look.secondPresent);
    EXPECT_TRUE(look.datePresent);
    // The fixture's 3D value is 7, as the page test below shows, and the look reads it as true.
    EXPECT_TRUE(look.hands3D);
    EXPECT_EQ(look.dateX, 104);
    EXPECT_EQ(look.dateY, 77);
    EXPECT_EQ(look.handType, 2);
    // The fixture writes 100, 5 and 82 for the second, minute and hour sizes (kept raw by the page
    // test below); the look clamps them to 80, 10 and 82.
    EXPECT_EQ(look.secondSize, 80);
    EXPECT_EQ(look.minuteSize, 10);
    EXPECT_EQ(look.hourSize, 82);
}

TEST(AnalogClockLook, SizesAreClamped) {
    struct Case {
        int written;
        int second;
        int minute;
        int hour;
    };
    // Sizes from 10 to 82 are kept for each hand and anything below 10 becomes 10; anything above
    // 82 becomes 80, 70 and 60 for the second, minute and hour hand, so 100 and 83 both give
    // those.
    const Case cases[] = {
        {100, 80, 70, 60}, {83, 80, 70, 60}, {82, 82, 82, 82}, {57, 57, 57, 57},
        {10, 10, 10, 10},  {9, 10, 10, 10},  {5, 10, 10, 10},  {-40, 10, 10, 10},
    };
    for (const Case& c : cases) {
        const std::string n = std::to_string(c.written);
        Store store(ClockSection("<SecondSize>" + n + "</SecondSize><MinuteSize>" + n +
                                 "</MinuteSize><HourSize>" + n + "</HourSize>"));
        const AnalogClockLook look = ReadAnalogClockLook(*store);
        EXPECT_EQ(look.secondSize, c.second) << n;
        EXPECT_EQ(look.minuteSize, c.minute) << n;
        EXPECT_EQ(look.hourSize, c.hour) << n;
    }
}

TEST(AnalogClockLook, MissingHandColoursFollowTheHandsColour) {
    struct Case {
        std::string keys;
        std::uint32_t minute;
        std::uint32_t second;
    };
    // Colours are written #RRGGBB and held with red in the low byte: #123456 gives 0x563412 and
    // #FF0000 gives 0x0000FF. A hand without its own colour takes the hands colour; the second
    // hand's own key is SecondHandsColor as written here.
    const Case cases[] = {
        {"<HandsColor>#123456</HandsColor>", 0x563412, 0x563412},
        // An empty value counts as missing.
        {"<HandsColor>#123456</HandsColor><MinuteHandColor></MinuteHandColor>", 0x563412, 0x563412},
        {"<HandsColor>#123456</HandsColor><MinuteHandColor>#FF0000</MinuteHandColor>", 0x0000FF,
         0x563412},
        {"<SecondHandsColor>#00FF00</SecondHandsColor>", 0xA0A0A0, 0x00FF00},
    };
    for (const Case& c : cases) {
        Store store(ClockSection(c.keys));
        const AnalogClockLook look = ReadAnalogClockLook(*store);
        EXPECT_EQ(look.minuteHandColor, c.minute) << c.keys;
        EXPECT_EQ(look.secondHandColor, c.second) << c.keys;
    }
}

TEST(SkinContext, EmptySkinGivesPageDefaults) {
    Store store("<xml></xml>");
    // ReadSkinContext records the file name it is given; each text key missing from the skin reads
    // as n/a.
    const CSkinContext skin = ReadSkinContext(*store, "Plain.xml");
    EXPECT_EQ(skin.m_strFileName, "Plain.xml");
    EXPECT_EQ(skin.m_strName, "n/a");
    EXPECT_EQ(skin.m_strAuthor, "n/a");
    EXPECT_EQ(skin.m_strDescription, "n/a");
    EXPECT_EQ(skin.m_strVersion, "n/a");
    EXPECT_EQ(skin.m_strClockSkin, "n/a");
    EXPECT_EQ(skin.m_clrHands, 0xA0A0A0u);
    EXPECT_EQ(skin.m_clrMinuteHand, 0xA0A0A0u);
    EXPECT_EQ(skin.m_clrSecondHand, 0xA0A0A0u);
    EXPECT_EQ(skin.m_clrDate, 0u);
    EXPECT_EQ(skin.m_bSecondPresent, 1);
    EXPECT_EQ(skin.m_bDatePresent, 0);
    EXPECT_EQ(skin.m_nDateX, 76);
    EXPECT_EQ(skin.m_nDateY, 100);
    EXPECT_EQ(skin.m_nHandType, 1);
    EXPECT_EQ(skin.m_nIs3DHands, 1);
    EXPECT_EQ(skin.m_nSecondSize, 57);
    EXPECT_EQ(skin.m_nMinuteSize, 57);
    EXPECT_EQ(skin.m_nHourSize, 37);
}

TEST(SkinContext, KeepsValuesAsWritten) {
    CProfile store;
    store.m_bSaveOnDestroy = false;
    ASSERT_TRUE(store.Load((kData / "analogclock_full.xml").string()));
    const CSkinContext skin = ReadSkinContext(store, "analogclock_full.xml");
    EXPECT_EQ(skin.m_strName, "Full");
    EXPECT_EQ(skin.m_strAuthor, "Tester");
    EXPECT_EQ(skin.m_strDescription, "Every clock key set away from its default");
    EXPECT_EQ(skin.m_strVersion, "2.1");
    EXPECT_EQ(skin.m_strClockSkin, "Skins/Full.bmp");
    EXPECT_EQ(skin.m_clrHands, 0x302010u);
    EXPECT_EQ(skin.m_clrMinuteHand, 0x605040u);
    EXPECT_EQ(skin.m_clrSecondHand, 0x908070u);
    EXPECT_EQ(skin.m_clrDate, 0xC0B0A0u);
    EXPECT_EQ(skin.m_bSecondPresent, 0);
    EXPECT_EQ(skin.m_bDatePresent, 1);
    EXPECT_EQ(skin.m_nDateX, 104);
    EXPECT_EQ(skin.m_nDateY, 77);
    EXPECT_EQ(skin.m_nHandType, 2);
    // The page keeps 7 as written, where the look holds only a bool.
    EXPECT_EQ(skin.m_nIs3DHands, 7);
    // Unclamped: the page clamps only what it shows.
    EXPECT_EQ(skin.m_nSecondSize, 100);
    EXPECT_EQ(skin.m_nMinuteSize, 5);
    EXPECT_EQ(skin.m_nHourSize, 82);
}
