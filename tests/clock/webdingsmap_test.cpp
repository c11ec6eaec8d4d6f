#include "clock/webdingsmap.h"

#include <gtest/gtest.h>

#include <set>

#include <QFont>
#include <QFontMetrics>

#include "clock/textfonts.h"

namespace {

TEST(WebdingsMap, KnownPictures) {
    struct Case {
        char32_t code;
        char32_t expected;
    };
    const Case cases[] = {
        {0x20, 0x0020},   // blank
        {0x21, 0x1F577},  // spider
        {0x30, 0x1F5D5},  // minimize
        {0x4A, 0x1F3DD},  // desert island
        {0x4E, 0x1F441},  // eye
        {0x59, 0x1F394},  // heart with tip on the left
        {0x61, 0x2714},   // heavy check mark
        {0x72, 0x1F5D9},  // cancellation X
        {0x7C, 0x23D0},   // vertical line extension
        {0x80, 0x1F6B9},  // mens symbol
        {0xD9, 0x2601},   // cloud
        {0xFF, 0x1F54A},  // dove of peace
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<unsigned>(WebdingsToUnicode(c.code)),
                  static_cast<unsigned>(c.expected))
            << std::hex << static_cast<unsigned>(c.code);
    }
}

TEST(WebdingsMap, CodesWithoutPicture) {
    for (const char32_t code : {0x00u, 0x0Au, 0x1Fu, 0x7Fu, 0x100u, 0x1F577u}) {
        EXPECT_EQ(static_cast<unsigned>(WebdingsToUnicode(code)), 0u)
            << std::hex << static_cast<unsigned>(code);
    }
}

// Every code but the blank and 0x7F has its own picture; a slip in the table
// shows as a gap or a character used twice.
TEST(WebdingsMap, EveryPictureIsDistinct) {
    std::set<char32_t> seen;
    for (char32_t code = 0x21; code <= 0xFF; ++code) {
        if (code == 0x7F) {
            continue;
        }
        const char32_t c = WebdingsToUnicode(code);
        ASSERT_NE(static_cast<unsigned>(c), 0u) << std::hex << static_cast<unsigned>(code);
        EXPECT_GT(static_cast<unsigned>(c), 0x7Fu) << std::hex << static_cast<unsigned>(code);
        EXPECT_TRUE(seen.insert(c).second) << std::hex << static_cast<unsigned>(code);
    }
    EXPECT_EQ(seen.size(), 222u);
}

// The symbol font the windows draw with has a glyph for every picture.
TEST(WebdingsMap, SymbolFontHasEveryPicture) {
    CTextFonts fonts;
    fonts.SetFontFace(-40, 400, false, QStringLiteral("DejaVu Sans"));
    const QFontMetrics metrics(fonts.Symbol());
    for (char32_t code = 0x21; code <= 0xFF; ++code) {
        const char32_t c = WebdingsToUnicode(code);
        if (c != 0) {
            EXPECT_TRUE(metrics.inFontUcs4(c)) << std::hex << static_cast<unsigned>(code);
        }
    }
}

}  // namespace
