// The program's on-screen windows on a real X server: the alarm text of a
// reminder that falls due, the clock and its hotkey, and the window positions
// kept when the program is ended by a signal.
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>

#include <optional>

#include "programtest.h"

namespace {

using OnScreenWindowsTest = ProgramTest;

// How long after the start the reminder falls due.
constexpr int kLeadSeconds = 3;

// The alarm text's look for the screenshot: flat colours whose red, green
// and blue all differ (a swapped channel shows), a shadow of another colour,
// a font of a fixed pixel height, at a fixed place away from other windows.
const QString kMessage = QStringLiteral("Tea time");
const QString kFace = QStringLiteral("DejaVu Sans");
constexpr int kPixelHeight = 48;
const QRgb kTextRgb = qRgb(0xE0, 0x80, 0x20);
const QRgb kShadowRgb = qRgb(0x10, 0x20, 0x80);
const QRgb kDesktopRgb = qRgb(0xFF, 0xFF, 0xFF);  // the server's white root
const QPoint kTextAt(40, 300);

// The settings' colour form: 0x00BBGGRR.
int ColorRef(QRgb rgb) {
    return qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16);
}

// The pixels of the screen inside one window's rectangle, by what they show.
struct Pixels {
    int text = 0;
    int shadow = 0;
    int desktop = 0;
    int other = 0;
    QPoint firstOther;
    QRgb firstOtherRgb = 0;
    QRect textBox;  // the bounding box of the text-coloured pixels
};

Pixels Classify(const QImage& screen, const QRect& rect) {
    Pixels seen;
    const QRect inside = rect.intersected(screen.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb rgb = screen.pixel(x, y) | 0xFF000000u;
            if (rgb == kTextRgb) {
                ++seen.text;
                seen.textBox |= QRect(x, y, 1, 1);
            } else if (rgb == kShadowRgb) {
                ++seen.shadow;
            } else if (rgb == kDesktopRgb) {
                ++seen.desktop;
            } else if (seen.other++ == 0) {
                seen.firstOther = QPoint(x, y);
                seen.firstOtherRgb = rgb;
            }
        }
    }
    return seen;
}

int CountColour(const QImage& screen, const QRect& rect, QRgb wanted) {
    int count = 0;
    const QRect inside = rect.intersected(screen.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            count += (screen.pixel(x, y) | 0xFF000000u) == wanted;
        }
    }
    return count;
}

// The box the message's glyphs cover when drawn in the same font here.
QRect InkBox(const QString& text) {
    QFont font(kFace);
    font.setPixelSize(kPixelHeight);
    font.setKerning(false);
    font.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(text) + 4 * kPixelHeight, 4 * kPixelHeight,
                 QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(2 * kPixelHeight, kPixelHeight + metrics.ascent(), text);
    painter.end();
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(0, 0, 0)) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

TEST_F(OnScreenWindowsTest, DueReminderShowsItsMessageInAWindowShapedToTheGlyphs) {
    m_session.WriteSettings({
        {"ClockSettings/isClockVisible", 0},
        {"AppSettings/MainFrameVisible", 0},
        {"TextSettings/TextFontName", kFace},
        {"TextSettings/TextFontSize", -kPixelHeight},
        {"TextSettings/TextFontWeight", 400},
        {"TextSettings/TextIsItalic", 0},
        {"TextSettings/TextColor", ColorRef(kTextRgb)},
        {"TextSettings/IsTextGrad", 0},
        {"TextSettings/IsTextShadow", 1},
        {"TextSettings/TextShadowColor", ColorRef(kShadowRgb)},
        {"TextSettings/TextShadowX", 3},
        {"TextSettings/TextShadowY", 3},
        {"TextSettings/TextPositionX", kTextAt.x()},
        {"TextSettings/TextPositionY", kTextAt.y()},
    });
    const QDateTime due = QDateTime::currentDateTime().addSecs(kLeadSeconds);
    const QString document = m_session.BuildDocument(
        QStringLiteral("alarm.alr"), {{"reminders", QJsonArray{OneTimeReminder(due, kMessage)}}});
    ASSERT_FALSE(document.isEmpty()) << Text(m_session.Error());
    ASSERT_NO_FATAL_FAILURE(StartProgram({document}));

    const QString id = VisibleWindow(kAlarmTextTitle, kTestWaitMs + kLeadSeconds * 1000);
    ASSERT_FALSE(id.isEmpty());

    // The first paint may follow the mapping of the window.
    std::optional<XWindow> window;
    QImage screen;
    Pixels seen;
    PollUntil(
        [&] {
            window = m_session.Window(id);
            screen = m_session.Screenshot();
            if (!window || screen.isNull()) {
                return false;
            }
            seen = Classify(screen, window->rect);
            return seen.text > 0 && seen.shadow > 0;
        },
        kTestWaitMs);
    ASSERT_TRUE(window.has_value());
    ASSERT_FALSE(screen.isNull()) << "no screenshot";
    EXPECT_EQ(window->rect.topLeft(), kTextAt);

    // The letters in the text colour, their shadow in the shadow colour, and
    // everywhere else in the window's rectangle the desktop shows through:
    // not one pixel of the window's own black background.
    EXPECT_GT(seen.text, 0);
    EXPECT_GT(seen.shadow, 0);
    EXPECT_GT(seen.desktop, 0);
    EXPECT_EQ(seen.other, 0) << "first pixel of another colour at (" << seen.firstOther.x() << ", "
                             << seen.firstOther.y() << "): #" << std::hex
                             << (seen.firstOtherRgb & 0xFFFFFF);
    // Between and inside the glyphs (the blank, the counters of e, a) too.
    EXPECT_GT(CountColour(screen, seen.textBox, kDesktopRgb), seen.textBox.width());

    // It is this message: its glyphs cover the box they cover when drawn here.
    const QRect ink = InkBox(kMessage);
    EXPECT_NEAR(seen.textBox.width(), ink.width(), 6)
        << "text box " << seen.textBox.width() << "x" << seen.textBox.height();
    EXPECT_NEAR(seen.textBox.height(), ink.height(), 3);

    // Ctrl+Shift+minus turns the showing alarm off: the dialog asks how.
    ASSERT_TRUE(m_session.PressKeys(QStringLiteral("ctrl+shift+minus")));
    EXPECT_FALSE(VisibleWindow(kTurnOffTitle).isEmpty());
}

TEST_F(OnScreenWindowsTest, ShowClockHotkeyHidesAndShowsTheClockAndTheChoiceIsKept) {
    m_session.WriteSettings(
        {{"ClockSettings/isClockVisible", 1}, {"AppSettings/MainFrameVisible", 1}});
    ASSERT_NO_FATAL_FAILURE(StartProgram({}));
    const QString clock = VisibleWindow(kClockTitle);
    ASSERT_FALSE(clock.isEmpty());
    // The frame is shown last at start, after the hotkeys are taken.
    ASSERT_FALSE(VisibleWindow(kFrameTitle).isEmpty());

    for (const bool viewable : {false, true, false}) {
        ASSERT_TRUE(m_session.PressKeys(QStringLiteral("ctrl+shift+q")));
        ASSERT_TRUE(m_session.WaitForViewable(clock, viewable, kTestWaitMs))
            << "the clock did not become " << (viewable ? "visible" : "hidden");
    }

    ASSERT_TRUE(TerminateProgram(&m_program)) << ProgramLog();
    EXPECT_EQ(m_session.ReadSetting(QStringLiteral("ClockSettings/isClockVisible")).toInt(), 0);
}

// A window the user moved, and where its position is kept.
struct MovedWindow {
    const QString& title;
    const char* keyX;
    const char* keyY;
    QPoint start;
    QPoint moved;
};

TEST_F(OnScreenWindowsTest, TerminationSignalKeepsThePositionsOfMovedWindows) {
    const MovedWindow windows[] = {
        {kClockTitle,
         "ClockSettings/ClockPositionX",
         "ClockSettings/ClockPositionY",
         {100, 50},
         {700, 600}},
        {kFrameTitle,
         "AppSettings/MainPositionX",
         "AppSettings/MainPositionY",
         {300, 200},
         {150, 350}},
    };
    QVariantMap settings{{"ClockSettings/isClockVisible", 1},
                         {"AppSettings/MainFrameVisible", 1},
                         // No text window is made, so its place stays as it was.
                         {"TextSettings/TextPositionX", 33},
                         {"TextSettings/TextPositionY", 44}};
    for (const MovedWindow& w : windows) {
        settings.insert(w.keyX, w.start.x());
        settings.insert(w.keyY, w.start.y());
    }
    m_session.WriteSettings(settings);
    ASSERT_NO_FATAL_FAILURE(StartProgram({}));

    for (const MovedWindow& w : windows) {
        SCOPED_TRACE(Text(w.title));
        const QString id = VisibleWindow(w.title);
        ASSERT_FALSE(id.isEmpty());
        std::optional<XWindow> window = m_session.Window(id);
        ASSERT_TRUE(window.has_value());
        EXPECT_EQ(window->rect.topLeft(), w.start) << "not placed where the settings say";

        const ToolRun move = m_session.Run(
            QStringLiteral("xdotool"),
            {"windowmove", id, QString::number(w.moved.x()), QString::number(w.moved.y())});
        ASSERT_EQ(move.exitCode, 0) << move.err.constData();
        EXPECT_TRUE(PollUntil(
            [&] {
                window = m_session.Window(id);
                return window && window->rect.topLeft() == w.moved;
            },
            kTestWaitMs))
            << "the window did not stay where it was moved";
    }

    ASSERT_TRUE(TerminateProgram(&m_program)) << ProgramLog();
    for (const MovedWindow& w : windows) {
        SCOPED_TRACE(Text(w.title));
        EXPECT_EQ(m_session.ReadSetting(w.keyX).toInt(), w.moved.x());
        EXPECT_EQ(m_session.ReadSetting(w.keyY).toInt(), w.moved.y());
    }
    EXPECT_EQ(m_session.ReadSetting(QStringLiteral("TextSettings/TextPositionX")).toInt(), 33);
    EXPECT_EQ(m_session.ReadSetting(QStringLiteral("TextSettings/TextPositionY")).toInt(), 44);
}

}  // namespace
