#include "clock/textpainter.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QtMath>

namespace {

const QString kFace = QStringLiteral("DejaVu Sans");
const QSize kWindow(240, 90);

QImage Paint(const CTextPainter& look, bool mask, QSize size = kWindow) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(1, 2, 3));
    QPainter p(&image);
    if (mask) {
        look.DrawMask(p, size);
    } else {
        look.Draw(p, size);
    }
    return image;
}

bool IsInk(QRgb pixel) {
    return (pixel & 0xFFFFFF) != 0;
}

// Bounding box of the non-black pixels inside `area`.
QRect InkBox(const QImage& image, const QRect& area) {
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (IsInk(image.pixel(x, y))) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

class TextPainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_look.m_fonts.SetFontFace(-40, 700, false, kFace);
        m_look.m_nAlign = kAlignCenterVert | kAlignCenterHorz;
        m_look.m_strText = QStringLiteral("Ox");
        m_look.m_bGradient = false;
        m_look.m_bShadow = false;
        m_look.m_clrText = 0x0000FF;    // red
        m_look.m_clrShadow = 0x00FF00;  // green
        m_look.m_clrGradEnd = 0xFF0000;
    }

    // The pixels of the letters alone.
    QImage Letters() const {
        CTextPainter plain = m_look;
        plain.m_bShadow = false;
        return Paint(plain, true);
    }

    CTextPainter m_look;
};

TEST(GradientColor, Steps) {
    struct Case {
        std::uint32_t start, end;
        int i, n;
        std::uint32_t expected;
    };
    const Case cases[] = {
        // Red to blue over 105 steps: 255 + round(-252.57) = 2, round(252.57) = 253.
        {0x0000FF, 0xFF0000, 0, 105, 0x0000FF},
        {0x0000FF, 0xFF0000, 104, 105, 0xFD0002},
        {0x0000FF, 0xFF0000, 52, 105, 0x7E0081},
        // Halves round away from zero, upwards and downwards.
        {0x000000, 0x000001, 1, 2, 0x000001},
        {0x000001, 0x000000, 1, 2, 0x000000},
        {0x00FF00, 0x000000, 2, 4, 0x007F00},
        // The components run apart; the top byte takes no part.
        {0xFF000000, 0x00102030, 1, 1, 0x00102030},
        {0x123456, 0x123456, 7, 9, 0x123456},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GradientColor(c.start, c.end, c.i, c.n), c.expected)
            << std::hex << c.start << " " << c.end << " " << std::dec << c.i << "/" << c.n;
    }
}

TEST_F(TextPainterTest, HorizontalGradientColumns) {
    QImage image(200, 80, QImage::Format_RGB32);
    const QRgb untouched = qRgb(1, 2, 3);
    image.fill(untouched);
    QPainter p(&image);
    m_look.m_bVertGradient = false;
    m_look.DrawGradient(p, QPoint(10, 20), QSize(100, 30));
    p.end();
    // n = 105 columns from x 10, each 35 rows high from y 20.
    EXPECT_EQ(image.pixel(10, 20), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(10, 54), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(114, 20), qRgb(2, 0, 253));
    EXPECT_EQ(image.pixel(62, 30), qRgb(0x81, 0, 0x7E));
    EXPECT_EQ(image.pixel(9, 30), untouched);
    EXPECT_EQ(image.pixel(115, 30), untouched);
    EXPECT_EQ(image.pixel(50, 19), untouched);
    EXPECT_EQ(image.pixel(50, 55), untouched);
}

TEST_F(TextPainterTest, VerticalGradientRows) {
    QImage image(200, 80, QImage::Format_RGB32);
    const QRgb untouched = qRgb(1, 2, 3);
    image.fill(untouched);
    QPainter p(&image);
    m_look.m_bVertGradient = true;
    m_look.m_clrText = 0x000000;
    m_look.m_clrGradEnd = 0x00FF00;
    m_look.DrawGradient(p, QPoint(10, 20), QSize(100, 30));
    p.end();
    // n = 35 rows from y 20, each 105 columns wide from x 10.
    EXPECT_EQ(image.pixel(10, 20), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(114, 54), qRgb(0, GradientColor(0, 0x00FF00, 34, 35) >> 8, 0));
    EXPECT_EQ(image.pixel(60, 37), qRgb(0, GradientColor(0, 0x00FF00, 17, 35) >> 8, 0));
    EXPECT_EQ(image.pixel(115, 30), untouched);
    EXPECT_EQ(image.pixel(50, 55), untouched);
}

// At any pixel ratio the gradient meets the grid as filling each row (or
// column) in its step's colour does, and leaves the rest of the image alone.
TEST_F(TextPainterTest, GradientMatchesOneFillPerStepAtEveryRatio) {
    m_look.m_clrText = 0x204080;
    m_look.m_clrGradEnd = 0xF0C010;
    const QPoint origin(7, 11);
    const QSize block(93, 28);
    for (const bool vertical : {false, true}) {
        for (const qreal ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
            m_look.m_bVertGradient = vertical;
            const QSize pixels(qCeil(200 * ratio), qCeil(80 * ratio));
            QImage drawn(pixels, QImage::Format_RGB32);
            drawn.setDevicePixelRatio(ratio);
            drawn.fill(QColor(1, 2, 3));
            QImage filled = drawn;
            {
                QPainter p(&drawn);
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                m_look.DrawGradient(p, origin, block);
            }
            {
                QPainter p(&filled);
                const int n = (vertical ? block.height() : block.width()) + 5;
                for (int i = 0; i < n; ++i) {
                    const QColor color =
                        ColorFromRef(GradientColor(m_look.m_clrText, m_look.m_clrGradEnd, i, n));
                    if (vertical) {
                        p.fillRect(origin.x(), origin.y() + i, block.width() + 5, 1, color);
                    } else {
                        p.fillRect(origin.x() + i, origin.y(), 1, block.height() + 5, color);
                    }
                }
            }
            EXPECT_TRUE(drawn == filled) << "vertical " << vertical << " ratio " << ratio;
        }
    }
}

// The mask is white letters on black, nothing in between, and with a shadow
// it is the letters together with the letters moved by the offset.
TEST_F(TextPainterTest, MaskIsLettersAndShadow) {
    const QImage letters = Letters();
    int ink = 0;
    for (int y = 0; y < letters.height(); ++y) {
        for (int x = 0; x < letters.width(); ++x) {
            const QRgb c = letters.pixel(x, y);
            ASSERT_TRUE(c == qRgb(0, 0, 0) || c == qRgb(255, 255, 255)) << x << "," << y;
            ink += c != qRgb(0, 0, 0);
        }
    }
    ASSERT_GT(ink, 100);
    // Inside the O's counter there is no ink.
    const QRect box = InkBox(letters, letters.rect());
    const int oWidth = QFontMetrics(m_look.m_fonts.Main()).horizontalAdvance(QStringLiteral("O"));
    EXPECT_FALSE(IsInk(letters.pixel(box.left() + oWidth / 2, box.center().y())));

    m_look.m_bShadow = true;
    m_look.m_ptShadow = QPoint(3, 4);
    const QImage mask = Paint(m_look, true);
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            const bool shadow = x >= 3 && y >= 4 && IsInk(letters.pixel(x - 3, y - 4));
            const bool expected = IsInk(letters.pixel(x, y)) || shadow;
            ASSERT_EQ(mask.pixel(x, y), expected ? qRgb(255, 255, 255) : qRgb(0, 0, 0))
                << x << "," << y;
        }
    }
}

// With a shadow the window shows the text colour inside the letters, the
// shadow colour where only the shadow lies and black everywhere else; with a
// gradient, the gradient's colour of the row inside the letters.
TEST_F(TextPainterTest, ShadowCombination) {
    const QImage letters = Letters();
    const QPoint offset(4, 3);
    m_look.m_bShadow = true;
    m_look.m_ptShadow = offset;
    for (const bool gradient : {false, true}) {
        m_look.m_bGradient = gradient;
        m_look.m_bVertGradient = true;
        const QImage drawn = Paint(m_look, false);
        const TextBlock block = m_look.Layout();
        const QPoint origin = m_look.Placement(kWindow, block.size);
        const int n = block.size.height() + 5;
        int shadowOnly = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                QRgb expected = qRgb(0, 0, 0);
                const QPoint s = QPoint(x, y) - offset;
                if (IsInk(letters.pixel(x, y))) {
                    const std::uint32_t ref =
                        gradient ? GradientColor(m_look.m_clrText, m_look.m_clrGradEnd,
                                                 y - origin.y(), n)
                                 : m_look.m_clrText;
                    expected = ColorFromRef(ref).rgb();
                } else if (letters.rect().contains(s) && IsInk(letters.pixel(s))) {
                    expected = qRgb(0, 255, 0);
                    ++shadowOnly;
                }
                ASSERT_EQ(drawn.pixel(x, y), expected)
                    << "gradient " << gradient << " at " << x << "," << y;
            }
        }
        EXPECT_GT(shadowOnly, 20);
    }
}

// The layout kept from the last update is made again when the text or any
// of the fonts changed since.
TEST_F(TextPainterTest, TheKeptLayoutFollowsTextAndFonts) {
    const auto width = [this] { return m_look.Layout().size.width(); };
    const int ox = width();
    EXPECT_EQ(width(), ox);
    m_look.m_strText = QStringLiteral("OxOx");
    const int twice = width();
    EXPECT_GT(twice, ox);
    m_look.m_fonts.SetFontFace(-80, 700, false, kFace);
    EXPECT_GT(width(), twice);
    m_look.m_fonts.SetFontFace(-40, 700, false, kFace);
    EXPECT_EQ(width(), twice);
    m_look.m_strText = QStringLiteral("Ox");
    EXPECT_EQ(width(), ox);
    // A copy lays out its own text.
    CTextPainter copy = m_look;
    copy.m_strText = QStringLiteral("OxOx");
    EXPECT_EQ(copy.Layout().size.width(), twice);
    EXPECT_EQ(width(), ox);
}

// Without a shadow the solid text is drawn on black as it is.
TEST_F(TextPainterTest, PlainText) {
    const QImage letters = Letters();
    const QImage drawn = Paint(m_look, false);
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            ASSERT_EQ(drawn.pixel(x, y),
                      IsInk(letters.pixel(x, y)) ? qRgb(255, 0, 0) : qRgb(0, 0, 0))
                << x << "," << y;
        }
    }
}

// "A", the symbol mark and "J" draw A, then the picture for Webdings "J"
// instead of the letter, then go on in the main font.
TEST_F(TextPainterTest, SymbolDrawsAPicture) {
    const QChar mark(kSymbolMark);
    m_look.m_nAlign = 0;
    const QFontMetrics main(m_look.m_fonts.Main());
    const int a = main.horizontalAdvance(QStringLiteral("A"));

    // The blank keeps the last A clear of the picture's overhang.
    m_look.m_strText = QStringLiteral("A") + mark + QStringLiteral("J A");
    const QImage symbol = Paint(m_look, true);
    m_look.m_strText = QStringLiteral("AJ A");
    const QImage letter = Paint(m_look, true);
    m_look.m_strText = QStringLiteral("A");
    const QImage alone = Paint(m_look, true);
    const QRect firstCell(0, 0, a, kWindow.height());

    // The A before it is drawn as it is alone.
    EXPECT_EQ(symbol.copy(firstCell), alone.copy(firstCell));

    // Where the letter J stands, the picture draws something else, and wider.
    const int jLetter = main.horizontalAdvance(QStringLiteral("J"));
    const QString island = QString::fromUcs4(U"\U0001F3DD");
    const int picture = QFontMetrics(m_look.m_fonts.Symbol()).horizontalAdvance(island);
    const QRect symbolCell(a, 0, picture, kWindow.height());
    const QRect symbolInk = InkBox(symbol, symbolCell);
    ASSERT_FALSE(symbolInk.isEmpty());
    EXPECT_GT(symbolInk.width(), InkBox(letter, QRect(a, 0, jLetter, kWindow.height())).width());
    EXPECT_NE(symbol.copy(symbolCell), letter.copy(symbolCell));

    // Then the main font again: the blank and the A, one picture further on.
    const int blank = main.horizontalAdvance(QStringLiteral(" "));
    EXPECT_EQ(symbol.copy(firstCell.translated(a + picture + blank, 0)), alone.copy(firstCell));
}

// Each character is shaped once and kept: what is drawn is what drawText
// draws at the same place, for any font (a fallback one included), at a
// device pixel ratio, a second time from what was kept, and after the fonts
// changed.
TEST_F(TextPainterTest, KeptCharactersDrawAsDrawTextDraws) {
    const QChar symbol(kSymbolMark);
    const QChar small(kSmallMark);
    struct Case {
        const char* what;
        QString text;
        qreal ratio;
    };
    const Case cases[] = {
        {"latin", QStringLiteral("Ox 12:59"), 1.0},
        {"cyrillic", QStringLiteral("Жёлудь"), 1.0},
        {"small and symbol", QStringLiteral("9") + small + QStringLiteral("45") + symbol + "J",
         1.0},
        {"not in the face", QString::fromUcs4(U"A♈♞"), 1.0},
        {"double scale", QStringLiteral("Ox") + small + QStringLiteral("pm") + symbol + "J", 2.0},
    };
    const auto black = [](qreal ratio) {
        QImage image(qCeil(kWindow.width() * ratio), qCeil(kWindow.height() * ratio),
                     QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::black);
        return image;
    };
    // The same characters with QPainter::drawText, one by one at the layout's places.
    const auto reference = [&black](const CTextPainter& look, qreal ratio) {
        QImage image = black(ratio);
        QPainter p(&image);
        p.scale(1 / ratio, 1 / ratio);
        p.setPen(Qt::white);
        for (const TextGlyph& glyph : look.Layout().glyphs) {
            QFont font = look.m_fonts.Font(glyph.role);
            font.setPixelSize(qRound(font.pixelSize() * ratio));
            p.setFont(font);
            const QPoint baseline = QPoint(3, 4) + glyph.topLeft +
                                    QPoint(0, QFontMetrics(look.m_fonts.Font(glyph.role)).ascent());
            p.drawText(QPoint(qRound(baseline.x() * ratio), qRound(baseline.y() * ratio)),
                       glyph.text);
        }
        return image;
    };
    const auto drawn = [&black](const CTextPainter& look, qreal ratio) {
        QImage image = black(ratio);
        QPainter p(&image);
        look.DrawTextAt(p, look.Layout(), QPoint(3, 4), Qt::white);
        return image;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_look.m_strText = c.text;
        m_look.m_fonts.SetFontFace(-40, 700, false, kFace);
        const QImage first = drawn(m_look, c.ratio);
        EXPECT_FALSE(InkBox(first, first.rect()).isEmpty());
        EXPECT_EQ(first, reference(m_look, c.ratio));
        EXPECT_EQ(drawn(m_look, c.ratio), first);
        m_look.m_fonts.SetFontFace(-30, 400, true, kFace);
        EXPECT_EQ(drawn(m_look, c.ratio), reference(m_look, c.ratio));
    }
}

}  // namespace
