#include <gtest/gtest.h>

#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <functional>
#include <optional>

#include "swaysession.h"
#include "testprocesses.h"

namespace {

const QString kClockTitle = QStringLiteral("AlarmClock");
const QString kAlarmTextTitle = QStringLiteral("AlarmText");
const QString kMessage = QStringLiteral("Tea is ready");
// Away from the middle, where sway puts the windows it places itself, and
// from the program's first-start note there.
const QPoint kClockAt(200, 150);
const QPoint kTextAt(420, 600);
const QRgb kClockRgb = qRgb(255, 0, 255);
const QRgb kTextRgb = qRgb(255, 0, 0);
// sway's own background, where no wallpaper was set yet.
const QColor kSwayBackground(0x40, 0x40, 0x40);
// The output's size (see SwaySession).
const QRect kOutput(0, 0, 1280, 800);
const QColor kPictureColour(0x30, 0x90, 0x60);
// The reminder falls due this long after the document is written: time for
// sway, XWayland and the program to start, even under load.
constexpr int kLeadSeconds = 12;
// Starting a desktop and a program on a loaded machine.
constexpr int kStartWaitMs = 30000;

// A COLORREF: red in the low byte.
int ColorRef(QRgb rgb) {
    return qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16);
}

QJsonObject LocalTime(const QDateTime& when) {
    return {{"status", 0}, {"iso", when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))}};
}

bool Near(QRgb a, const QColor& b, int tolerance) {
    return std::abs(qRed(a) - b.red()) <= tolerance &&
           std::abs(qGreen(a) - b.green()) <= tolerance &&
           std::abs(qBlue(a) - b.blue()) <= tolerance;
}

int Count(const QImage& image, const QRect& area, const QColor& colour, int tolerance) {
    int count = 0;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            count += Near(image.pixel(x, y), colour, tolerance) ? 1 : 0;
        }
    }
    return count;
}

// The smallest rectangle holding every pixel of `colour` in `area`; empty
// when there is none.
QRect Bounds(const QImage& image, const QRect& area, const QColor& colour, int tolerance) {
    QRect bounds;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (Near(image.pixel(x, y), colour, tolerance)) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

// Whether sway's tree holds a window titled `title`: one sway manages.
bool InTree(const QJsonObject& node, const QString& title) {
    if (node.value(QStringLiteral("name")).toString() == title) {
        return true;
    }
    for (const char* children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue& child : node.value(QLatin1String(children)).toArray()) {
            if (InTree(child.toObject(), title)) {
                return true;
            }
        }
    }
    return false;
}

std::string Describe(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

// Polls `done` until it holds, at most `timeoutMs`.
bool Within(int timeoutMs, const std::function<bool()>& done) {
    return RunUntil(done, timeoutMs);
}

class WaylandSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString why = SwaySession::Unavailable();
        if (!why.isEmpty()) {
            GTEST_SKIP() << why.toStdString();
        }
    }

    // Writes the document with one reminder due in kLeadSeconds.
    QString WriteDocument() {
        const QJsonObject reminder{
            {"m_dtTime", LocalTime(QDateTime::currentDateTime().addSecs(kLeadSeconds))},
            {"m_nState", 1},
            {"m_bTimer", 0},
            {"m_bDaily", 0},
            {"m_strText", kMessage},
            {"m_nShowSeconds", 60},
            {"m_bShowOSD", 1},
            {"m_strNotifier", ""}};
        const QString json = m_session.Path(QStringLiteral("alarm.json"));
        const QString document = m_session.Path(QStringLiteral("alarm.alr"));
        QFile file(json);
        if (!file.open(QIODevice::WriteOnly)) {
            return QString();
        }
        file.write(QJsonDocument(QJsonObject{{"reminders", QJsonArray{reminder}}}).toJson());
        file.close();
        const ToolResult built =
            RunTool(QStringLiteral(ZRV_TOOL),
                    {QStringLiteral("build"), json, QStringLiteral("-o"), document});
        return built.exitCode == 0 ? document : QString();
    }

    std::string Log() const { return m_session.ProgramLog().toStdString(); }

    SwaySession m_session;
};

TEST_F(WaylandSessionTest, TheProgramRunsThroughXWaylandUnderSway) {
    const QString pictures = m_session.Path(QStringLiteral("pictures"));
    ASSERT_TRUE(QDir().mkpath(pictures));
    QImage picture(320, 200, QImage::Format_RGB32);
    picture.fill(kPictureColour);
    ASSERT_TRUE(picture.save(pictures + QStringLiteral("/meadow.png")));
    m_session.WriteSettings({
        {"AppSettings/MainFrameVisible", 0},
        {"ClockSettings/isClockVisible", 1},
        {"ClockSettings/ClockColor", ColorRef(kClockRgb)},
        {"ClockSettings/IsClockGrad", 0},
        {"ClockSettings/IsClockShadow", 0},
        {"ClockSettings/ClockPositionX", kClockAt.x()},
        {"ClockSettings/ClockPositionY", kClockAt.y()},
        {"TextSettings/TextPositionX", kTextAt.x()},
        {"TextSettings/TextPositionY", kTextAt.y()},
        {"TextSettings/TextColor", ColorRef(kTextRgb)},
        {"TextSettings/IsTextGrad", 0},
        {"TextSettings/IsTextShadow", 0},
        {"TextSettings/TextFontSize", -48},
        // The changer is on, and today's change is made: only the request
        // changes the wallpaper.
        {"WallpaperSettings/Path", pictures + QStringLiteral("/*")},
        {"WallpaperSettings/Enabled", 1},
        {"WallpaperSettings/LastChanged",
         QDateTime::currentDateTime().toString(QStringLiteral("MM/dd/yyyy HH:mm:ss"))},
    });
    const QString document = WriteDocument();
    ASSERT_FALSE(document.isEmpty()) << "zorvane-tool could not build the document";
    ASSERT_TRUE(m_session.Start({document})) << m_session.Error().toStdString();

    // The clock, an XWayland window, shows at its stored place: its text's
    // pixels start within the window's 5-pixel margin of that place (and
    // none is in the middle, where sway puts the windows it places). sway
    // does not manage it, so it cannot move it.
    QImage shot;
    QRect clock;
    const QRect clockArea(kClockAt, QSize(300, 120));
    auto clockShown = [&] {
        shot = m_session.Screenshot();
        clock = Bounds(shot, kOutput, QColor(kClockRgb), 10);
        return !clock.isEmpty();
    };
    ASSERT_TRUE(Within(kStartWaitMs, clockShown))
        << "no clock on the screen; the program said: " << Log();
    EXPECT_TRUE(clockArea.contains(clock) && clock.left() - kClockAt.x() <= 12 &&
                clock.top() - kClockAt.y() <= 30)
        << "the clock's text is at " << Describe(clock) << ", not at its place " << kClockAt.x()
        << "," << kClockAt.y();
    EXPECT_FALSE(InTree(m_session.Tree(), kClockTitle)) << "sway manages the clock";

    // The alarm's text appears at its place, in its colour, cut to the shape
    // of its letters: around them the desktop shows, not the window's black.
    QRect text;
    ASSERT_TRUE(Within(kStartWaitMs + kLeadSeconds * 1000,
                       [&] {
                           shot = m_session.Screenshot();
                           text = Bounds(shot, kOutput, QColor(kTextRgb), 10);
                           return text.width() * text.height() > 1000;
                       }))
        << "the alarm's text is not on the screen; the program said: " << Log();
    shot.save(m_session.Path(QStringLiteral("alarm.png")));
    EXPECT_TRUE(text.left() >= kTextAt.x() && text.left() - kTextAt.x() <= 12 &&
                text.top() >= kTextAt.y() && text.top() - kTextAt.y() <= 30)
        << "the alarm's text is at " << Describe(text) << ", not at its place " << kTextAt.x()
        << "," << kTextAt.y();
    // The window: the text with its margin.
    const QRect window = text.adjusted(-5, -5, 5, 5);
    const int area = window.width() * window.height();
    EXPECT_EQ(Count(shot, window, Qt::black, 8), 0) << "the window's black shows around its text";
    EXPECT_GT(Count(shot, window, kSwayBackground, 2), area / 3)
        << "the desktop does not show between the letters";
    EXPECT_FALSE(InTree(m_session.Tree(), kAlarmTextTitle)) << "sway manages the alarm text";

    // On every workspace, as on an X11 desktop.
    ASSERT_TRUE(m_session.Command(QStringLiteral("workspace 7")));
    EXPECT_TRUE(Within(kTestWaitMs, [&] { return clockShown() && clockArea.contains(clock); }))
        << "the clock is not on another workspace";
    ASSERT_TRUE(m_session.Command(QStringLiteral("workspace 1")));

    // zorvane --action toggle-clock, as a key bound in the desktop runs it.
    for (const bool shown : {false, true}) {
        const SwaySession::Run run =
            m_session.Exec({QStringLiteral(ZRV_PROGRAM), QStringLiteral("--action"),
                            QStringLiteral("toggle-clock")},
                           kStartWaitMs);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(Within(kTestWaitMs, [&] {
            shot = m_session.Screenshot();
            return (Count(shot, clockArea, QColor(kClockRgb), 10) > 0) == shown;
        })) << (shown ? "the clock did not come back" : "the clock did not go");
    }
    // It comes back at its place.
    EXPECT_TRUE(clockShown() && clockArea.contains(clock)) << Describe(clock);

    // The wallpaper through swaybg: a new swaybg on a new copy each change,
    // the one before ended.
    QStringList shown;
    for (int change = 0; change < 2; ++change) {
        const SwaySession::Run run =
            m_session.Exec({QStringLiteral(ZRV_PROGRAM), QStringLiteral("--action"),
                            QStringLiteral("change-wallpaper")},
                           kStartWaitMs);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString() << Log();
        QList<QStringList> swaybg;
        EXPECT_TRUE(Within(kTestWaitMs,
                           [&] {
                               swaybg = m_session.Processes(QStringLiteral("swaybg"));
                               return swaybg.size() == 1 &&
                                      !shown.contains(swaybg.front().join(' '));
                           }))
            << "swaybg runs " << swaybg.size() << " times";
        ASSERT_EQ(swaybg.size(), 1);
        const QStringList args = swaybg.front();
        ASSERT_EQ(args.size(), 5) << args.join(' ').toStdString();
        EXPECT_EQ(args.at(1), QStringLiteral("-i"));
        EXPECT_TRUE(QFileInfo::exists(args.at(2))) << args.at(2).toStdString();
        EXPECT_EQ(args.at(3), QStringLiteral("-m"));
        shown << args.join(' ');
    }
    // The picture fills the screen where no window is.
    EXPECT_TRUE(Within(kTestWaitMs, [&] {
        shot = m_session.Screenshot();
        return !shot.isNull() && Count(shot, QRect(1100, 650, 100, 100), kPictureColour, 12) > 9000;
    })) << "the wallpaper is not on the screen";
    shot.save(m_session.Path(QStringLiteral("wallpaper.png")));
    if (qEnvironmentVariableIsSet("ZRV_KEEP_SHOTS")) {
        QFile::copy(m_session.Path(QStringLiteral("alarm.png")),
                    qEnvironmentVariable("ZRV_KEEP_SHOTS") + QStringLiteral("/alarm.png"));
        QFile::copy(m_session.Path(QStringLiteral("wallpaper.png")),
                    qEnvironmentVariable("ZRV_KEEP_SHOTS") + QStringLiteral("/wallpaper.png"));
    }
}

}  // namespace
