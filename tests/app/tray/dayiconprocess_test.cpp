/*
 * Checks DayIconProcess, which runs a separate program to draw the day icon and hands the pictures
 * back through a callback, against drawing done in this process. Helpers draw reference pictures
 * in the order of kTrayDayIconSizes and wait in a local event loop for one answer. The tests check
 * that the program's pictures match local drawing, that a newer request silences an earlier one,
 * and that every kind of child failure gives exactly one empty answer. They also check that the
 * program's command line refuses a bad day or colour, and that DecodeDayIcons reads back only a
 * complete set at the right sizes.
 */
#include "app/tray/dayiconprocess.h"

#include "app/tray/trayicondrawing.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <iterator>
#include <optional>

namespace {

// Long enough for any drawing on a loaded machine; reached only by a fault.
constexpr int kWaitMs = 60000;

// Both sides are converted to one format, so images holding the same pixels in different formats
// compare equal.
QImage Comparable(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Index i of the result is drawn at kTrayDayIconSizes[i], the order the first test relies on when
// it compares the process's pictures one by one.
QList<QImage> PicturesOf(int day, uint32_t colour) {
    QList<QImage> pictures;
    for (const int size : kTrayDayIconSizes)
        pictures.append(DrawDayIcon(day, colour, size));
    return pictures;
}

// What `process` hands over for one drawing, waiting in an event loop.
std::optional<QList<QImage>> DrawnBy(DayIconProcess& process, int day, uint32_t colour) {
    // The callback may run inside Draw itself, before the loop starts; a quit() on a loop not yet
    // running would be lost, hence the check before exec below.
    std::optional<QList<QImage>> drawn;
    QEventLoop loop;
    process.Draw(day, colour, [&](const QList<QImage>& pictures) {
        drawn = pictures;
        loop.quit();
    });
    // With the loop as context, a timer still pending when this function returns never fires into
    // the destroyed loop; if it does fire first, `drawn` stays empty and the caller reports "no
    // answer".
    QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
    if (!drawn)
        loop.exec();
    return drawn;
}

// One process object serves two drawings in turn, so a second Draw on the same object must answer
// as well as the first.
TEST(DayIconProcessTest, TheProgramDrawsWhatTheTrayWouldDrawItself) {
    DayIconProcess process(QStringLiteral(ZRV_PROGRAM_PATH));
    for (const auto& [day, colour] : {std::pair<int, uint32_t>{15, 0x008000}, {3, 0x0000FF}}) {
        const std::optional<QList<QImage>> drawn = DrawnBy(process, day, colour);
        ASSERT_TRUE(drawn.has_value()) << "no answer";
        const QList<QImage> here = PicturesOf(day, colour);
        ASSERT_EQ(drawn->size(), here.size());
        for (qsizetype i = 0; i < here.size(); ++i)
            EXPECT_EQ(Comparable(drawn->at(i)), Comparable(here[i])) << day << " at " << i;
    }
}

// Day 15 is asked for and at once replaced by day 16 before any event is handled; `earlier`
// staying 0 shows the superseded callback is not called, not even with an empty list.
TEST(DayIconProcessTest, ALaterDayEndsTheDrawingOfAnEarlierOne) {
    DayIconProcess process(QStringLiteral(ZRV_PROGRAM_PATH));
    int earlier = 0;
    process.Draw(15, 0, [&](const QList<QImage>&) { ++earlier; });
    const std::optional<QList<QImage>> later = DrawnBy(process, 16, 0);
    ASSERT_TRUE(later.has_value());
    ASSERT_FALSE(later->isEmpty());
    // Only the first picture is compared, against DrawDayIcon with its default size.
    EXPECT_EQ(Comparable(later->front()), Comparable(DrawDayIcon(16, 0)));
    EXPECT_EQ(earlier, 0);
}

// Whatever goes wrong in the other process, the tray hears once that no
// picture came, and falls back to its stored icon.
TEST(DayIconProcessTest, AFailedDrawingGivesNoPictures) {
    // Each case runs another program in place of the drawing one. The trailing "sh" fills $0 for
    // `sh -c`. "says too much" writes 3,000,000 zero bytes. "never ends" sleeps far past kWaitMs,
    // so it passes only if DayIconProcess gives up on the child by itself.
    const struct {
        const char* what;
        QString program;
        QStringList arguments;
    } cases[] = {
        {"no such program", QStringLiteral("/nonexistent/zorvane"), {}},
        {"says nothing", QStringLiteral("/bin/true"), {}},
        {"fails", QStringLiteral("/bin/false"), {}},
        {"says something else",
         QStringLiteral("/bin/sh"),
         {QStringLiteral("-c"), QStringLiteral("echo these are not pictures"),
          QStringLiteral("sh")}},
        {"says too much",
         QStringLiteral("/bin/sh"),
         {QStringLiteral("-c"), QStringLiteral("exec head -c 3000000 /dev/zero"),
          QStringLiteral("sh")}},
        {"crashes",
         QStringLiteral("/bin/sh"),
         {QStringLiteral("-c"), QStringLiteral("kill -SEGV $$"), QStringLiteral("sh")}},
        {"never ends",
         QStringLiteral("/bin/sh"),
         {QStringLiteral("-c"), QStringLiteral("exec sleep 600"), QStringLiteral("sh")}},
    };
    for (const auto& c : cases) {
        DayIconProcess process(c.program, c.arguments, 500);
        int answers = 0;
        std::optional<QList<QImage>> drawn;
        QEventLoop loop;
        // The callback does not quit at once: it leaves 100 ms for a duplicate answer to arrive
        // and be counted, so `answers` catches a second call.
        process.Draw(15, 0, [&](const QList<QImage>& pictures) {
            ++answers;
            drawn = pictures;
            QTimer::singleShot(100, &loop, &QEventLoop::quit);
        });
        QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
        // exec runs unconditionally, since even an answer given inside Draw has scheduled the
        // delayed quit.
        loop.exec();
        ASSERT_TRUE(drawn.has_value()) << c.what;
        EXPECT_TRUE(drawn->isEmpty()) << c.what;
        EXPECT_EQ(answers, 1) << c.what;
    }
}

// The real program, started with kDrawDayIconsOption, must accept a day of 1 to 31 and a colour up
// to 0xFFFFFF in hex or decimal, and exit with 2 for a day out of range, a missing or extra
// argument, a word or an oversized colour.
TEST(DayIconProcessTest, TheDrawingProcessRefusesWhatIsNotADayAndAColour) {
    const struct {
        QStringList arguments;
        int exitCode;
    } cases[] = {
        {{QStringLiteral("15"), QStringLiteral("0x008000")}, 0},
        {{QStringLiteral("31"), QStringLiteral("255")}, 0},
        {{QStringLiteral("0"), QStringLiteral("0")}, 2},
        {{QStringLiteral("32"), QStringLiteral("0")}, 2},
        {{QStringLiteral("15")}, 2},
        {{QStringLiteral("15"), QStringLiteral("red")}, 2},
        {{QStringLiteral("15"), QStringLiteral("0x1000000")}, 2},
        {{QStringLiteral("15"), QStringLiteral("0"), QStringLiteral("0")}, 2},
    };
    for (const auto& c : cases) {
        QProcess program;
        program.start(QStringLiteral(ZRV_PROGRAM_PATH),
                      QStringList{QString::fromLatin1(kDrawDayIconsOption)} + c.arguments);
        ASSERT_TRUE(program.waitForFinished(kWaitMs)) << c.arguments.join(u' ').toStdString();
        EXPECT_EQ(program.exitCode(), c.exitCode) << c.arguments.join(u' ').toStdString();
        // A refusal must also write nothing DecodeDayIcons can read, and a success something it
        // can.
        const bool pictures = DecodeDayIcons(program.readAllStandardOutput()).has_value();
        EXPECT_EQ(pictures, c.exitCode == 0) << c.arguments.join(u' ').toStdString();
    }
}

// A failed picture is allowed only at a larger slot (index 3 here), and even then the result keeps
// one entry per size; a failure at index 0, a wrong size, a missing entry, truncation, trailing
// bytes, no bytes or an altered header all give nullopt.
TEST(DayIconProcessTest, OnlyTheDaysPicturesAtTheirSizesAreReadBack) {
    const QList<QImage> pictures = PicturesOf(9, 0);
    QList<QImage> largerFailed = pictures;
    largerFailed[3] = QImage();
    QList<QImage> smallFailed = pictures;
    smallFailed[0] = QImage();
    QList<QImage> wrongSize = pictures;
    wrongSize[1] = DrawDayIcon(9, 0, 24);
    const QByteArray whole = EncodeDayIcons(pictures);
    const struct {
        const char* what;
        QByteArray bytes;
        bool read;
    } cases[] = {
        {"all sizes", whole, true},
        {"a larger size that failed", EncodeDayIcons(largerFailed), true},
        {"the tray's own size failed", EncodeDayIcons(smallFailed), false},
        {"a picture of another size", EncodeDayIcons(wrongSize), false},
        {"one size missing", EncodeDayIcons(pictures.mid(1)), false},
        {"cut short", whole.first(whole.size() - 10), false},
        {"more after the pictures", whole + "more", false},
        {"nothing", QByteArray(), false},
        {"another form", QByteArray("PNG").append(whole.mid(4)), false},
    };
    for (const auto& c : cases) {
        const std::optional<QList<QImage>> read = DecodeDayIcons(c.bytes);
        ASSERT_EQ(read.has_value(), c.read) << c.what;
        if (read) {
            ASSERT_EQ(read->size(), qsizetype(std::size(kTrayDayIconSizes))) << c.what;
            EXPECT_EQ(Comparable(read->front()), Comparable(pictures.front())) << c.what;
        }
    }
}

}  // namespace
