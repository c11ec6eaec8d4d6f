// The on-screen clock on a real X server at single and at double scale: at
// double scale (QT_SCALE_FACTOR=2, or Xft.dpi 192 on the server) its glyphs
// and its shape are drawn at the screen's full resolution, so their edges
// are as fine as at single scale, not single-size pixels doubled. The clock
// and the main window stay where they were on the screen when the scale
// changes: their positions are kept in the screen's own pixels.
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <iterator>
#include <optional>
#include <vector>

#include "programtest.h"

namespace {

using ClockScaleTest = ProgramTest;

const QRgb kTextRgb = qRgb(0xE0, 0x80, 0x20);
const QRgb kDesktopRgb = qRgb(0xFF, 0xFF, 0xFF);  // the server's white root
const QPoint kClockAt(40, 40);                    // in the program's own pixels
constexpr int kPixelHeight = 40;

int ColorRef(QRgb rgb) {
    return qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16);
}

// What the screen shows inside the clock's window.
struct ClockPixels {
    QRect window;   // device pixels, as the server has it
    int text = 0;   // pixels in the clock's colour
    int other = 0;  // neither the clock's colour nor the desktop
    int edges = 0;  // text pixels beside a pixel that is not text
    int mixed = 0;  // 2x2 blocks, aligned to the window, not all alike
    QPoint firstOther;
};

ClockPixels Measure(const QImage& screen, const QRect& window) {
    ClockPixels seen;
    seen.window = window;
    const QRect inside = window.intersected(screen.rect());
    const auto text = [&](int x, int y) {
        return inside.contains(x, y) && (screen.pixel(x, y) | 0xFF000000u) == kTextRgb;
    };
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb rgb = screen.pixel(x, y) | 0xFF000000u;
            if (rgb == kTextRgb) {
                ++seen.text;
                seen.edges +=
                    !text(x - 1, y) || !text(x + 1, y) || !text(x, y - 1) || !text(x, y + 1);
            } else if (rgb != kDesktopRgb && seen.other++ == 0) {
                seen.firstOther = QPoint(x, y);
            }
        }
    }
    for (int y = inside.top(); y + 1 <= inside.bottom(); y += 2) {
        for (int x = inside.left(); x + 1 <= inside.right(); x += 2) {
            const QRgb p = screen.pixel(x, y);
            seen.mixed += screen.pixel(x + 1, y) != p || screen.pixel(x, y + 1) != p ||
                          screen.pixel(x + 1, y + 1) != p;
        }
    }
    return seen;
}

}  // namespace

TEST_F(ClockScaleTest, AtDoubleScaleTheClockIsAsSharpAsAtSingleScale) {
    m_session.WriteSettings({
        {"AppSettings/MainFrameVisible", 0},
        {"ClockSettings/isClockVisible", 1},
        {"ClockSettings/ClockFontName", QStringLiteral("DejaVu Sans")},
        {"ClockSettings/ClockFontSize", -kPixelHeight},
        {"ClockSettings/ClockFontWeight", 700},
        {"ClockSettings/ClockIsItalic", 0},
        {"ClockSettings/ClockColor", ColorRef(kTextRgb)},
        {"ClockSettings/IsClockGrad", 0},
        {"ClockSettings/IsClockShadow", 0},
        {"ClockSettings/ClockFormat", QStringLiteral("%H:%M")},
        {"ClockSettings/ClockPositionX", kClockAt.x()},
        {"ClockSettings/ClockPositionY", kClockAt.y()},
    });

    // One run of the program: the clock as the screen shows it once drawn.
    const auto shot = [this](const char* scale) -> std::optional<ClockPixels> {
        SCOPED_TRACE(scale);
        StartProgram({});
        const QString id = VisibleWindow(kClockTitle);
        if (id.isEmpty()) {
            return std::nullopt;
        }
        std::optional<ClockPixels> seen;
        PollUntil(
            [&] {
                const std::optional<XWindow> window = m_session.Window(id);
                const QImage screen = m_session.Screenshot();
                if (!window || screen.isNull()) {
                    return false;
                }
                seen = Measure(screen, window->rect);
                return seen->text > 0 && seen->other == 0;
            },
            kTestWaitMs);
        EXPECT_TRUE(TerminateProgram(&m_program)) << ProgramLog();
        return seen;
    };

    const std::optional<ClockPixels> single = shot("single scale");
    ASSERT_TRUE(single.has_value());
    ASSERT_GT(single->text, 100);
    EXPECT_EQ(single->window.topLeft(), kClockAt);
    EXPECT_EQ(single->other, 0) << "first stray pixel at " << single->firstOther.x() << ","
                                << single->firstOther.y();
    const double singleSharpness = double(single->mixed) / single->edges;

    struct Scale {
        const char* name;
        const char* factor;  // QT_SCALE_FACTOR
        bool serverDpi;      // Xft.dpi 192 in the server's resources
    };
    for (const Scale scale :
         {Scale{"QT_SCALE_FACTOR=2", "2", false}, Scale{"Xft.dpi: 192", "1", true}}) {
        SCOPED_TRACE(scale.name);
        m_session.SetEnvironment(QStringLiteral("QT_SCALE_FACTOR"),
                                 QString::fromLatin1(scale.factor));
        const QStringList resources = scale.serverDpi
                                          ? QStringList{"-root",
                                                        "-f",
                                                        "RESOURCE_MANAGER",
                                                        "8s",
                                                        "-set",
                                                        "RESOURCE_MANAGER",
                                                        "Xft.dpi:\t192\n"}
                                          : QStringList{"-root", "-remove", "RESOURCE_MANAGER"};
        m_session.Run(QStringLiteral("xprop"), resources);

        const std::optional<ClockPixels> doubled = shot(scale.name);
        ASSERT_TRUE(doubled.has_value());
        // The window where it was on the screen (positions count the
        // screen's own pixels), and twice as large.
        EXPECT_EQ(doubled->window.topLeft(), kClockAt);
        EXPECT_NEAR(doubled->window.width(), 2 * single->window.width(), 6);
        EXPECT_NEAR(doubled->window.height(), 2 * single->window.height(), 6);
        // The shape holds the letters exactly: not one pixel of the window's
        // own background shows beside them.
        EXPECT_EQ(doubled->other, 0)
            << "first stray pixel at " << doubled->firstOther.x() << "," << doubled->firstOther.y();
        // Four times the ink, with edges about twice as long...
        EXPECT_GT(doubled->text, 3 * single->text);
        EXPECT_GT(doubled->edges, single->edges * 3 / 2);
        // ...that step by single pixels: a picture doubled from single size
        // has no mixed 2x2 block at all.
        const double sharpness = double(doubled->mixed) / doubled->edges;
        EXPECT_GT(doubled->mixed, 0);
        EXPECT_GT(sharpness, singleSharpness / 2)
            << "mixed blocks " << doubled->mixed << " along " << doubled->edges
            << " edge pixels; at single scale " << single->mixed << " along " << single->edges;
    }
}

// Moved at double scale, the clock and the main window are found at the same
// place on the screen at single scale, and the other way round.
TEST_F(ClockScaleTest, WindowsStayWhereTheyWereOnTheScreenWhenTheScaleChanges) {
    m_session.WriteSettings({
        {"AppSettings/MainFrameVisible", 1},
        {"ClockSettings/isClockVisible", 1},
        {"ClockSettings/ClockFormat", QStringLiteral("%H:%M")},
        {"ClockSettings/ClockPositionX", 40},
        {"ClockSettings/ClockPositionY", 40},
        {"AppSettings/MainPositionX", 200},
        {"AppSettings/MainPositionY", 300},
    });
    m_session.Run(QStringLiteral("xprop"), {"-root", "-remove", "RESOURCE_MANAGER"});

    // The clock first, then the main window.
    const QString titles[] = {kClockTitle, kFrameTitle};
    // One run: where the windows show; then each is moved to its place in
    // the screen's pixels, and the program ended so it keeps them.
    const auto run = [&](const char* factor,
                         const std::vector<QPoint>& moveTo) -> std::vector<QPoint> {
        SCOPED_TRACE(factor);
        m_session.SetEnvironment(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(factor));
        StartProgram({});
        std::vector<QPoint> seen;
        for (std::size_t i = 0; i < std::size(titles); ++i) {
            const QString id = VisibleWindow(titles[i]);
            const std::optional<XWindow> window = m_session.Window(id);
            seen.push_back(window ? window->rect.topLeft() : QPoint(-1, -1));
            m_session.Run(
                QStringLiteral("xdotool"),
                {"windowmove", id, QString::number(moveTo[i].x()), QString::number(moveTo[i].y())});
            EXPECT_TRUE(PollUntil(
                [&] {
                    const std::optional<XWindow> moved = m_session.Window(id);
                    return moved && moved->rect.topLeft() == moveTo[i];
                },
                kTestWaitMs));
        }
        // A call to the program's service answers only after the program
        // has dealt with what came before it, the moves included.
        const ToolRun ping = m_session.Run(
            QStringLiteral("gdbus"),
            {"call", "--session", "--dest", "org.zorvane.Zorvane", "--object-path",
             "/org/zorvane/Zorvane", "--method", "org.zorvane.Zorvane1.ListReminders"});
        EXPECT_EQ(ping.exitCode, 0) << ping.err.toStdString();
        EXPECT_TRUE(TerminateProgram(&m_program)) << ProgramLog();
        return seen;
    };
    const auto stored = [this](const char* x, const char* y) {
        return QPoint(m_session.ReadSetting(QString::fromLatin1(x)).toInt(),
                      m_session.ReadSetting(QString::fromLatin1(y)).toInt());
    };

    // At single scale the stored places are the screen's pixels.
    EXPECT_EQ(run("1", {{600, 400}, {100, 120}}), (std::vector<QPoint>{{40, 40}, {200, 300}}));
    EXPECT_EQ(stored("ClockSettings/ClockPositionX", "ClockSettings/ClockPositionY"),
              QPoint(600, 400));
    EXPECT_EQ(stored("AppSettings/MainPositionX", "AppSettings/MainPositionY"), QPoint(100, 120));

    // At double scale they show where they were left, and moved there...
    EXPECT_EQ(run("2", {{300, 100}, {160, 60}}), (std::vector<QPoint>{{600, 400}, {100, 120}}));
    EXPECT_EQ(stored("ClockSettings/ClockPositionX", "ClockSettings/ClockPositionY"),
              QPoint(300, 100));
    EXPECT_EQ(stored("AppSettings/MainPositionX", "AppSettings/MainPositionY"), QPoint(160, 60));

    // ...they come back there at single scale.
    EXPECT_EQ(run("1", {{20, 20}, {20, 20}}), (std::vector<QPoint>{{300, 100}, {160, 60}}));
}
