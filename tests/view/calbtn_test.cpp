/*
 * Tests a calendar day cell. It checks how the cell picks its fill, text, edge and frame colours
 * from a colour scheme and the system colours according to its kind and marks. It checks how
 * setting a date or a whole day entry updates the cell's texts and clears its selection and
 * pressed states. Finally, it draws cells with a real painter and checks which pixels get which
 * colours. Every colour slot holds a distinct value, so each result shows which slot it came from.
 */
#include "view/calbtn.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QImage>
#include <QPainter>

#include "clock/textpainter.h"

namespace {

// Every colour different, so a colour taken from the wrong slot shows.
CalScheme DistinctScheme() {
    CalScheme s;
    s.clBackground = 0x000001;
    s.clBackground1 = 0x000002;
    s.clButtonShadow = 0x000003;
    s.clFree = 0x000004;
    s.clFreeDimmed = 0x000005;
    s.clAnniversary = 0x000006;
    s.clAnniversaryDimmed = 0x000007;
    s.clDimmed = 0x000008;
    s.clText = 0x000009;
    s.clHighLightText = 0x00000A;
    s.clWeekendBrush = 0x00000B;
    s.clSelectedBrush = 0x00000C;
    s.clDimmedBrush = 0x00000D;
    s.clNotesFrame = 0x00000E;
    s.clDaysColor = 0x00000F;
    return s;
}

// System colours use 0xF0–0xF2, outside the scheme's 0x01–0x0F, so a colour taken from the system
// can never be mistaken for one from the scheme.
SystemColors DistinctSystem() {
    SystemColors system;
    system.window = 0x0000F0;
    system.buttonShadow = 0x0000F1;
    system.buttonHighlight = 0x0000F2;
    return system;
}

// Each case gives the inputs (kind and the five marks) and the expected look; frameColor and inset
// are checked only when a frame is expected.
struct LookCase {
    const char* name;
    int kind;
    bool selected, hot, free, anniversary, note;
    std::uint32_t fill, text;
    bool edge, frame;
    std::uint32_t frameColor;
    int inset;
};

// The expected values map back to DistinctScheme's slots. Fills: 0x02 clBackground1, 0x0D
// clDimmedBrush, 0x0C clSelectedBrush. Texts: 0x09 clText, 0x08 clDimmed, 0x04 clFree, 0x05
// clFreeDimmed, 0x06 clAnniversary, 0x07 clAnniversaryDimmed, 0x0A clHighLightText. Frames: 0x0E
// clNotesFrame, 0xF0 the system window colour.
const LookCase kLooks[] = {
    {"shown month", MonthGrid::ShownMonth, false, false, false, false, false, 0x02, 0x09, false,
     false, 0, 0},
    {"today", MonthGrid::Today, false, false, false, false, false, 0x02, 0x09, true, false, 0, 0},
    {"other month", MonthGrid::OtherMonth, false, false, false, false, false, 0x0D, 0x08, false,
     false, 0, 0},
    {"other month under the mouse", MonthGrid::OtherMonth, false, true, false, false, false, 0x0D,
     0x09, false, false, 0, 0},
    {"day off", MonthGrid::ShownMonth, false, false, true, false, false, 0x02, 0x04, false, false,
     0, 0},
    {"today off", MonthGrid::Today, false, false, true, false, false, 0x02, 0x04, true, false, 0,
     0},
    {"day off of another month", MonthGrid::OtherMonth, false, true, true, false, false, 0x0D, 0x05,
     false, false, 0, 0},
    {"anniversary wins over day off", MonthGrid::ShownMonth, false, false, true, true, false, 0x02,
     0x06, false, false, 0, 0},
    {"anniversary of another month", MonthGrid::OtherMonth, false, false, false, true, false, 0x0D,
     0x07, false, false, 0, 0},
    {"holiday note: text colour, frame", MonthGrid::ShownMonth, false, false, false, false, true,
     0x02, 0x09, false, true, 0x0E, 1},
    {"selected", MonthGrid::OtherMonth, true, false, true, true, false, 0x0C, 0x0A, true, false, 0,
     0},
    {"selected with a note", MonthGrid::ShownMonth, true, false, false, false, true, 0x0C, 0x0A,
     true, true, 0xF0, 2},
};

// The rows show these rules. Today gets a sunken edge. Another month's cell gets the dimmed fill,
// and its plain text is undimmed under the mouse, while a day off stays dimmed there. Anniversary
// beats day off. Selection overrides the fill and text for any kind or mark. A note's frame is one
// pixel in, or two pixels in and in the window colour when the cell is selected.
TEST(CalBtnLook, ColoursByKindAndMarks) {
    for (const auto& c : kLooks) {
        SCOPED_TRACE(c.name);
        CCalBtn cell;
        cell.m_scheme = DistinctScheme();
        cell.m_nKind = c.kind;
        cell.m_bSelected = c.selected;
        cell.m_bHot = c.hot;
        cell.m_bFree = c.free;
        cell.m_bAnniversary = c.anniversary;
        cell.m_strNote = c.note ? QStringLiteral("note") : QString();
        const CCalBtn::Look look = cell.GetLook(DistinctSystem());
        EXPECT_EQ(look.fill, c.fill);
        EXPECT_EQ(look.text, c.text);
        EXPECT_EQ(look.sunkenEdge, c.edge);
        EXPECT_EQ(look.frame, c.frame);
        if (c.frame) {
            EXPECT_EQ(look.frameColor, c.frameColor);
            EXPECT_EQ(look.frameInset, c.inset);
        }
        // None of these cases is pressed, so none may carry the focus mark.
        EXPECT_FALSE(look.focus);
    }
}

TEST(CalBtnLook, PressedCellGetsTheFocusMark) {
    CCalBtn cell;
    cell.m_bPressed = true;
    EXPECT_TRUE(cell.GetLook(DistinctSystem()).focus);
}

TEST(CalBtn, DayTextFollowsTheDate) {
    CCalBtn cell;
    // The day text is the plain day number, with no leading zero.
    cell.SetDate(DateTime(2024, 5, 7));
    EXPECT_EQ(cell.m_strDay, QStringLiteral("7"));
    MonthGrid::Day day;
    day.date = DateTime(2024, 6, 30);
    day.kind = MonthGrid::Today;
    day.free = true;
    // The note is given as UTF-8 bytes and must arrive as the matching Unicode text.
    day.note = "Zahnarzt \xC3\xBC";
    cell.m_bSelected = cell.m_bPressed = true;
    cell.SetDay(day);
    EXPECT_EQ(cell.m_strDay, QStringLiteral("30"));
    EXPECT_EQ(cell.m_strNote, QStringLiteral("Zahnarzt ü"));
    EXPECT_EQ(cell.m_nKind, MonthGrid::Today);
    EXPECT_TRUE(cell.m_bFree);
    // Setting a new day clears selection and pressed state, so neither carries over from the
    // previous day.
    EXPECT_FALSE(cell.m_bSelected);
    EXPECT_FALSE(cell.m_bPressed);
}

// Drawn with a real painter: fill, edge, frame and day number where they belong.
class CalBtnDrawing : public ::testing::Test {
protected:
    // The 24-by-18 cell spans x 10–33 and y 10–27, inside a 44-by-38 white image. The 10-pixel
    // white margin on every side reveals anything drawn outside the cell.
    QImage Render(CCalBtn& cell) {
        cell.m_scheme = DistinctScheme();
        // Channels far apart, so each colour can be told from anti-aliased edges.
        cell.m_scheme.clBackground1 = 0xE0E0E0;
        cell.m_scheme.clSelectedBrush = 0x80FFFF;
        cell.m_scheme.clText = 0x200000;
        cell.m_scheme.clHighLightText = 0x000020;
        cell.m_scheme.clNotesFrame = 0x00C000;
        cell.m_rc = QRect(10, 10, 24, 18);
        QImage image(44, 38, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        cell.Draw(p, QFontDatabase::systemFont(QFontDatabase::GeneralFont), DistinctSystem());
        return image;
    }
    // Expected pixels go through the same ColorFromRef conversion the drawing uses.
    static QRgb Rgb(std::uint32_t colorref) { return ColorFromRef(colorref).rgb(); }
    // Whether a pixel of `area` has exactly the colour.
    static bool Has(const QImage& image, const QRect& area, std::uint32_t colorref) {
        // QRect's right and bottom are inclusive, so the loops include them.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (image.pixel(x, y) == Rgb(colorref)) {
                    return true;
                }
            }
        }
        return false;
    }
};

TEST_F(CalBtnDrawing, PlainDayWithNoteFrame) {
    CCalBtn cell;
    cell.SetDate(DateTime(2024, 5, 18));
    cell.m_nKind = MonthGrid::ShownMonth;
    cell.m_strNote = QStringLiteral("Party");
    const QImage image = Render(cell);
    // Corner (10,10) and (12,19) get the fill; (11,19) and (32,26) lie one pixel inside the left
    // and bottom-right edges and get the frame colour; x 34 is just past the right edge.
    EXPECT_EQ(image.pixel(10, 10), Rgb(0xE0E0E0)) << "fill reaches the corner";
    EXPECT_EQ(image.pixel(11, 19), Rgb(0x00C000)) << "frame one pixel in";
    EXPECT_EQ(image.pixel(32, 26), Rgb(0x00C000));
    EXPECT_EQ(image.pixel(12, 19), Rgb(0xE0E0E0));
    EXPECT_EQ(image.pixel(34, 19), qRgb(255, 255, 255)) << "nothing outside the cell";
    // The number sits right-aligned, 4 pixels from the right edge.
    EXPECT_TRUE(Has(image, QRect(20, 11, 10, 16), 0x200000));
    EXPECT_FALSE(Has(image, QRect(11, 11, 5, 16), 0x200000));
    EXPECT_FALSE(Has(image, QRect(30, 11, 4, 16), 0x200000));
}

TEST_F(CalBtnDrawing, SelectedDayWithNote) {
    CCalBtn cell;
    cell.SetDate(DateTime(2024, 5, 18));
    cell.m_bSelected = true;
    cell.m_strNote = QStringLiteral("Party");
    const QImage image = Render(cell);
    // The outermost pixels form the sunken edge: shadow on the left (x 10) and top (y 10),
    // highlight on the right (x 33) and bottom (y 27). The selected fill starts one pixel in, and
    // the note frame two pixels in, in the window colour, matching the "selected with a note" case
    // of the colour table.
    EXPECT_EQ(image.pixel(10, 19), Rgb(0x0000F1)) << "sunken edge: shadow left";
    EXPECT_EQ(image.pixel(20, 10), Rgb(0x0000F1)) << "shadow top";
    EXPECT_EQ(image.pixel(33, 19), Rgb(0x0000F2)) << "highlight right";
    EXPECT_EQ(image.pixel(20, 27), Rgb(0x0000F2)) << "highlight bottom";
    EXPECT_EQ(image.pixel(11, 19), Rgb(0x80FFFF)) << "fill one pixel in";
    EXPECT_EQ(image.pixel(12, 19), Rgb(0x0000F0)) << "frame two pixels in, window colour";
    EXPECT_TRUE(Has(image, QRect(20, 11, 10, 16), 0x000020));
}

}  // namespace
