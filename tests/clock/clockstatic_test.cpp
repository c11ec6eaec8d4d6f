/*
 * Tests the on-screen clock widget against a ManualClock whose time each test sets, so every
 * expected text is known ahead. It covers the default look and format, which formats SetFormat
 * keeps, how OnClockTimer and OnTimer refresh the text and the size, and the expander that
 * rewrites the program's codes before strftime. It also covers the cut of long text, the small
 * raised minutes drawn into the mask, and a double click that only emits notifyMainWindow.
 */
#include "clock/clockstatic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>

#include "clock/clocktext.h"
#include "model/manualclock.h"

namespace {

const QString kFace = QStringLiteral("DejaVu Sans");
// kSmall makes the text after it smaller. SmallRaisedMinutes puts it between hours and minutes.
const QChar kSmall(kSmallMark);

// Unites a 1x1 rectangle for every pixel in area whose colour bits, alpha masked off, are not
// black. An area with no ink gives an empty box, which the callers assert against.
QRect InkBox(const QImage& image, const QRect& area) {
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) != 0) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

// Members are built in declaration order, so m_time exists before m_clock is constructed from it.
class ClockStaticTest : public ::testing::Test {
protected:
    ManualClock m_time{DateTime(2024, 5, 15, 9, 5, 30)};
    CClockStatic m_clock{m_time};
};

TEST(ClockStaticDefaults, InitialValues) {
    // 21:07 rather than a morning time shows that the default "%H:%M" writes a 24-hour "21".
    const ManualClock time(DateTime(2024, 5, 15, 21, 7, 0));
    CClockStatic clock(time);
    const CTextPainter& look = clock.Look();
    EXPECT_EQ(look.m_clrText, 0x00FF00u);
    EXPECT_EQ(look.m_fonts.Main().family(), QStringLiteral("Comic Sans MS"));
    EXPECT_EQ(look.m_fonts.Height(), 28);
    EXPECT_EQ(look.m_fonts.Main().weight(), 350);
    EXPECT_FALSE(look.m_fonts.Main().italic());
    EXPECT_TRUE(look.m_bShadow);
    EXPECT_EQ(look.m_clrShadow, 0x000000u);
    EXPECT_EQ(look.m_ptShadow, QPoint(1, 1));
    EXPECT_FALSE(look.m_bGradient);
    EXPECT_TRUE(look.m_bVertGradient);
    EXPECT_EQ(look.m_clrGradEnd, 0x800000u);
    EXPECT_EQ(look.m_nAlign, 5);
    EXPECT_EQ(clock.GetCountdown(), 0xFFFFFFFFu);
    EXPECT_EQ(clock.Format(), QStringLiteral("%H:%M"));
    EXPECT_EQ(clock.Text(), QStringLiteral("21:07"));
}

TEST_F(ClockStaticTest, FormatTrial) {
    std::string tooLong;
    for (int i = 0; i < 20; ++i) {
        tooLong += "%c";
    }
    struct Case {
        QString format;
        QString stored;
    };
    // The cases run in order on one clock. The two rejected formats store "%H:%M", not the
    // small-mark format kept just before them, so a rejection falls back to the default. An empty
    // format is kept as it is.
    const Case cases[] = {
        {QStringLiteral("%d.%m %H:%M:%S"), QStringLiteral("%d.%m %H:%M:%S")},
        {QStringLiteral("%H") + kSmall + "%M", QStringLiteral("%H") + kSmall + "%M"},
        {QString::fromStdString(tooLong), QStringLiteral("%H:%M")},
        {QString(300, QChar('x')), QStringLiteral("%H:%M")},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        m_clock.SetFormat(c.format);
        EXPECT_EQ(m_clock.Format(), c.stored) << c.format.toStdString();
    }
}

TEST_F(ClockStaticTest, TimerShowsTheFormattedTime) {
    ASSERT_TRUE(m_clock.Create(nullptr, QStringLiteral("AlarmClock"), QRect(50, 60, 400, 30)));
    m_clock.SetFormat(QStringLiteral("%H") + kSmall + "%M");
    m_clock.OnClockTimer();
    EXPECT_EQ(m_clock.Text(), QStringLiteral("09") + kSmall + "05");
    // The Create rectangle of 400 x 30 is replaced: the window takes the measured text plus 10
    // pixels each way.
    EXPECT_EQ(m_clock.size(), m_clock.MeasureText() + QSize(10, 10));

    // The timer only updates: the clock never counts down or hides itself.
    m_time.Set(DateTime(2024, 5, 15, 23, 59, 0));
    // Ten OnTimer calls at 23:59 must refresh the text while leaving the countdown, the visibility
    // and the position as they were.
    for (int i = 0; i < 10; ++i) {
        m_clock.OnTimer();
    }
    EXPECT_EQ(m_clock.Text(), QStringLiteral("23") + kSmall + "59");
    EXPECT_EQ(m_clock.GetCountdown(), 0xFFFFFFFFu);
    EXPECT_TRUE(m_clock.isVisible());
    EXPECT_EQ(m_clock.pos(), QPoint(50, 60));
}

// The program's own codes are replaced before strftime sees the format.
TEST_F(ClockStaticTest, ExpanderRunsBeforeFormatting) {
    std::vector<std::string> seen;
    // The expander is called once per OnClockTimer with the raw format. It puts in text holding
    // its own "%H", which strftime then formats to "09".
    m_clock.SetExpander([&seen](const std::string& format) {
        seen.push_back(format);
        std::string out = format;
        out.replace(out.find("%V"), 2, "100% %Hits");
        return out;
    });
    m_clock.SetFormat(QStringLiteral("%V ") + kSmall + "%H:%M");
    m_clock.OnClockTimer();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "%V \xC2\x81%H:%M");
    // What the expander brings in is formatted too ("% " stays as glibc leaves it).
    EXPECT_EQ(m_clock.Text(), QStringLiteral("100% 09its ") + kSmall + "09:05");
}

TEST_F(ClockStaticTest, LongTextIsCut) {
    // 300 "x" come before "%H", so the cut to kClockTextLimit characters drops the hour entirely.
    m_clock.SetExpander([](const std::string&) { return std::string(300, 'x') + "%H"; });
    m_clock.OnClockTimer();
    EXPECT_EQ(m_clock.Text(), QString(kClockTextLimit, QChar('x')));
}

// "%H", the small mark and "%M" at 09:05: a large "09" followed by a smaller
// "05" that hangs from the same top, so it stands raised.
TEST_F(ClockStaticTest, SmallRaisedMinutes) {
    m_clock.SetFontFace(-40, 400, false, kFace);
    // With the shadow off, only the glyphs themselves ink the mask.
    m_clock.SetShadow(false);
    m_clock.SetAlign(kAlignCenterVert | kAlignCenterHorz);
    m_clock.SetFormat(QStringLiteral("%H") + kSmall + "%M");
    ASSERT_TRUE(m_clock.Create(nullptr, QStringLiteral("AlarmClock"), QRect(0, 0, 400, 30)));
    m_clock.OnClockTimer();

    QImage image(m_clock.size(), QImage::Format_RGB32);
    QPainter p(&image);
    m_clock.DrawMask(p);
    p.end();
    const QPoint origin = m_clock.Placement(m_clock.size());
    // Hours ink lies left of split: the placement origin plus the main font's advance of "09".
    // Minutes ink lies right of it.
    const int split =
        origin.x() + QFontMetrics(m_clock.Look().m_fonts.Main()).horizontalAdvance("09");
    const QRect hours = InkBox(image, QRect(0, 0, split, image.height()));
    const QRect minutes = InkBox(image, QRect(split, 0, image.width() - split, image.height()));
    ASSERT_FALSE(hours.isEmpty());
    ASSERT_FALSE(minutes.isEmpty());
    // A smaller, raised minutes text is about three quarters the hours' height (within 2 pixels).
    // It starts no lower than the hours' top and ends more than a fifth of the hours' height above
    // their bottom.
    EXPECT_NEAR(minutes.height(), hours.height() * 3 / 4, 2);
    EXPECT_LT(minutes.width(), hours.width());
    EXPECT_LE(minutes.top(), hours.top());
    EXPECT_LT(minutes.bottom(), hours.bottom() - hours.height() / 5);
}

// A double click tells the main window and changes nothing else.
TEST_F(ClockStaticTest, DoubleClickOnlyNotifies) {
    ASSERT_TRUE(m_clock.Create(nullptr, QStringLiteral("AlarmClock"), QRect(50, 60, 400, 30)));
    int notified = 0;
    QObject::connect(&m_clock, &CRgnStatic::notifyMainWindow,
                     [&](QWidget* window, bool contextMenu, QPoint point) {
                         ++notified;
                         EXPECT_EQ(window, &m_clock);
                         EXPECT_FALSE(contextMenu);
                         EXPECT_TRUE(point.isNull());
                     });
    const QString text = m_clock.Text();
    const QRect geometry = m_clock.geometry();
    const QRegion shape = m_clock.Shape();
    const QPoint at(8, 8);
    // Press, release, double click, release is the order Qt delivers for a double click. Only the
    // double click notifies, so the count is 1.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        const bool down = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
        QMouseEvent event(type, QPointF(at), QPointF(m_clock.mapToGlobal(at)), Qt::LeftButton,
                          down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&m_clock, &event);
    }
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(m_clock.Text(), text);
    EXPECT_EQ(m_clock.geometry(), geometry);
    EXPECT_EQ(m_clock.Shape(), shape);
    // The fixture never sets a format, so the default must survive the clicks.
    EXPECT_EQ(m_clock.Format(), QStringLiteral("%H:%M"));
    EXPECT_TRUE(m_clock.isVisible());
}

}  // namespace
