/*
 * Tests StickerPainter's placement, mixing, painting, text layout and skin lookup. Position places
 * a sticker of a given size from its alignment flags and shifts. Alpha turns a transparency
 * percentage into the byte that Blend uses to mix one channel of the skin over the wallpaper.
 * PaintSticker loads the skin bitmap, leaves out pixels in its transparent colour, mixes the rest
 * into the surface and draws the text inside the text rectangle, which WrapText and FitLines break
 * into lines. ResolveStickers pairs active stickers with the skins that DesktopSkins has loaded.
 */
#include "desktop/stickerpainter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <QFont>
#include <QFontMetrics>

#include "desktop/desktopskins.h"
#include "wallpapertestsupport.h"

using wallpapertest::EnsureGuiApplication;
using wallpapertest::WriteBmp;

namespace {

// A default sticker with only its alignment and shifts set; every other field keeps its default.
CWPStickerContext Sticker(std::uint32_t align, int xShift, int yShift) {
    CWPStickerContext s;
    s.m_nAlign = align;
    s.m_nXShift = xShift;
    s.m_nYShift = yShift;
    return s;
}

// On the 1024x768 screen a shift counts only from an edge that a flag names. Right and top with
// shifts 100 and 50 give x = 1024-200-100 = 724 and y = 50. With no flags the shifts of 100 are
// dropped and the sticker sits at 0,0. Centring ignores the shifts: (1024-200)/2 = 412, and a
// sticker 1025 wide gives -1/2 = 0.
TEST(StickerPainter, PositionByAlignment) {
    using C = CWPStickerContext;
    struct Case {
        std::uint32_t align;
        int xShift, yShift, w, h, x, y;
    } cases[] = {
        {C::kAlignRight | C::kAlignTop, 100, 50, 200, 100, 724, 50},
        {C::kAlignLeft | C::kAlignBottom, 10, 20, 200, 100, 10, 648},
        {C::kAlignHCenter | C::kAlignVCenter, 10, 20, 200, 100, 412, 334},
        {C::kAlignHCenter | C::kAlignVCenter, 0, 0, 201, 101, 411, 333},
        // Halves toward zero, also for a sticker wider than the screen.
        {C::kAlignHCenter | C::kAlignVCenter, 0, 0, 1025, 771, 0, -1},
        {0, 100, 100, 200, 100, 0, 0},
        {C::kAlignRight, 100, 100, 200, 100, 724, 0},
        {C::kAlignBottom, 100, 100, 200, 100, 0, 568},
    };
    for (const Case& c : cases) {
        const QPoint p =
            StickerPainter::Position(Sticker(c.align, c.xShift, c.yShift), c.w, c.h, 1024, 768);
        EXPECT_EQ(p, QPoint(c.x, c.y)) << "align " << c.align << " size " << c.w << "x" << c.h;
    }
}

// Alpha scales the percentage to 255 and drops the fraction, so 50 gives 127.5, cut to 127.
// Results past 255 keep only their low byte: 200 gives 510, kept as 254, and 101 gives 257, kept
// as 1.
TEST(StickerPainter, AlphaAndBlend) {
    const std::pair<std::uint32_t, int> alphas[] = {{50, 127}, {100, 255}, {200, 254},
                                                    {0, 0},    {101, 1},   {40, 102}};
    for (auto [transparency, alpha] : alphas) {
        EXPECT_EQ(StickerPainter::Alpha(transparency), alpha) << transparency;
    }
    // Every case matches (src*alpha + dst*(255-alpha) + 127)/255. For example, 0 over 255 at 127
    // gives (32640 + 127)/255 = 128, and 10 over 20 at 128 gives (1280 + 2540 + 127)/255 = 15.
    struct Case {
        int src, dst, alpha, expected;
    } blends[] = {
        {255, 0, 127, 127}, {0, 255, 127, 128}, {200, 100, 255, 200}, {200, 100, 0, 100},
        {10, 20, 128, 15},  {1, 0, 128, 1},     {0, 1, 128, 0},       {255, 255, 77, 255},
    };
    for (const Case& c : blends) {
        EXPECT_EQ(StickerPainter::Blend(c.src, c.dst, c.alpha), c.expected)
            << c.src << " over " << c.dst << " at " << c.alpha;
    }
}

// Each test gets its own temporary folder for the bitmaps it writes, and Path names a file inside
// it. SetUp stops the test if the folder could not be made.
class StickerPaintTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    std::string Path(const std::string& name) const {
        return m_dir.filePath(QString::fromStdString(name)).toStdString();
    }
    QTemporaryDir m_dir;
};

TEST_F(StickerPaintTest, TransparentColourLeftOutTheRestMixed) {
    // Left half in the transparent colour 0x00204080 (red 0x80, blue 0x20);
    // the right half has one pixel of the same bytes the other way round.
    constexpr QRgb kSeeThrough = 0xFF804020;
    constexpr QRgb kReversed = 0xFF204080;
    constexpr QRgb kBody = 0xFFC86432;       // 200, 100, 50
    constexpr QRgb kWallpaper = 0xFF0032FA;  // 0, 50, 250
    QImage skin(20, 10, QImage::Format_RGB32);
    skin.fill(kBody);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            skin.setPixel(x, y, kSeeThrough);
        }
    }
    skin.setPixel(15, 5, kReversed);
    ASSERT_TRUE(WriteBmp(skin, Path("skin.bmp")));

    CWPStickerContext sticker =
        Sticker(CWPStickerContext::kAlignLeft | CWPStickerContext::kAlignTop, 30, 20);
    sticker.m_strSkinPath = Path("skin.bmp");
    // This colour keeps red in its low byte, so it matches the left half's pixels but not the
    // reversed pixel, which is mixed like the body.
    sticker.m_clrTransparent = 0x204080;
    // Transparency 50 gives alpha 127, so red in the body is (200*127 + 0*128 + 127)/255 = 100.
    sticker.m_nTransparency = 50;

    QImage surface(100, 80, QImage::Format_RGB32);
    surface.fill(kWallpaper);
    ASSERT_TRUE(StickerPainter::PaintSticker(surface, sticker));
    const QRgb mixed = qRgb(100, 75, 150);
    const QRgb mixedReversed = qRgb((0x20 * 127 + 127) / 255, (0x40 * 127 + 50 * 128 + 127) / 255,
                                    (0x80 * 127 + 250 * 128 + 127) / 255);
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 100; ++x) {
            QRgb expected = kWallpaper;
            // Left and top place the skin at its shifts, 30,20. The see-through left half covers x
            // 30..39 and stays wallpaper, the right half covers x 40..49 and is mixed, and the
            // reversed pixel at skin 15,5 lands at 45,25.
            if (x == 45 && y == 25) {
                expected = mixedReversed;
            } else if (x >= 40 && x < 50 && y >= 20 && y < 30) {
                expected = mixed;
            }
            ASSERT_EQ(surface.pixel(x, y), expected) << x << "," << y;
        }
    }

    // Fully opaque, partly off the screen's left and top edges.
    sticker.m_nTransparency = 100;
    sticker.m_nXShift = -12;
    sticker.m_nYShift = -3;
    surface.fill(kWallpaper);
    ASSERT_TRUE(StickerPainter::PaintSticker(surface, sticker));
    // The skin now starts at -12,-3, so surface 0,0 shows skin 12,3 and surface 7,6 shows the
    // skin's last pixel, 19,9. Surface 8,0 and 0,7 fall past the skin's width and height and keep
    // the wallpaper.
    EXPECT_EQ(surface.pixel(0, 0), kBody);
    EXPECT_EQ(surface.pixel(7, 6), kBody);
    EXPECT_EQ(surface.pixel(8, 0), kWallpaper);
    EXPECT_EQ(surface.pixel(0, 7), kWallpaper);
}

// An empty path, a missing file and a two-byte file each make painting fail. The text is not drawn
// either, so the surface stays exactly as it was.
TEST_F(StickerPaintTest, MissingBitmapPaintsNothing) {
    QImage surface(50, 50, QImage::Format_RGB32);
    surface.fill(0xFF123456);
    const QImage before = surface;
    std::ofstream(Path("broken.bmp"), std::ios::binary) << "BM";
    for (const std::string& path : {std::string(), Path("missing.bmp"), Path("broken.bmp")}) {
        CWPStickerContext sticker = Sticker(0, 0, 0);
        sticker.m_strSkinPath = path;
        sticker.m_strText = "text";
        EXPECT_FALSE(StickerPainter::PaintSticker(surface, sticker)) << path;
        EXPECT_EQ(surface, before) << path;
    }
}

TEST_F(StickerPaintTest, TextInsideTheRectangleCentred) {
    EnsureGuiApplication();
    constexpr QRgb kGrey = 0xFF808080;
    QImage skin(200, 100, QImage::Format_RGB32);
    skin.fill(kGrey);
    ASSERT_TRUE(WriteBmp(skin, Path("skin.bmp")));

    CWPStickerContext sticker =
        Sticker(CWPStickerContext::kAlignLeft | CWPStickerContext::kAlignTop, 50, 40);
    sticker.m_strSkinPath = Path("skin.bmp");
    sticker.m_nTransparency = 100;
    sticker.m_clrText = 0xFFFFFF;
    sticker.m_strFontName = "DejaVu Sans";
    sticker.m_nFontSize = 140;
    sticker.m_nFontStyle = CWPStickerContext::kFontBold;
    sticker.m_rcText = {20, 10, 180, 90};
    sticker.m_strText = "Hi there";

    QImage surface(300, 200, QImage::Format_RGB32);
    surface.fill(Qt::black);
    ASSERT_TRUE(StickerPainter::PaintSticker(surface, sticker));
    // The bounds start past any reachable value, so the first changed pixel sets them; if right is
    // still below left afterwards, nothing was drawn.
    int left = 1000, right = -1, top = 1000;
    // The skin sits at 50,40, so skin pixel x,y is surface 50+x, 40+y. Inside means x 20..179 and
    // y 10..89, which reads the rectangle as left, top, right and bottom.
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            const QRgb p = surface.pixel(50 + x, 40 + y);
            const bool inside = x >= 20 && x < 180 && y >= 10 && y < 90;
            if (!inside) {
                ASSERT_EQ(p, kGrey) << "outside the text rectangle at " << x << "," << y;
            } else if (p != kGrey) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
            }
        }
    }
    ASSERT_GE(right, left) << "no text drawn";
    // One line, centred between 20 and 180, starting near the top.
    EXPECT_NEAR((left + right) / 2.0, 100.0, 3.0);
    EXPECT_LT(top, 10 + 20);
}

TEST(StickerText, WordWrapAndEllipsis) {
    EnsureGuiApplication();
    QFont font("DejaVu Sans");
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    // The width is two pixels more than "one two" needs, so those two words fill the first line
    // and a third cannot join them.
    const int width = metrics.horizontalAdvance("one two") + 2;

    const QStringList lines = StickerPainter::WrapText("one two three four five", metrics, width);
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.front(), "one two");
    // Joining the lines with single spaces gives the text back, so lines break only at spaces and
    // drop them.
    EXPECT_EQ(lines.join(' '), "one two three four five");
    for (const QString& line : lines) {
        EXPECT_LE(metrics.horizontalAdvance(line), width) << line.toStdString();
    }

    // A word wider than the line is cut to fit and ends in an ellipsis, while the words around it
    // keep lines of their own.
    const QStringList cut = StickerPainter::WrapText(
        "a Pneumonoultramicroscopicsilicovolcanoconiosis b", metrics, width);
    ASSERT_EQ(cut.size(), 3);
    EXPECT_EQ(cut[0], "a");
    EXPECT_TRUE(cut[1].endsWith(QChar(0x2026))) << cut[1].toStdString();
    EXPECT_LE(metrics.horizontalAdvance(cut[1]), width);
    EXPECT_EQ(cut[2], "b");

    // A CR LF pair counts as one break, and the empty line that follows it is kept. A width of
    // zero gives no lines at all.
    EXPECT_EQ(StickerPainter::WrapText("a\r\n\nb", metrics, width), QStringList({"a", "", "b"}));
    EXPECT_TRUE(StickerPainter::WrapText("a b", metrics, 0).isEmpty());
}

// Only whole lines are drawn: what does not fit the area's height is left
// out, and the last line shown says so with an ellipsis.
TEST(StickerText, OnlyWholeLinesFitAndACutTextEndsInAnEllipsis) {
    EnsureGuiApplication();
    QFont font("DejaVu Sans");
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance("one two") + 2;
    const int line = metrics.height();
    const QString ellipsis(QChar(0x2026));
    const QString text = "one two three four five";
    const QStringList wrapped = StickerPainter::WrapText(text, metrics, width);
    const int n = static_cast<int>(wrapped.size());
    ASSERT_GE(n, 3);
    // With n wrapped lines of height line each, a height of n*line shows all n uncut. One pixel
    // less shows n-1 lines with the last one cut, and even half a line still shows one.
    struct Case {
        int height;
        int shown;  // lines
        bool cut;
    } const cases[] = {
        {n * line, n, false},
        {10 * n * line, n, false},
        {n * line - 1, n - 1, true},
        {2 * line + line / 2, 2, true},
        {line, 1, true},
        {line / 2, 1, true},  // one line at least
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        const QStringList lines = StickerPainter::FitLines(text, metrics, width, c.height);
        ASSERT_EQ(lines.size(), c.shown);
        for (int i = 0; i + 1 < c.shown; ++i) {
            EXPECT_EQ(lines[i], wrapped[i]);
        }
        const QString& last = lines.back();
        EXPECT_EQ(last.endsWith(ellipsis), c.cut) << last.toStdString();
        if (c.cut) {
            // A cut line may be shortened to leave room for the ellipsis, so only its start is
            // compared. chopped(1) removes the ellipsis and trimmed() removes any space before it.
            EXPECT_TRUE(wrapped[c.shown - 1].startsWith(last.chopped(1).trimmed()))
                << last.toStdString();
        } else {
            EXPECT_EQ(last, wrapped[c.shown - 1]);
        }
        for (const QString& shown : lines) {
            EXPECT_LE(metrics.horizontalAdvance(shown), width) << shown.toStdString();
        }
    }
}

TEST_F(StickerPaintTest, ActiveStickersTakeTheirSkinsInTurn) {
    namespace fs = std::filesystem;
    // The XML files go into the sticker folder under the temporary root that DesktopSkins is
    // given. Both name the skin Note, each with a bitmap of its own.
    const fs::path folder = fs::path(m_dir.path().toStdString()) / DesktopSkins::kStickerFolder;
    fs::create_directories(folder);
    for (const char* file : {"first", "second"}) {
        std::ofstream(folder / (std::string(file) + ".xml"))
            << "<xml>\n<General><Name>Note</Name><Skin>" << file
            << ".bmp</Skin></General>\n</xml>\n";
    }
    DesktopSkins skins(m_dir.path().toStdString());
    skins.LoadStickerSkins();
    const auto notes = skins.FindStickerSkins("Note");
    ASSERT_EQ(notes.size(), 2u);

    const DateTime expiry(2024, 5, 15, 10, 1, 0);
    const std::vector<ActiveSticker> active = {{"Note", "hello", expiry},
                                               {"Note", "hello", expiry},
                                               {"Gone", "nobody", expiry},
                                               {"Note", "other", expiry}};
    // The entry named Gone has no skin and is dropped, which leaves three. The Note entries take
    // the two skins in turn, and the third Note wraps back to the first skin, so the dropped entry
    // does not move the turn on.
    const std::vector<CWPStickerContext> resolved = StickerPainter::ResolveStickers(active, skins);
    ASSERT_EQ(resolved.size(), 3u);
    EXPECT_EQ(resolved[0].m_strSkinPath, notes[0]->m_strSkinPath);
    EXPECT_EQ(resolved[1].m_strSkinPath, notes[1]->m_strSkinPath);
    EXPECT_EQ(resolved[2].m_strSkinPath, notes[0]->m_strSkinPath);
    EXPECT_EQ(resolved[0].m_strText, "hello");
    EXPECT_EQ(resolved[2].m_strText, "other");
    EXPECT_TRUE(resolved[1].m_dtExpiry.SameAs(expiry));
    // The skins themselves keep no text.
    EXPECT_TRUE(notes[0]->m_strText.empty());
}

}  // namespace
