// Colours as the settings, skins and documents store them: 0x00BBGGRR.
#include "desktop/colorref.h"

#include <gtest/gtest.h>

namespace {

// The last case has a non-zero top byte: only the low three bytes make the colour, so the round
// trip is compared with colorref & 0xFFFFFF. For example, 0xAB563412 gives red 0x12, green 0x34
// and blue 0x56, and comes back as 0x563412.
TEST(ColorRef, RedIsTheLowByteAndTheTopByteIsNotPartOfTheColour) {
    struct Case {
        std::uint32_t colorref;
        int red;
        int green;
        int blue;
    } const cases[] = {
        {0x000000, 0x00, 0x00, 0x00},   {0x0000FF, 0xFF, 0x00, 0x00}, {0x00FF00, 0x00, 0xFF, 0x00},
        {0xFF0000, 0x00, 0x00, 0xFF},   {0x785ADC, 0xDC, 0x5A, 0x78}, {0xFFFFFF, 0xFF, 0xFF, 0xFF},
        {0xAB563412, 0x12, 0x34, 0x56},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colorref);
        const QColor color = ColorFromRef(c.colorref);
        EXPECT_EQ(color, QColor(c.red, c.green, c.blue));
        // Every colour built from a colorref is fully opaque.
        EXPECT_EQ(color.alpha(), 255);
        EXPECT_EQ(ColorRefFrom(QColor(c.red, c.green, c.blue)), c.colorref & 0xFFFFFF);
    }
}

TEST(ColorRef, AColourOfAnyKindGivesItsRedGreenAndBlueWithoutAlpha) {
    // Alpha 0x04 is dropped. Hue 0 at full saturation and value is pure red, giving 0x0000FF. Cyan
    // and yellow at full with no magenta or black is pure green, giving 0x00FF00.
    EXPECT_EQ(ColorRefFrom(QColor(0x01, 0x02, 0x03, 0x04)), 0x030201u);
    EXPECT_EQ(ColorRefFrom(QColor::fromHsv(0, 255, 255)), 0x0000FFu);
    EXPECT_EQ(ColorRefFrom(QColor::fromCmyk(255, 0, 255, 0)), 0x00FF00u);
}

}  // namespace
