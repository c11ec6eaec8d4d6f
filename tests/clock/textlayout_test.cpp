#include "clock/textlayout.h"
#include "clock/webdingsmap.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QFontInfo>
#include <QFontMetrics>

#include "clock/textfonts.h"

namespace {

const QString kFace = QStringLiteral("DejaVu Sans");

QString Ch(char16_t c) {
    return QString(QChar(c));
}

int Advance(const QFont& font, const QString& text) {
    return QFontMetrics(font).horizontalAdvance(text);
}

// Sum of the characters' own advances: no kerning between them.
int Sum(const QFont& font, const QString& text) {
    int sum = 0;
    for (const QChar c : text) {
        sum += Advance(font, QString(c));
    }
    return sum;
}

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { m_fonts.SetFontFace(-40, 400, false, kFace); }

    CTextFonts m_fonts;
};

TEST(PlaceTextBlock, AlignBits) {
    struct Case {
        int align;
        QSize window;
        QPoint expected;
    };
    const QSize block(100, 40);
    const Case cases[] = {
        {0, {200, 100}, {0, 0}},
        {kAlignCenterVert, {200, 100}, {0, 30}},
        {kAlignCenterHorz, {200, 100}, {50, 0}},
        {kAlignCenterVert | kAlignCenterHorz, {200, 100}, {50, 30}},
        {5, {200, 100}, {0, 30}},  // bit 4 means nothing
        {kAlignRight, {200, 100}, {95, 0}},
        {kAlignRight | kAlignCenterHorz, {200, 100}, {95, 0}},  // right wins
        {kAlignBottom, {200, 100}, {0, 55}},
        {kAlignBottom | kAlignCenterVert, {200, 100}, {0, 55}},  // bottom wins
        {kAlignRight | kAlignBottom, {200, 100}, {95, 55}},
        // Odd remainders and negative ones round toward zero.
        {kAlignCenterVert | kAlignCenterHorz, {201, 101}, {50, 30}},
        {kAlignCenterVert | kAlignCenterHorz, {51, 21}, {-24, -9}},
        {kAlignRight | kAlignBottom, {50, 20}, {-55, -25}},
        // The window a text window sizes itself to: 5-pixel margins.
        {kAlignCenterVert | kAlignCenterHorz, {110, 50}, {5, 5}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlaceTextBlock(c.align, c.window, block), c.expected)
            << "align " << c.align << " window " << c.window.width() << "x" << c.window.height();
    }
}

TEST_F(TextLayoutTest, BlockSize) {
    const QFont& main = m_fonts.Main();
    const int h = QFontMetrics(main).height();
    struct Case {
        QString text;
        QSize expected;
    };
    const Case cases[] = {
        {QString(), {0, h}},
        {QStringLiteral("12:34"), {Sum(main, QStringLiteral("12:34")), h}},
        // No kerning: a kerned pair measures as its two letters.
        {QStringLiteral("AV"), {Sum(main, QStringLiteral("AV")), h}},
        {QStringLiteral("ab\ncdef\nxy"), {Sum(main, QStringLiteral("cdef")), 3 * h}},
        {QStringLiteral("abc\n"), {Sum(main, QStringLiteral("abc")), 2 * h}},
        // Control characters count at the main font's widths, even where the
        // small text draws narrower.
        {QStringLiteral("12") + Ch(kSmallMark) + QStringLiteral("34") + Ch(kMainMark),
         {Sum(main, QStringLiteral("12") + Ch(kSmallMark) + QStringLiteral("34") + Ch(kMainMark)),
          h}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LayOutText(c.text, m_fonts).size, c.expected) << c.text.toStdString();
    }
    EXPECT_NE(Sum(main, QStringLiteral("AV")), Advance(main, QStringLiteral("AV")))
        << "the kerning case needs a face that kerns AV";
}

// A symbol wider than its code letter still fits the block, so the window
// never cuts it off; the line is then as tall as the symbol font's.
TEST_F(TextLayoutTest, SymbolWidensTheBlock) {
    const QString text = QStringLiteral("A") + Ch(kSymbolMark) + QStringLiteral("J");
    const TextBlock block = LayOutText(text, m_fonts);
    const QString island = QString::fromUcs4(U"\U0001F3DD");
    const int drawn =
        Advance(m_fonts.Main(), QStringLiteral("A")) + Advance(m_fonts.Symbol(), island);
    ASSERT_GT(drawn, Sum(m_fonts.Main(), text)) << "the case needs a symbol wider than its code";
    EXPECT_EQ(block.size.width(), drawn);
    const int lineHeight =
        std::max(QFontMetrics(m_fonts.Main()).height(), QFontMetrics(m_fonts.Symbol()).height());
    EXPECT_EQ(block.lineHeight, lineHeight);
    EXPECT_EQ(block.size.height(), lineHeight);
}

TEST_F(TextLayoutTest, GlyphsFontsAndPositions) {
    const QFont& main = m_fonts.Main();
    const QFont& small = m_fonts.Small();
    const QString island = QString::fromUcs4(U"\U0001F3DD");
    const char32_t raised = WebdingsToUnicode(char32_t(kSmallMark));
    const QString raisedMarkSymbol = QString::fromUcs4(&raised, 1);
    const int h = QFontMetrics(main).height();
    struct Expected {
        QString text;
        TextFontRole role;
        QPoint topLeft;
    };
    struct Case {
        QString text;
        std::vector<Expected> glyphs;
    };
    const int a09 = Advance(main, "0") + Advance(main, "9");
    const Case cases[] = {
        // Small text shares the top of the line.
        {QStringLiteral("09") + Ch(kSmallMark) + QStringLiteral("05"),
         {{"0", TextFontRole::Main, {0, 0}},
          {"9", TextFontRole::Main, {Advance(main, "0"), 0}},
          {"0", TextFontRole::Small, {a09, 0}},
          {"5", TextFontRole::Small, {a09 + Advance(small, "0"), 0}}}},
        // One symbol, then the main font again, also after small text.
        {Ch(kSmallMark) + "a" + Ch(kSymbolMark) + "Jb",
         {{"a", TextFontRole::Small, {0, 0}},
          {island, TextFontRole::Symbol, {Advance(small, "a"), 0}},
          {"b", TextFontRole::Main, {Advance(small, "a") + Advance(m_fonts.Symbol(), island), 0}}}},
        // The character after a symbol mark is a symbol even when it is a
        // mark itself; the text goes on in the main font.
        {Ch(kSymbolMark) + Ch(kSmallMark) + "b",
         {{raisedMarkSymbol, TextFontRole::Symbol, {0, 0}},
          {"b", TextFontRole::Main, {Advance(m_fonts.Symbol(), raisedMarkSymbol), 0}}}},
        // A code without a Webdings picture draws as itself.
        {Ch(kSymbolMark) + Ch(0x7F), {{Ch(0x7F), TextFontRole::Symbol, {0, 0}}}},
        // A line feed returns to the left edge one line lower; the font
        // carries over.
        {Ch(kSmallMark) + "x\ny" + Ch(kMainMark) + "z",
         {{"x", TextFontRole::Small, {0, 0}},
          {"y", TextFontRole::Small, {0, h}},
          {"z", TextFontRole::Main, {Advance(small, "y"), h}}}},
        // A mark with nothing after it draws nothing.
        {QStringLiteral("q") + Ch(kSymbolMark), {{"q", TextFontRole::Main, {0, 0}}}},
    };
    for (const Case& c : cases) {
        const TextBlock block = LayOutText(c.text, m_fonts);
        ASSERT_EQ(block.glyphs.size(), c.glyphs.size()) << c.text.toStdString();
        for (std::size_t i = 0; i < c.glyphs.size(); ++i) {
            EXPECT_EQ(block.glyphs[i].text, c.glyphs[i].text) << c.text.toStdString() << " #" << i;
            EXPECT_EQ(block.glyphs[i].role, c.glyphs[i].role) << c.text.toStdString() << " #" << i;
            EXPECT_EQ(block.glyphs[i].topLeft, c.glyphs[i].topLeft)
                << c.text.toStdString() << " #" << i;
        }
    }
}

TEST(TextFonts, LogicalHeights) {
    struct Case {
        int height;
        int mainPixels;  // em size, for character heights
        int smallPixels;
    };
    const Case cases[] = {
        {-24, 24, 18},
        {-40, 40, 30},
        {-7, 7, 5},
        {-1, 1, 1},  // 1 * 3 / 4 is 0, the default size: the small font keeps 1
    };
    for (const Case& c : cases) {
        CTextFonts fonts;
        fonts.SetFontFace(c.height, 700, true, kFace);
        EXPECT_EQ(fonts.Height(), c.height);
        EXPECT_EQ(fonts.Main().pixelSize(), c.mainPixels) << c.height;
        EXPECT_EQ(fonts.Small().pixelSize(), c.smallPixels) << c.height;
        EXPECT_EQ(fonts.Symbol().pixelSize(), c.mainPixels) << c.height;
        for (const QFont& f : {fonts.Main(), fonts.Small(), fonts.Symbol()}) {
            EXPECT_EQ(f.weight(), QFont::Bold);
            EXPECT_TRUE(f.italic());
            EXPECT_EQ(f.styleStrategy() & QFont::NoAntialias, QFont::NoAntialias);
        }
    }
}

// A positive height is the cell height: ascent plus descent.
TEST(TextFonts, CellHeights) {
    for (const int height : {28, 60, 72}) {
        CTextFonts fonts;
        fonts.SetFontFace(height, 400, false, kFace);
        EXPECT_NEAR(QFontMetrics(fonts.Main()).height(), height, 1) << height;
        EXPECT_NEAR(QFontMetrics(fonts.Small()).height(), height * 3 / 4, 1) << height;
        EXPECT_NEAR(QFontMetrics(fonts.Symbol()).height(), height, 1) << height;
        EXPECT_LT(fonts.Main().pixelSize(), height) << "DejaVu's cell is taller than its em";
    }
}

TEST(TextFonts, FromFontObject) {
    QFont pixels(kFace);
    pixels.setPixelSize(30);
    pixels.setWeight(QFont::Light);
    CTextFonts fonts;
    fonts.SetFont(pixels);
    EXPECT_EQ(fonts.Height(), -30);
    EXPECT_EQ(fonts.Main().family(), kFace);
    EXPECT_EQ(fonts.Main().pixelSize(), 30);
    EXPECT_EQ(fonts.Small().pixelSize(), 22);
    EXPECT_EQ(fonts.Symbol().pixelSize(), 30);
    EXPECT_EQ(fonts.Small().weight(), QFont::Light);

    // A font given in points takes the pixel size it resolves to.
    QFont points(kFace);
    points.setPointSize(30);
    fonts.SetFont(points);
    const int resolved = QFontInfo(points).pixelSize();
    ASSERT_GT(resolved, 0);
    EXPECT_EQ(fonts.Height(), -resolved);
    EXPECT_EQ(fonts.Main().pixelSize(), resolved);
}

// Advances kept from one layout serve the next with the same fonts: the
// same block and places as a layout of its own, whatever the texts share.
TEST_F(TextLayoutTest, KeptAdvancesLayOutAsAFreshLayout) {
    const QString texts[] = {
        QStringLiteral("12:59"),
        QStringLiteral("13:00\nWed"),
        QStringLiteral("9") + Ch(kSmallMark) + QStringLiteral("05") + Ch(kMainMark) + "pm",
        Ch(kSymbolMark) + QStringLiteral("J 9") + Ch(kSymbolMark) + Ch(kSymbolMark),
        QString::fromUcs4(U"\U0001F3DD 1"),
    };
    AdvanceCache kept;
    for (int round = 0; round < 2; ++round) {
        for (const QString& text : texts) {
            SCOPED_TRACE(text.toStdString());
            const TextBlock fresh = LayOutText(text, m_fonts);
            const TextBlock cached = LayOutText(text, m_fonts, &kept);
            EXPECT_EQ(cached.size, fresh.size);
            ASSERT_EQ(cached.glyphs.size(), fresh.glyphs.size());
            for (std::size_t i = 0; i < fresh.glyphs.size(); ++i) {
                EXPECT_EQ(cached.glyphs[i].topLeft, fresh.glyphs[i].topLeft) << i;
            }
        }
    }
    EXPECT_FALSE(kept.empty());
}

// Within bounds, however long the text, the block fits them: a long line
// ends in an ellipsis where it still fits, lines below the bounds are left
// out with an ellipsis on the last one shown, and no more characters are
// laid out than the bounds can show.
TEST_F(TextLayoutTest, BoundsCutTheTextWithAnEllipsisAndLayOutNoMore) {
    const QSize bounds(1000, 400);
    const QString ellipsis(QChar(0x2026));
    const int h = QFontMetrics(m_fonts.Main()).height();
    const int maxLines = bounds.height() / h;
    QString manyLines;
    for (int i = 0; i < 100000; ++i) {
        manyLines += QStringLiteral("line %1\n").arg(i);
    }
    struct Case {
        const char* name;
        QString text;
        bool cut;
        int lines;
        QString lastLineStart;  // the first glyph of the last line shown
    };
    const Case cases[] = {
        {"10 MB on one line", QString(10 << 20, QLatin1Char('x')), true, 1, "x"},
        {"100,000 lines", manyLines, true, maxLines, "l"},
        {"a million characters of no width", QString(1 << 20, QChar(0x200B)), true, 1,
         QString(QChar(0x200B))},
        // A font mark in the cut part of a line still switches the font of the next.
        {"a mark in what is cut",
         QString(5000, QLatin1Char('m')) + Ch(kSmallMark) + QStringLiteral("mm\nsmall"), true, 2,
         "s"},
        {"a text that fits", QStringLiteral("Call Anna\nat noon"), false, 2, "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextBlock block = LayOutText(c.text, m_fonts, nullptr, bounds);
        EXPECT_EQ(block.cut, c.cut);
        EXPECT_LE(block.size.width(), bounds.width());
        EXPECT_LE(block.size.height(), bounds.height());
        EXPECT_EQ(block.size.height(), c.lines * h);
        // At most one character a pixel on each line shown.
        EXPECT_LE(block.glyphs.size(), std::size_t(c.lines) * bounds.width());
        ASSERT_FALSE(block.glyphs.empty());
        EXPECT_EQ(std::any_of(block.glyphs.begin(), block.glyphs.end(),
                              [&](const TextGlyph& g) { return g.text == ellipsis; }),
                  c.cut);
        const int lastTop = (c.lines - 1) * h;
        const auto last =
            std::find_if(block.glyphs.begin(), block.glyphs.end(),
                         [&](const TextGlyph& g) { return g.topLeft.y() == lastTop; });
        ASSERT_NE(last, block.glyphs.end());
        EXPECT_EQ(last->text, c.lastLineStart);
        for (const TextGlyph& glyph : block.glyphs) {
            EXPECT_LT(glyph.topLeft.y(), c.lines * h);
            EXPECT_LT(glyph.topLeft.x(), bounds.width());
        }
        if (!c.cut) {
            EXPECT_EQ(block.size, LayOutText(c.text, m_fonts).size);
        }
    }

    // The ellipsis ends the line where it still fits.
    const TextBlock block =
        LayOutText(QString(10 << 20, QLatin1Char('x')), m_fonts, nullptr, bounds);
    const int x = Advance(m_fonts.Main(), QStringLiteral("x"));
    const int dots = Advance(m_fonts.Main(), ellipsis);
    EXPECT_EQ(int(block.glyphs.size()) - 1, (bounds.width() - dots) / x);
    EXPECT_EQ(block.glyphs.back().topLeft.x(), (bounds.width() - dots) / x * x);
    // The small font of the cut part carried over to the next line.
    const TextBlock marked =
        LayOutText(QString(5000, QLatin1Char('m')) + Ch(kSmallMark) + QStringLiteral("mm\nsmall"),
                   m_fonts, nullptr, bounds);
    EXPECT_EQ(marked.glyphs.back().role, TextFontRole::Small);
}

}  // namespace
