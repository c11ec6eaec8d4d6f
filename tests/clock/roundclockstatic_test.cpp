#include "clock/roundclockstatic.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QDir>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include "model/manualclock.h"
#include "skin/analogclocklook.h"
#include "skin/profile.h"

namespace fs = std::filesystem;

namespace {

const fs::path kData = fs::path(ZRV_TEST_DATA) / "clock";
const fs::path kRes = ZRV_RES_DIR;

// A grey round face (#C8C8C8) with magenta outside, so every other colour on
// it was drawn by the clock.
const QString kRoundFace = QString::fromStdString((kData / "roundface.bmp").string());
// A blue square face with a 20-pixel magenta border.
const QString kSquareFace = QString::fromStdString((kData / "squareface.bmp").string());

constexpr std::uint32_t kHour = 0x0000FF;    // red
constexpr std::uint32_t kMinute = 0x00FF00;  // green
constexpr std::uint32_t kSecond = 0xFF0000;  // blue
constexpr std::uint32_t kDate = 0x00FFFF;    // yellow
const QRgb kFaceGrey = qRgb(0xC8, 0xC8, 0xC8);

QRgb Rgb(std::uint32_t colorref) {
    return qRgb(colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF);
}

bool Is(const QImage& image, int x, int y, std::uint32_t colorref) {
    return image.pixel(x, y) == Rgb(colorref);
}

// The pixels of exactly that colour for which `where` holds.
std::set<std::pair<int, int>> PixelsOf(const QImage& image, std::uint32_t colorref,
                                       const std::function<bool(int, int)>& where) {
    std::set<std::pair<int, int>> found;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (Is(image, x, y, colorref) && where(x, y)) {
                found.insert({x, y});
            }
        }
    }
    return found;
}

bool FarFromCentre(int x, int y) {
    return (x - 82) * (x - 82) + (y - 82) * (y - 82) > 64;
}

// A clock on the grey face with the test colours: no second hand, no date,
// flat hands unless a case asks for them.
std::unique_ptr<CRoundClockStatic> TestClock(const Clock& time, int handType) {
    auto clock = std::make_unique<CRoundClockStatic>(time);
    EXPECT_TRUE(clock->SetSkin(kRoundFace, 0, kHour));
    AnalogClockLook look;
    look.handsColor = kHour;
    look.minuteHandColor = kMinute;
    look.secondHandColor = kSecond;
    look.dateColor = kDate;
    look.handType = handType;
    look.secondPresent = false;
    look.hands3D = false;
    clock->ApplyLook(look);
    return clock;
}

// Restores the current directory when a test leaves.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const QString& dir) : m_saved(QDir::currentPath()) {
        EXPECT_TRUE(QDir::setCurrent(dir)) << dir.toStdString();
    }
    ~CurrentDirectory() { QDir::setCurrent(m_saved); }

private:
    QString m_saved;
};

class PressRecorder : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        ++presses;
        event->accept();
    }
};

}  // namespace

TEST(RoundClockFace, BuiltInFaceIsRoundAndKept) {
    const ManualClock time;
    CRoundClockStatic clock(time);
    // The clock starts with its own face.
    const QImage builtIn = clock.Face();
    ASSERT_EQ(builtIn.size(), QSize(164, 164));
    EXPECT_EQ(builtIn.pixel(0, 0) & 0xFFFFFF, 0xFF00FFu);
    EXPECT_EQ(builtIn.pixel(163, 163) & 0xFFFFFF, 0xFF00FFu);
    EXPECT_NE(builtIn.pixel(82, 82) & 0xFFFFFF, 0xFF00FFu);

    ASSERT_TRUE(clock.SetSkin(kRoundFace, 0, kHour));
    EXPECT_TRUE(clock.SetSkin(QString(), CRoundClockStatic::kBuiltInFace, 0xA0A0A0));
    EXPECT_EQ(clock.Face(), builtIn);
    EXPECT_EQ(clock.Look().m_clrHands, 0xA0A0A0u);

    // No such bitmap resource, and no file name: the face stays.
    EXPECT_FALSE(clock.SetSkin(kRoundFace, 7, kHour));
    EXPECT_FALSE(clock.SetSkin(QString(), 0, kHour));
    EXPECT_EQ(clock.Face(), builtIn);
}

TEST(RoundClockFace, UnloadableFaceKeepsTheOldFaceAndShape) {
    const ManualClock time;
    QWidget parent;
    CRoundClockStatic clock(time, &parent);
    ASSERT_TRUE(clock.SetSkin(kRoundFace, 0, kHour));
    ASSERT_TRUE(clock.Create(&parent, QStringLiteral("clock"), QRect(0, 0, 164, 164)));
    const QImage face = clock.Face();
    const QRegion shape = clock.mask();
    const QString bad[] = {
        QString::fromStdString((kData / "missing.bmp").string()),
        QString::fromStdString((kData / "truncated.bmp").string()),
        QString::fromStdString((fs::path(ZRV_TEST_DATA) / "skin" / "lookup.xml").string()),
    };
    for (const QString& file : bad) {
        EXPECT_FALSE(clock.SetSkin(file, 0, 0x123456)) << file.toStdString();
        EXPECT_EQ(clock.Face(), face) << file.toStdString();
        EXPECT_EQ(clock.mask(), shape) << file.toStdString();
    }
    // The hands colour is taken whatever becomes of the face.
    EXPECT_EQ(clock.Look().m_clrHands, 0x123456u);
}

TEST(RoundClockFace, RelativeFaceNamesAreTakenFromTheCurrentDirectory) {
    const fs::path home = fs::path(::testing::TempDir()) / "zrv_round_clock_home";
    fs::remove_all(home);
    fs::create_directories(home / "Skins");
    fs::copy_file(kData / "squareface.bmp", home / "Skins" / "Square.bmp");
    const ManualClock time;
    CRoundClockStatic clock(time);
    {
        const CurrentDirectory cd(QString::fromStdString(home.string()));
        EXPECT_TRUE(clock.SetSkin(QStringLiteral("Skins/Square.bmp"), 0, kHour));
    }
    EXPECT_EQ(clock.Face().pixel(82, 82) & 0xFFFFFF, 0x305090u);
    // Away from that folder the same name finds nothing.
    EXPECT_FALSE(clock.SetSkin(QStringLiteral("Skins/Square.bmp"), 0, kHour));
    fs::remove_all(home);
}

TEST(RoundClockWindow, ChildShapedByTheFace) {
    const ManualClock time;
    QWidget parent;
    parent.resize(400, 300);
    CRoundClockStatic clock(time, &parent);
    ASSERT_TRUE(clock.SetSkin(kRoundFace, 0, kHour));
    ASSERT_TRUE(clock.Create(&parent, QStringLiteral("clock"), QRect(2, 3, 164, 164)));
    EXPECT_FALSE(clock.Create(&parent, QStringLiteral("clock"), QRect(2, 3, 164, 164)));
    parent.show();

    EXPECT_FALSE(clock.isWindow());
    EXPECT_EQ(clock.parentWidget(), &parent);
    EXPECT_EQ(clock.geometry(), QRect(2, 3, 164, 164));
    EXPECT_EQ(clock.objectName(), QStringLiteral("clock"));
    EXPECT_TRUE(clock.isVisible());
    EXPECT_TRUE(clock.IsTimerActive());

    struct Case {
        QPoint point;
        bool inside;
    };
    const Case cases[] = {{{82, 82}, true},    {{1, 82}, true},    {{162, 82}, true},
                          {{0, 82}, false},    {{163, 20}, false}, {{0, 0}, false},
                          {{163, 163}, false}, {{20, 20}, false},  {{30, 30}, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(clock.mask().contains(c.point), c.inside) << c.point.x() << "," << c.point.y();
    }

    // A new face brings its own shape.
    ASSERT_TRUE(clock.SetSkin(kSquareFace, 0, kHour));
    EXPECT_TRUE(clock.mask().contains(QPoint(21, 21)));
    EXPECT_FALSE(clock.mask().contains(QPoint(19, 82)));
    EXPECT_EQ(clock.mask(), QRegion(20, 20, 124, 124));

    // Ticks repaint; the clock never counts itself out of sight.
    for (int i = 0; i < 100; ++i) {
        clock.OnTimer();
    }
    EXPECT_TRUE(clock.isVisible());

    // With its window hidden (the program in the tray) the clock's timer rests.
    parent.hide();
    EXPECT_FALSE(clock.IsTimerActive());
    parent.show();
    EXPECT_TRUE(clock.IsTimerActive());
}

TEST(RoundClockWindow, ClicksGoToTheParent) {
    const ManualClock time;
    PressRecorder parent;
    parent.resize(300, 200);
    CRoundClockStatic clock(time, &parent);
    ASSERT_TRUE(clock.Create(&parent, QStringLiteral("clock"), QRect(10, 10, 164, 164)));
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    QTest::mouseClick(parent.windowHandle(), Qt::LeftButton, {}, QPoint(92, 92));
    EXPECT_EQ(parent.presses, 1);
}

TEST(RoundClockWindow, PaintShowsTheRenderedClock) {
    ManualClock time(DateTime(2024, 5, 5, 10, 8, 37));
    QWidget parent;
    auto clock = TestClock(time, 1);
    clock->setParent(&parent);
    ASSERT_TRUE(clock->Create(&parent, QStringLiteral("clock"), QRect(0, 0, 164, 164)));
    clock->SetSecondPresent(true);
    parent.show();
    const QImage rendered = clock->Render();
    const QImage painted = clock->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(painted.size(), QSize(164, 164));
    int compared = 0;
    for (int y = 0; y < 164; ++y) {
        for (int x = 0; x < 164; ++x) {
            if (clock->mask().contains(QPoint(x, y))) {
                ASSERT_EQ(painted.pixel(x, y), rendered.pixel(x, y)) << x << "," << y;
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 20000);
    // The next second shows the next second.
    time.Set(DateTime(2024, 5, 5, 10, 8, 38));
    EXPECT_NE(clock->Render(), rendered);
}

TEST(RoundClockHands, AtThreeTheMinuteHandPointsUpAndTheHourHandRight) {
    const ManualClock time(DateTime(2024, 5, 5, 3, 0, 0));
    for (int type : {1, 2, 10}) {
        SCOPED_TRACE(type);
        const QImage image = TestClock(time, type)->Render();
        // On the hands, half way out.
        EXPECT_TRUE(Is(image, 82, 50, kMinute));
        EXPECT_TRUE(Is(image, 82, 40, kMinute));
        EXPECT_TRUE(Is(image, 107, 82, kHour));
        EXPECT_TRUE(Is(image, 100, 82, kHour));
        // The opposite sides: toward six and toward nine.
        EXPECT_TRUE(Is(image, 82, 114, kFaceGrey));
        EXPECT_TRUE(Is(image, 50, 82, kFaceGrey));
        EXPECT_TRUE(PixelsOf(image, kMinute, [](int, int y) { return y > 92; }).empty());
        EXPECT_TRUE(PixelsOf(image, kHour, [](int x, int) { return x < 72; }).empty());
        EXPECT_TRUE(PixelsOf(image, kMinute, [](int x, int) { return x > 86; }).empty());
        EXPECT_TRUE(PixelsOf(image, kHour, [](int, int y) { return y < 78 || y > 86; }).empty());
    }
}

TEST(RoundClockHands, HandTypesHaveTheirShapes) {
    const ManualClock time(DateTime(2024, 5, 5, 3, 0, 0));
    // At three the hour hand lies along row 82: the diamond's shoulders reach
    // rows 79 and 85 at x 112; the bar is 5 rows wide (80-84) all along and
    // has a tail past the centre; the line hand is thin.
    struct Case {
        int type;
        bool shoulder;  // (112, 79) and (112, 85)
        bool barEdge;   // (117, 80) and (117, 84)
        bool tail;      // (75, 82)
    };
    const Case cases[] = {
        {1, true, false, false},
        {2, false, false, false},
        {10, false, true, true},
        {0, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const QImage image = TestClock(time, c.type)->Render();
        EXPECT_EQ(Is(image, 112, 79, kHour), c.shoulder);
        EXPECT_EQ(Is(image, 112, 85, kHour), c.shoulder);
        EXPECT_EQ(Is(image, 117, 80, kHour), c.barEdge);
        EXPECT_EQ(Is(image, 117, 84, kHour), c.barEdge);
        EXPECT_EQ(Is(image, 75, 82, kHour), c.tail);
    }
}

TEST(RoundClockHands, LineHandWedgeSpreadsAcrossTheHand) {
    // Flat hour hand at three: the wedge spreads over rows 80-84 near the
    // centre; upright minute hand at twelve: over columns 80-84.
    const ManualClock time(DateTime(2024, 5, 5, 3, 0, 0));
    const QImage image = TestClock(time, 2)->Render();
    for (int y = 80; y <= 84; ++y) {
        EXPECT_NE(image.pixel(88, y), kFaceGrey) << y;
    }
    EXPECT_EQ(image.pixel(88, 79), kFaceGrey);
    EXPECT_EQ(image.pixel(88, 85), kFaceGrey);
    for (int x = 80; x <= 84; ++x) {
        EXPECT_NE(image.pixel(x, 76), kFaceGrey) << x;
    }
    EXPECT_EQ(image.pixel(79, 76), kFaceGrey);
    EXPECT_EQ(image.pixel(85, 76), kFaceGrey);
}

TEST(RoundClockHands, HourHandMovesInSixDegreeSteps) {
    // 12:59 puts the diamond hour hand at 29 degrees, drawn at 24 (the table
    // row of 29), exactly where 12:48 draws it; 12:47 and 13:00 are a row
    // either side.
    const auto hourPixels = [](int hour, int minute) {
        const ManualClock time(DateTime(2024, 5, 5, hour, minute, 0));
        return PixelsOf(TestClock(time, 1)->Render(), kHour, FarFromCentre);
    };
    const auto at1259 = hourPixels(12, 59);
    ASSERT_GT(at1259.size(), 30u);
    EXPECT_EQ(at1259, hourPixels(12, 48));
    EXPECT_EQ(at1259, hourPixels(0, 59));
    EXPECT_NE(at1259, hourPixels(12, 47));
    EXPECT_NE(at1259, hourPixels(13, 0));

    const ManualClock time(DateTime(2024, 5, 5, 12, 59, 0));
    const QImage image = TestClock(time, 1)->Render();
    // 20 pixels out along 24 degrees.
    EXPECT_TRUE(Is(image, 90, 64, kHour));
    // The minute hand, just left of twelve; nothing of it to the right.
    EXPECT_TRUE(Is(image, 79, 50, kMinute));
    EXPECT_TRUE(PixelsOf(image, kMinute, [](int x, int) { return x > 84; }).empty());
    EXPECT_TRUE(PixelsOf(image, kHour, [](int x, int) { return x < 80; }).empty());
}

TEST(RoundClockHands, LineHourHandFollowsTheMinutes) {
    // Line hands place the hour hand at hour * 5 + minute / 12: at 12:59 that
    // is position 64, four minutes past twelve; at 15:00 it is three o'clock.
    const ManualClock time(DateTime(2024, 5, 5, 12, 59, 0));
    const QImage image = TestClock(time, 2)->Render();
    EXPECT_FALSE(PixelsOf(image, kHour, [](int x, int y) { return x > 86 && y < 60; }).empty());
    EXPECT_TRUE(PixelsOf(image, kHour, [](int x, int) { return x < 80; }).empty());

    const ManualClock afternoon(DateTime(2024, 5, 5, 15, 0, 0));
    EXPECT_TRUE(Is(TestClock(afternoon, 2)->Render(), 107, 82, kHour));
}

TEST(RoundClockHands, SecondHandOnlyWhenPresent) {
    const ManualClock time(DateTime(2024, 5, 5, 3, 0, 30));
    for (bool present : {true, false}) {
        SCOPED_TRACE(present);
        auto clock = TestClock(time, 1);
        clock->SetSecondPresent(present);
        const QImage image = clock->Render();
        // Toward six, two pixels wide (cos 270 truncates to column 81).
        EXPECT_EQ(Is(image, 81, 120, kSecond), present);
        EXPECT_EQ(Is(image, 82, 120, kSecond), present);
        EXPECT_EQ(Is(image, 81, 139, kSecond), present);
        const auto all = PixelsOf(image, kSecond, [](int, int) { return true; });
        EXPECT_EQ(all.empty(), !present);
        // None of it inside 5 pixels of the centre or above it.
        EXPECT_TRUE(PixelsOf(image, kSecond, [](int, int y) { return y < 86; }).empty());
    }
}

TEST(RoundClockHands, ShadingAndCapOnlyWith3DHands) {
    const ManualClock time(DateTime(2024, 5, 5, 3, 0, 0));
    for (bool shaded : {true, false}) {
        SCOPED_TRACE(shaded);
        auto clock = TestClock(time, 2);
        clock->SetMinuteHandColor(0x00A000);
        clock->Set3DHands(shaded);
        const QImage image = clock->Render();
        // The cap: white up-left and black down-right of the hands-coloured
        // circle.
        EXPECT_EQ(image.pixel(79, 81) == qRgb(255, 255, 255), shaded);
        EXPECT_EQ(image.pixel(85, 83) == qRgb(0, 0, 0), shaded);
        EXPECT_TRUE(Is(image, 82, 82, kHour));
        // Light copy one pixel up-left, dark copy one down-right.
        const auto light = PixelsOf(image, 0x80FF80, [](int, int) { return true; });
        const auto dark = PixelsOf(image, 0x005000, [](int, int) { return true; });
        EXPECT_EQ(!light.empty(), shaded);
        EXPECT_EQ(!dark.empty(), shaded);
        if (shaded) {
            EXPECT_TRUE(light.count({81, 24}));
            EXPECT_TRUE(dark.count({83, 26}));
        }
    }
}

TEST(RoundClockDate, DayOfMonthInTheDateField) {
    // The field's box, from DateX/DateY; "%2d" leaves the place of the first
    // digit blank for days below 10.
    const QRect box(76, 100, 24, 18);
    const QRect firstDigit(76, 100, 3, 18);
    struct Case {
        bool present;
        int day;
        bool ink;
        bool firstColumnInk;
    };
    const Case cases[] = {
        {true, 5, true, false},
        {true, 25, true, true},
        {false, 25, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.day) + (c.present ? " shown" : " hidden"));
        const ManualClock time(DateTime(2024, 5, c.day, 10, 8, 0));
        auto clock = TestClock(time, 1);
        clock->SetDatePresent(c.present);
        clock->SetDatePos(76, 100);
        const QImage image = clock->Render();
        const auto in = [](const QRect& r) {
            return [r](int x, int y) { return r.contains(x, y); };
        };
        EXPECT_EQ(!PixelsOf(image, kDate, in(box)).empty(), c.ink);
        // Any trace of the text there, smoothed edges included.
        bool firstDigitInk = false;
        for (int y = firstDigit.top(); y <= firstDigit.bottom(); ++y) {
            for (int x = firstDigit.left(); x <= firstDigit.right(); ++x) {
                firstDigitInk = firstDigitInk || image.pixel(x, y) != kFaceGrey;
            }
        }
        EXPECT_EQ(firstDigitInk, c.firstColumnInk);
        // Nothing of it outside the box.
        EXPECT_TRUE(
            PixelsOf(image, kDate, [&](int x, int y) { return !box.contains(x, y); }).empty());
    }

    // Moved elsewhere, the field goes with its position.
    const ManualClock time(DateTime(2024, 5, 25, 10, 8, 0));
    auto clock = TestClock(time, 1);
    clock->SetDatePresent(true);
    clock->SetDatePos(100, 60);
    const QImage image = clock->Render();
    EXPECT_TRUE(PixelsOf(image, kDate, [&](int x, int y) { return box.contains(x, y); }).empty());
    EXPECT_FALSE(PixelsOf(image, kDate, [](int x, int y) { return x >= 100 && y >= 60; }).empty());
}

TEST(RoundClockFace, BackColourWhereTheFaceIsCutAway) {
    const ManualClock time;
    auto clock = TestClock(time, 1);
    clock->SetBackColor(0x123456);
    const QImage image = clock->Render();
    EXPECT_EQ(image.pixel(0, 0), qRgb(0x56, 0x34, 0x12));
    EXPECT_EQ(image.pixel(163, 163), qRgb(0x56, 0x34, 0x12));
    EXPECT_EQ(image.pixel(82, 10), kFaceGrey);
}

TEST(RoundClockHands, HandsLongerThanTheFaceAreCut) {
    const ManualClock time(DateTime(2024, 5, 5, 7, 45, 30));
    for (int type : {1, 2, 10}) {
        for (int size : {82, 500, -500}) {
            auto clock = TestClock(time, type);
            clock->SetSecondPresent(true);
            clock->Set3DHands(true);
            clock->SetHandSizes(size, size, size);
            const QImage image = clock->Render();
            EXPECT_EQ(image.size(), QSize(164, 164)) << type << " " << size;
        }
    }
}

TEST(RoundClockSkins, ShippedSkinsDrawOnTheirFaces) {
    const CurrentDirectory cd(QString::fromStdString(kRes.string()));
    std::vector<fs::path> skins{kRes / "skin.xml"};
    for (const auto& entry : fs::directory_iterator(kRes / "Skins")) {
        if (entry.path().extension() == ".xml") {
            skins.push_back(entry.path());
        }
    }
    const ManualClock time(DateTime(2024, 5, 28, 10, 8, 37));
    for (const fs::path& path : skins) {
        SCOPED_TRACE(path.string());
        CProfile store;
        store.m_bSaveOnDestroy = false;
        ASSERT_TRUE(store.Load(path.string()));
        const AnalogClockLook look = ReadAnalogClockLook(store);
        CRoundClockStatic clock(time);
        ASSERT_TRUE(clock.SetSkin(QString::fromStdString(look.face),
                                  look.face.empty() ? CRoundClockStatic::kBuiltInFace : 0,
                                  look.handsColor));
        clock.ApplyLook(look);
        const QImage image = clock.Render();
        // The hands show in their colours.
        EXPECT_FALSE(PixelsOf(image, look.minuteHandColor, FarFromCentre).empty());
        EXPECT_FALSE(PixelsOf(image, look.handsColor, FarFromCentre).empty());
        if (look.datePresent) {
            // Some of the digits' pixels come close to the date colour.
            const QRgb want = Rgb(look.dateColor);
            int close = 0;
            for (int y = look.dateY; y < look.dateY + 16; ++y) {
                for (int x = look.dateX; x < look.dateX + 20; ++x) {
                    const QRgb got = image.pixel(x, y);
                    close += std::abs(qRed(got) - qRed(want)) +
                                         std::abs(qGreen(got) - qGreen(want)) +
                                         std::abs(qBlue(got) - qBlue(want)) <
                                     30
                                 ? 1
                                 : 0;
                }
            }
            EXPECT_GT(close, 10);
        }
    }
}
