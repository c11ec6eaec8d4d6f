// The main window in a skin, as the X server shows it, against a reviewed
// picture: the skin's colours on the frame, the analog clock's face and hands
// at a fixed moment, and the calendar of that month.
#include <QCoreApplication>
#include <QImage>

#include <cstdlib>

#include "programtest.h"

namespace {

// Pixels whose channels all lie this close count as the same; fonts may be
// rendered a shade differently from one machine to the next.
constexpr int kChannelTolerance = 48;
// The share of pixels that must be the same.
constexpr double kRequiredShare = 0.98;

struct Comparison {
    bool sameSize = false;
    double share = 0;
};

Comparison Compare(const QImage& shot, const QImage& reviewed) {
    Comparison result;
    result.sameSize = shot.size() == reviewed.size();
    if (!result.sameSize) {
        return result;
    }
    const QImage a = shot.convertToFormat(QImage::Format_RGB32);
    const QImage b = reviewed.convertToFormat(QImage::Format_RGB32);
    qint64 same = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            same += std::abs(qRed(p) - qRed(q)) <= kChannelTolerance &&
                    std::abs(qGreen(p) - qGreen(q)) <= kChannelTolerance &&
                    std::abs(qBlue(p) - qBlue(q)) <= kChannelTolerance;
        }
    }
    result.share = double(same) / double(qint64(a.width()) * a.height());
    return result;
}

class MainWindowShotTest : public ProgramTest {};

TEST_F(MainWindowShotTest, GraphiteSkinAtAFixedMomentLooksAsReviewed) {
    m_session.WriteSettings({{"AppSettings/SkinPath", "Skins/Graphite.xml"},
                             {"AppSettings/MainFrameVisible", 1},
                             {"AppSettings/MainPositionX", 40},
                             {"AppSettings/MainPositionY", 40},
                             {"AppSettings/Language", 1},
                             {"ClockSettings/isClockVisible", 0}});
    ASSERT_TRUE(m_session.StartHelper(
        &m_program, QStringLiteral(ZRV_FRAME_SNAPSHOT),
        {m_session.Path("zorvane-home"), QStringLiteral(ZRV_SHIPPED_DATA), "2024-05-15T10:08:42"}))
        << Text(m_session.Error());
    const QString frame = VisibleWindow(kFrameTitle);
    ASSERT_FALSE(frame.isEmpty());
    const std::optional<XWindow> window = m_session.Window(frame);
    ASSERT_TRUE(window.has_value());

    const QImage reviewed(QStringLiteral(ZRV_TEST_DATA "/integration/mainwindow_graphite.png"));
    // Painting follows mapping by a moment: look until the shot matches (or,
    // without a reviewed picture, until two shots agree) or the time is up.
    QImage shot;
    QImage previous;
    Comparison last;
    PollUntil(
        [&] {
            previous = shot;
            shot = m_session.Screenshot().copy(window->rect);
            if (reviewed.isNull()) {
                return !previous.isNull() && previous == shot;
            }
            last = Compare(shot, reviewed);
            return last.sameSize && last.share >= kRequiredShare;
        },
        kTestWaitMs);
    // Kept beside the test program, for a look when the test fails.
    const QString kept = QCoreApplication::applicationDirPath() + "/mainwindow_shot.png";
    shot.save(kept);
    ASSERT_FALSE(reviewed.isNull())
        << "the reviewed picture is missing; shot kept at " << Text(kept);
    EXPECT_TRUE(last.sameSize) << "shot " << shot.width() << "x" << shot.height() << ", reviewed "
                               << reviewed.width() << "x" << reviewed.height() << "; shot kept at "
                               << Text(kept);
    EXPECT_GE(last.share, kRequiredShare) << "shot kept at " << Text(kept);
}

}  // namespace
