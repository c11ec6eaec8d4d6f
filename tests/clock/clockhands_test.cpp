#include "clock/clockhands.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace clockhands;

TEST(ClockHands, PositionAngles) {
    struct Case {
        int position;
        double angle;
    };
    const Case cases[] = {{0, 90.0},
                          {15, 0.0},
                          {16, 354.0},
                          {30, 270.0},
                          {45, 180.0},
                          {59, 96.0},
                          // The hour hand of the line hands reaches 60-64 at twelve.
                          {60, 90.0},
                          {64, 66.0}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(PositionAngle(c.position), c.angle) << c.position;
    }
}

TEST(ClockHands, PositionPointsTruncateTowardZero) {
    EXPECT_EQ(PositionPoint(57, 0), QPoint(82, 25));
    EXPECT_EQ(PositionPoint(57, 15), QPoint(139, 82));
    // With pi cut to ten decimals, cos 270 and sin 180 come out a hair
    // below zero and above zero, so those points truncate a pixel short.
    EXPECT_EQ(PositionPoint(57, 30), QPoint(81, 139));
    EXPECT_EQ(PositionPoint(57, 45), QPoint(25, 81));
    // 10 seconds: 30 degrees; 82 + 57 cos 30 = 131.36, 82 - 57 sin 30 = 53.5.
    EXPECT_EQ(PositionPoint(57, 10), QPoint(131, 53));
}

TEST(ClockHands, RotationTableHasSixDecimals) {
    const auto& table = RotationTable();
    EXPECT_DOUBLE_EQ(table[0].sine, 0.0);
    EXPECT_DOUBLE_EQ(table[0].cosine, 1.0);
    EXPECT_DOUBLE_EQ(table[4].sine, 0.406737);
    EXPECT_DOUBLE_EQ(table[4].cosine, 0.913545);
    EXPECT_DOUBLE_EQ(table[15].sine, 1.0);
    EXPECT_DOUBLE_EQ(table[15].cosine, 0.0);
    EXPECT_DOUBLE_EQ(table[59].sine, -0.104528);
    for (const Rotation& r : table) {
        EXPECT_DOUBLE_EQ(r.sine * 1e6, std::round(r.sine * 1e6));
        EXPECT_DOUBLE_EQ(r.cosine * 1e6, std::round(r.cosine * 1e6));
    }
}

TEST(ClockHands, RotationTurnsClockwiseOnScreen) {
    // Twelve o'clock, 30 pixels out, turned a quarter: three o'clock.
    EXPECT_EQ(Rotate(QPoint(82, 52), 15), QPoint(112, 82));
    EXPECT_EQ(Rotate(QPoint(82, 52), 30), QPoint(82, 112));
    EXPECT_EQ(Rotate(QPoint(82, 52), 45), QPoint(52, 82));
    // 24 degrees: offsets 12.2 and -27.4 truncate toward zero.
    EXPECT_EQ(Rotate(QPoint(82, 52), 4), QPoint(94, 55));
    EXPECT_EQ(Rotate(QPoint(82, 82), 37), QPoint(82, 82));
}

TEST(ClockHands, HourHands) {
    struct Case {
        int hour;
        int minute;
        int angle;
        int row;
        int position;
    };
    const Case cases[] = {
        {3, 0, 90, 15, 15},   {15, 0, 90, 15, 15},   {12, 59, 29, 4, 64},   {0, 59, 29, 4, 4},
        {12, 48, 24, 4, 64},  {13, 0, 30, 5, 5},     {23, 59, 359, 59, 59}, {0, 0, 0, 0, 0},
        {9, 30, 285, 47, 47}, {21, 11, 275, 45, 45},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HourAngle(c.hour, c.minute), c.angle) << c.hour << ":" << c.minute;
        EXPECT_EQ(RotationRow(HourAngle(c.hour, c.minute)), c.row) << c.hour << ":" << c.minute;
        EXPECT_EQ(HourPosition(c.hour, c.minute), c.position) << c.hour << ":" << c.minute;
    }
}

TEST(ClockHands, ShadingColours) {
    struct Case {
        std::uint32_t colour;
        std::uint32_t light;
        std::uint32_t dark;
    };
    const Case cases[] = {
        {0xA0A0A0, 0xFFFFFF, 0x505050},
        // Components 127, 128, 64: twice the value, 255 from 128 on.
        {0x40807F, 0x80FFFE, 0x20403F},
        // Below 64 the light colour takes 128, even for 0.
        {0x003F00, 0x808080, 0x001F00},
        {0xFFFFFF, 0xFFFFFF, 0x7F7F7F},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LightColor(c.colour), c.light) << std::hex << c.colour;
        EXPECT_EQ(DarkColor(c.colour), c.dark) << std::hex << c.colour;
    }
}

TEST(ClockHands, LineHandSpreadsAcrossTheHand) {
    // At three the hour hand lies flat: its four wedge lines end above and
    // below the centre.
    const auto flat = LineHand(37, 15, 0, 0);
    EXPECT_EQ(flat[0], QLine(QPoint(119, 82), QPoint(82, 82)));
    const QPoint base(115, 82);
    EXPECT_EQ(flat[1], QLine(base, QPoint(82, 80)));
    EXPECT_EQ(flat[2], QLine(base, QPoint(82, 81)));
    EXPECT_EQ(flat[3], QLine(base, QPoint(82, 83)));
    EXPECT_EQ(flat[4], QLine(base, QPoint(82, 84)));

    // At twelve the minute hand stands up: the wedge spreads sideways, and
    // the whole hand moves with the shift.
    const auto upright = LineHand(57, 0, 1, 1);
    EXPECT_EQ(upright[0], QLine(QPoint(83, 26), QPoint(83, 83)));
    EXPECT_EQ(upright[1], QLine(QPoint(83, 30), QPoint(81, 83)));
    EXPECT_EQ(upright[4], QLine(QPoint(83, 30), QPoint(85, 83)));

    // Positions 10-20 and 40-50 count as flat, others as upright.
    struct Case {
        int position;
        bool flat;
    };
    const Case cases[] = {{9, false},  {10, true}, {20, true}, {21, false},
                          {39, false}, {40, true}, {50, true}, {51, false}};
    for (const Case& c : cases) {
        const auto lines = LineHand(40, c.position, 0, 0);
        const QPoint end = lines[1].p2();
        EXPECT_EQ(end, c.flat ? QPoint(82, 80) : QPoint(80, 82)) << c.position;
    }
}

TEST(ClockHands, PolygonHandsPointWhereTheRowSays) {
    // The diamonds are defined at twelve: tip, shoulder, centre, shoulder.
    const auto minute = DiamondMinuteHand(57, 0);
    EXPECT_EQ(minute[0][0], QPoint(82, 25));
    EXPECT_EQ(minute[0][2], QPoint(82, 82));
    EXPECT_EQ(minute[1][2], QPoint(82, 77));
    // An hour hand at three: tip to the right, shoulders above and below.
    const auto hour = DiamondHourHand(37, 15);
    EXPECT_EQ(hour[0][0], QPoint(119, 82));
    EXPECT_EQ(hour[0][1], QPoint(112, 85));
    EXPECT_EQ(hour[0][3], QPoint(112, 79));

    // Bars: two halves from the middle column that between them reach both
    // outer columns, tip to 10 pixels past the centre.
    const auto bar = BarHourHand(37, 0);
    EXPECT_EQ(bar[0][0], QPoint(82, 45));
    EXPECT_EQ(bar[0][1], QPoint(82, 92));
    EXPECT_EQ(bar[0][2].x(), 80);
    EXPECT_EQ(bar[1][2].x(), 84);
    const auto minuteBar = BarMinuteHand(57, 0);
    EXPECT_EQ(minuteBar[0][3], QPoint(81, 25));
    EXPECT_EQ(minuteBar[1][3], QPoint(83, 25));
}
