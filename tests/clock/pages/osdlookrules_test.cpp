#include "clock/pages/osdlookrules.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ShadowShiftTest, AcceptsIntegersFromMinusSixToSix) {
    struct Case {
        const char* text;
        std::optional<int> expected;
    } const cases[] = {
        {"0", 0},
        {"6", 6},
        {"-6", -6},
        {"+3", 3},
        {"006", 6},
        {"7", std::nullopt},
        {"-7", std::nullopt},
        {"100", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1.5", std::nullopt},
        {"x", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseShadowShift(QString::fromLatin1(c.text)), c.expected);
    }
}

OsdLook Look(const char* face, int size, int weight, bool italic) {
    OsdLook look;
    look.face = face;
    look.size = size;
    look.weight = weight;
    look.italic = italic;
    return look;
}

// What Qt's font dialog hands back for an untouched font: the family and
// style it matched, at the whole point size it showed.
QFont AsTheDialogReturnsIt(const QFont& offered, int weight) {
    QFont font(offered.family());
    font.setPointSize(static_cast<int>(std::lround(offered.pointSizeF())));
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(offered.italic());
    return font;
}

TEST(OsdFontTest, OffersTheCharacterHeightInPoints) {
    const OsdLook look = Look("DejaVu Sans", -24, 700, true);
    for (double dpi : {96.0, 120.0, 72.0}) {
        SCOPED_TRACE(dpi);
        const QFont font = ChooserFont(look, dpi);
        EXPECT_EQ(font.family(), "DejaVu Sans");
        EXPECT_DOUBLE_EQ(font.pointSizeF(), 24 * 72.0 / dpi);
        EXPECT_EQ(font.weight(), 700);
        EXPECT_TRUE(font.italic());
    }
    // "Don't care" weight and the default height still give a usable font.
    const QFont plain = ChooserFont(Look("DejaVu Serif", 0, 0, false), 96.0);
    EXPECT_EQ(plain.weight(), QFont::Normal);
    EXPECT_GT(plain.pointSizeF(), 0.0);
}

TEST(OsdFontTest, AFontConfirmedUnchangedKeepsItsStoredValues) {
    struct Case {
        const char* name;
        OsdLook look;
        int returnedWeight;  // the weight of the face the dialog matched
    } const cases[] = {
        {"character height", Look("DejaVu Sans", -24, 700, false), 700},
        {"cell height", Look("DejaVu Serif", 72, 400, false), 400},
        {"fractional points", Look("DejaVu Sans", -25, 400, true), 400},
        {"unusual weight", Look("DejaVu Sans", -28, 350, false), 400},
        {"unusual weight, lighter face", Look("DejaVu Sans", -28, 350, false), 300},
        {"don't care weight", Look("DejaVu Sans", -16, 0, false), 400},
        {"default height", Look("DejaVu Sans", 0, 400, false), 400},
    };
    for (double dpi : {96.0, 120.0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(dpi);
            OsdLook look = c.look;
            const QFont offered = ChooserFont(look, dpi);
            TakeChosenFont(look, offered, AsTheDialogReturnsIt(offered, c.returnedWeight), dpi);
            EXPECT_EQ(look, c.look);
            // The very font offered comes back the same way.
            TakeChosenFont(look, offered, offered, dpi);
            EXPECT_EQ(look, c.look);
        }
    }
}

TEST(OsdFontTest, AChangedFontIsStoredAsACharacterHeight) {
    const OsdLook stored = Look("DejaVu Sans", -24, 700, false);
    const double dpi = 96.0;
    const QFont offered = ChooserFont(stored, dpi);

    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSize(20);
    chosen.setWeight(QFont::Normal);
    chosen.setItalic(true);
    OsdLook look = stored;
    TakeChosenFont(look, offered, chosen, dpi);
    EXPECT_EQ(look.face, "DejaVu Serif");
    EXPECT_EQ(look.size, -27);  // 20 pt at 96 dpi is 26.67 pixels
    EXPECT_EQ(look.weight, 400);
    EXPECT_TRUE(look.italic);

    // Only the face changed: the size and weight stay as stored.
    look = stored;
    QFont face = offered;
    face.setFamily(QStringLiteral("DejaVu Serif"));
    TakeChosenFont(look, offered, face, dpi);
    EXPECT_EQ(look, Look("DejaVu Serif", -24, 700, false));

    // A size given in pixels is taken as that character height.
    look = stored;
    QFont pixels = offered;
    pixels.setPixelSize(40);
    TakeChosenFont(look, offered, pixels, dpi);
    EXPECT_EQ(look.size, -40);

    // 25 pixels are 18.75 points, shown as 19: choosing 18 is a change.
    look = Look("DejaVu Sans", -25, 400, false);
    QFont smaller = ChooserFont(look, dpi);
    smaller.setPointSize(18);
    TakeChosenFont(look, ChooserFont(look, dpi), smaller, dpi);
    EXPECT_EQ(look.size, -24);

    // One whole point more is a change.
    look = stored;
    QFont bigger = offered;
    bigger.setPointSize(19);
    TakeChosenFont(look, offered, bigger, dpi);
    EXPECT_EQ(look.size, -25);
}

}  // namespace
