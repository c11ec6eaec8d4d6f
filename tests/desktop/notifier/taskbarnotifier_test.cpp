/*
 * Exercises the Qt popup that shows a skinned notification. Each test writes a small BMP skin,
 * hands it to CTaskbarNotifier through CTBNotifierContext, and then drives the appear, stay and
 * disappear timers by calling their handlers directly. Mouse events are delivered synchronously
 * with sendEvent, and drawing is checked by rendering the widget into a QImage. The geometry
 * expectations assume the primary screen reports its taskbar at the bottom or no taskbar at all,
 * since an unchanged work area counts as Bottom; SetUp asserts this. The widget needs the
 * application object made for the whole run to exist before any test.
 */
#include "desktop/notifier/taskbarnotifier.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <QCoreApplication>
#include <QEnterEvent>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>

#include "desktop/dibimage.h"

namespace {

// Colour of every skin pixel except the corner; the render checks look for it.
constexpr QRgb kSkinColor = qRgb(10, 80, 160);
constexpr QRgb kMagenta = qRgb(255, 0, 255);

// A skin picture of the given size with a see-through magenta top-left pixel.
std::string WriteSkin(const QTemporaryDir& dir, const char* name, int w, int h) {
    // Saved as a 24-bit BMP, so the magenta corner is an ordinary colour in the file; only the
    // skin's transparent colour makes it see-through.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(kSkinColor);
    image.setPixel(0, 0, kMagenta);
    const std::string path = dir.filePath(QString::fromLatin1(name)).toStdString();
    // EXPECT rather than ASSERT, because the helper returns a value.
    EXPECT_TRUE(CDibImage::CaptureBitmap(image, 24).SaveBmp(path));
    return path;
}

// Colours are given with red in the low byte, so 0x0000FF is red and 0x00FF00 green, as the
// text-colour checks confirm. Font size 90 is read as 9.0 points, and transparency 80 as alpha 204
// (80*255/100).
CTBNotifierContext Skin(const std::string& path) {
    CTBNotifierContext skin(path);
    skin.m_strName = "Blue";
    skin.m_clrTransparent = 0xFF00FF;
    skin.m_clrText = 0x0000FF;          // red
    skin.m_clrSelectedText = 0x00FF00;  // green
    skin.m_strFontName = "Sans";
    skin.m_nFontSize = 90;
    skin.m_nFontStyle = 0;
    skin.m_nSelectedFontStyle = CBaseStaticContext::kFontBold | CBaseStaticContext::kFontUnderline;
    skin.m_nTransparency = 80;
    skin.m_nSelectedTransparency = 100;
    // Rectangles are left, top, right, bottom: the text box {10,10,170,90} becomes
    // QRect(10,10,160,80), and the close box {180,0,200,20} a 20x20 square at 180,0.
    skin.m_rcText = {10, 10, 170, 90};
    skin.m_rcCloseBox = {180, 0, 200, 20};
    return skin;
}

class TaskbarNotifierTest : public ::testing::Test {
protected:
    // SetSkin must succeed before anything else, and the screen's edge is checked so that Start
    // and Shown match where the popup really goes.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_notifier.SetSkin(Skin(WriteSkin(m_dir, "skin.bmp", 200, 100))));
        QScreen* screen = QGuiApplication::primaryScreen();
        ASSERT_NE(screen, nullptr);
        m_work = screen->availableGeometry();
        ASSERT_EQ(TaskbarEdgeOf(screen->geometry(), m_work), TaskbarEdge::Bottom);
    }

    // Hidden position: right-aligned in the work area and just below its bottom; Shown is 100
    // pixels higher, the skin's height.
    QPoint Start() const {
        return {m_work.x() + m_work.width() - 200, m_work.y() + m_work.height()};
    }
    QPoint Shown() const { return Start() - QPoint(0, 100); }

    void RunAppear() {
        for (int i = 0; i < 1000 && m_notifier.Animation().State() != NotifierState::Showing; ++i) {
            m_notifier.OnAppearTimer();
        }
        ASSERT_EQ(m_notifier.Animation().State(), NotifierState::Showing);
    }

    void Release(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        // A release alone is what these tests treat as a click; its global position is mapped from
        // the widget.
        QMouseEvent event(QEvent::MouseButtonRelease, QPointF(at),
                          QPointF(m_notifier.mapToGlobal(at)), button, Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&m_notifier, &event);
    }

    void Enter() {
        QEnterEvent event(QPointF(50, 50), QPointF(50, 50), QPointF(50, 50));
        QCoreApplication::sendEvent(&m_notifier, &event);
    }

    void Leave() {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(&m_notifier, &event);
    }

    bool AnyTimer() const {
        return m_notifier.IsTimerActive(NotifierTimer::Appear) ||
               m_notifier.IsTimerActive(NotifierTimer::Stay) ||
               m_notifier.IsTimerActive(NotifierTimer::Disappear);
    }

    QTemporaryDir m_dir;
    QRect m_work;
    CTaskbarNotifier m_notifier;
};

TEST_F(TaskbarNotifierTest, IsAFramelessToolWindowOnTopWithoutFocus) {
    const Qt::WindowFlags flags = m_notifier.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_EQ(m_notifier.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(m_notifier.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(m_notifier.isVisible());
}

TEST_F(TaskbarNotifierTest, TakesTheSkin) {
    EXPECT_EQ(m_notifier.Name(), "Blue");
    EXPECT_EQ(m_notifier.Animation().Size(), QSize(200, 100));
    EXPECT_EQ(m_notifier.TextRect(), QRect(10, 10, 160, 80));
    EXPECT_EQ(m_notifier.CloseBox(), QRect(180, 0, 20, 20));
    EXPECT_EQ(m_notifier.CurrentAlpha(), 204);
    EXPECT_NEAR(m_notifier.windowOpacity(), 204 / 255.0, 0.01);
    EXPECT_EQ(m_notifier.CurrentTextColor(), QColor(255, 0, 0));
    EXPECT_EQ(m_notifier.CurrentFont().pointSizeF(), 9.0);
    // The see-through pixel is cut out of the shape.
    EXPECT_FALSE(m_notifier.mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(m_notifier.mask().contains(QPoint(1, 0)));
    // Only the corner pixel is cut, so the mask still spans the full 200x100.
    EXPECT_EQ(m_notifier.mask().boundingRect(), QRect(0, 0, 200, 100));
}

TEST_F(TaskbarNotifierTest, ShapeIsCutToWholeWordsOfTheSkinWidth) {
    CTaskbarNotifier notifier;
    // A 203-wide skin gives a 200-wide shape, while the animation keeps the picture's full 203.
    ASSERT_TRUE(notifier.SetSkin(Skin(WriteSkin(m_dir, "wide.bmp", 203, 50))));
    EXPECT_EQ(notifier.mask().boundingRect().width(), 200);
    EXPECT_EQ(notifier.Animation().Size(), QSize(203, 50));
}

TEST_F(TaskbarNotifierTest, WithoutItsPictureItIsNeverShown) {
    CTaskbarNotifier notifier;
    // A missing picture fails SetSkin, yet the name is still taken; Show then does nothing at all.
    EXPECT_FALSE(notifier.SetSkin(Skin(m_dir.filePath("missing.bmp").toStdString())));
    EXPECT_EQ(notifier.Name(), "Blue");
    notifier.Show("Meeting", 500, 3000, 500);
    EXPECT_FALSE(notifier.isVisible());
    EXPECT_EQ(notifier.Animation().State(), NotifierState::Hidden);
    EXPECT_FALSE(notifier.IsTimerActive(NotifierTimer::Appear));
}

TEST_F(TaskbarNotifierTest, SlidesUpFromTheWorkAreaBottomAndBack) {
    m_notifier.Show("Meeting", 500, 3000, 500);
    EXPECT_TRUE(m_notifier.isVisible());
    EXPECT_EQ(m_notifier.Text(), "Meeting");
    // 50 steps: 100 pixels of height at two a tick.
    EXPECT_EQ(m_notifier.Animation().Steps(), 50);
    EXPECT_TRUE(m_notifier.IsTimerActive(NotifierTimer::Appear));
    EXPECT_EQ(m_notifier.geometry(), QRect(Start(), QSize(200, 100)));

    m_notifier.OnAppearTimer();
    // The first tick moves it two pixels up from the start.
    EXPECT_EQ(m_notifier.geometry(), QRect(Start() - QPoint(0, 2), QSize(200, 100)));

    RunAppear();
    EXPECT_EQ(m_notifier.geometry(), QRect(Shown(), QSize(200, 100)));
    EXPECT_FALSE(m_notifier.IsTimerActive(NotifierTimer::Appear));
    EXPECT_TRUE(m_notifier.IsTimerActive(NotifierTimer::Stay));

    m_notifier.OnStayTimer();
    EXPECT_FALSE(m_notifier.IsTimerActive(NotifierTimer::Stay));
    EXPECT_TRUE(m_notifier.IsTimerActive(NotifierTimer::Disappear));
    m_notifier.OnDisappearTimer();
    EXPECT_EQ(m_notifier.geometry(), QRect(Shown() + QPoint(0, 2), QSize(200, 100)));
    // Stops as soon as the widget hides, or fails after 1000 ticks.
    for (int i = 0; i < 1000 && m_notifier.isVisible(); ++i) {
        m_notifier.OnDisappearTimer();
    }
    EXPECT_FALSE(m_notifier.isVisible());
    EXPECT_EQ(m_notifier.Animation().State(), NotifierState::Hidden);
    EXPECT_FALSE(AnyTimer());
}

TEST_F(TaskbarNotifierTest, ShowWhileDisappearingSnapsBack) {
    m_notifier.Show("Meeting", 500, 3000, 500);
    RunAppear();
    m_notifier.OnStayTimer();
    for (int i = 0; i < 5; ++i) {
        m_notifier.OnDisappearTimer();
    }
    m_notifier.Show("Meeting", 500, 3000, 500);
    // After five ticks down, Show jumps straight back to fully shown and restarts the stay instead
    // of sliding in again.
    EXPECT_EQ(m_notifier.geometry(), QRect(Shown(), QSize(200, 100)));
    EXPECT_TRUE(m_notifier.IsTimerActive(NotifierTimer::Stay));
    EXPECT_FALSE(m_notifier.IsTimerActive(NotifierTimer::Disappear));
}

TEST_F(TaskbarNotifierTest, HoverTakesTheSelectedLookAndLeaveGivesItBack) {
    m_notifier.Show("Meeting", 500, 3000, 500);
    RunAppear();
    // Entering switches to the selected look: 100% transparency gives alpha 255, with green text
    // in a bold, underlined font.
    Enter();
    EXPECT_TRUE(m_notifier.IsMouseOver());
    EXPECT_EQ(m_notifier.CurrentAlpha(), 255);
    EXPECT_NEAR(m_notifier.windowOpacity(), 1.0, 0.01);
    EXPECT_EQ(m_notifier.CurrentTextColor(), QColor(0, 255, 0));
    EXPECT_TRUE(m_notifier.CurrentFont().bold());
    EXPECT_TRUE(m_notifier.CurrentFont().underline());
    EXPECT_FALSE(m_notifier.CurrentFont().italic());

    Leave();
    EXPECT_FALSE(m_notifier.IsMouseOver());
    EXPECT_EQ(m_notifier.CurrentAlpha(), 204);
    EXPECT_NEAR(m_notifier.windowOpacity(), 204 / 255.0, 0.01);
    EXPECT_EQ(m_notifier.CurrentTextColor(), QColor(255, 0, 0));
    EXPECT_FALSE(m_notifier.CurrentFont().bold());
    EXPECT_FALSE(m_notifier.CurrentFont().underline());
}

struct ClickCase {
    const char* name;
    QPoint at;
    Qt::MouseButton button;
    int clicked;
    int closeBox;
};

void PrintTo(const ClickCase& c, std::ostream* os) {
    *os << c.name;
}

class TaskbarNotifierClickTest : public TaskbarNotifierTest,
                                 public ::testing::WithParamInterface<ClickCase> {};

TEST_P(TaskbarNotifierClickTest, TellsTheOwnerWhatWasClicked) {
    int clicked = 0;
    int closeBox = 0;
    // The lambdas count each signal, and the counts are compared with the case.
    QObject::connect(&m_notifier, &CTaskbarNotifier::clicked, [&clicked] { ++clicked; });
    QObject::connect(&m_notifier, &CTaskbarNotifier::closeBoxClicked, [&closeBox] { ++closeBox; });
    m_notifier.Show("Meeting", 500, 3000, 500);
    RunAppear();
    Release(GetParam().at, GetParam().button);
    EXPECT_EQ(clicked, GetParam().clicked);
    EXPECT_EQ(closeBox, GetParam().closeBox);
}

// The close box covers x 180-199 and y 0-19. (180,0) is its corner and inside it; (179,5) is one
// pixel left of it and (199,20) one row below, so both are plain clicks. A right-button release on
// the box emits neither signal.
INSTANTIATE_TEST_SUITE_P(
    Points, TaskbarNotifierClickTest,
    ::testing::Values(ClickCase{"Text", QPoint(50, 50), Qt::LeftButton, 1, 0},
                      ClickCase{"CloseBox", QPoint(190, 10), Qt::LeftButton, 0, 1},
                      ClickCase{"CloseBoxCorner", QPoint(180, 0), Qt::LeftButton, 0, 1},
                      ClickCase{"JustRightOfCloseBox", QPoint(199, 20), Qt::LeftButton, 1, 0},
                      ClickCase{"JustLeftOfCloseBox", QPoint(179, 5), Qt::LeftButton, 1, 0},
                      ClickCase{"RightButton", QPoint(190, 10), Qt::RightButton, 0, 0}),
    [](const ::testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

TEST_F(TaskbarNotifierTest, WithoutCloseBoxEveryClickIsAPlainClick) {
    CTaskbarNotifier notifier;
    CTBNotifierContext skin = Skin(WriteSkin(m_dir, "plain.bmp", 200, 100));
    // With an empty close box, a release at (0,0) is an ordinary click, even on the see-through
    // corner and with the popup never shown.
    skin.m_rcCloseBox = {};
    ASSERT_TRUE(notifier.SetSkin(skin));
    int clicked = 0;
    int closeBox = 0;
    QObject::connect(&notifier, &CTaskbarNotifier::clicked, [&clicked] { ++clicked; });
    QObject::connect(&notifier, &CTaskbarNotifier::closeBoxClicked, [&closeBox] { ++closeBox; });
    QMouseEvent event(QEvent::MouseButtonRelease, QPointF(0, 0), QPointF(0, 0), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&notifier, &event);
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(closeBox, 0);
}

struct HideCase {
    const char* name;
    int appearTicks;
    bool stayEnded;
    int disappearTicks;
    bool showAgain;
};

void PrintTo(const HideCase& c, std::ostream* os) {
    *os << c.name;
}

class TaskbarNotifierHideTest : public TaskbarNotifierTest,
                                public ::testing::WithParamInterface<HideCase> {};

TEST_P(TaskbarNotifierHideTest, StopsEverything) {
    const HideCase& c = GetParam();
    m_notifier.Show("Meeting", 500, 3000, 500);
    for (int i = 0; i < c.appearTicks; ++i) {
        m_notifier.OnAppearTimer();
    }
    if (c.stayEnded) {
        m_notifier.OnStayTimer();
    }
    for (int i = 0; i < c.disappearTicks; ++i) {
        m_notifier.OnDisappearTimer();
    }
    if (c.showAgain) {
        m_notifier.Show("Meeting", 500, 3000, 500);
    }
    ASSERT_TRUE(m_notifier.isVisible());
    // Hovering before Hide lets the test check that Hide also clears the hover state.
    Enter();

    m_notifier.Hide();
    EXPECT_FALSE(m_notifier.isVisible());
    EXPECT_FALSE(AnyTimer());
    EXPECT_EQ(m_notifier.Animation().State(), NotifierState::Hidden);
    EXPECT_FALSE(m_notifier.IsMouseOver());
    // Hide puts the widget back at the origin.
    EXPECT_EQ(m_notifier.pos(), QPoint(0, 0));

    // The next Show slides in afresh.
    m_notifier.Show("Again", 500, 3000, 500);
    EXPECT_TRUE(m_notifier.isVisible());
    EXPECT_TRUE(m_notifier.IsTimerActive(NotifierTimer::Appear));
    EXPECT_EQ(m_notifier.geometry(), QRect(Start(), QSize(200, 100)));
}

// Showing needs 51 appear ticks (50 moves and the arrival), so 60 is past it; Disappearing adds
// five slide-out ticks, and RestartedStay adds a Show that snaps back.
INSTANTIATE_TEST_SUITE_P(States, TaskbarNotifierHideTest,
                         ::testing::Values(HideCase{"BeforeFirstTick", 0, false, 0, false},
                                           HideCase{"Appearing", 10, false, 0, false},
                                           HideCase{"Showing", 60, false, 0, false},
                                           HideCase{"Disappearing", 60, true, 5, false},
                                           HideCase{"RestartedStay", 60, true, 5, true}),
                         [](const ::testing::TestParamInfo<HideCase>& info) {
                             return std::string(info.param.name);
                         });

// A popup waits hidden most of its life: it holds its skin's picture only
// from its drawing until it has slid away, and reads it again for the next.
TEST_F(TaskbarNotifierTest, HoldsItsPictureOnlyWhileItShows) {
    // Renders the widget into a 200x100 image and samples near its bottom-right, where only the
    // skin colour lies.
    const auto drawnCorner = [this] {
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(Qt::black);
        m_notifier.render(&image);
        return image.pixel(195, 95);
    };
    EXPECT_FALSE(m_notifier.HoldsPicture());
    // Two rounds: the picture is read for each showing and let go at each Hide.
    for (int round = 0; round < 2; ++round) {
        m_notifier.Show("Meeting", 500, 3000, 500);
        RunAppear();
        EXPECT_EQ(drawnCorner(), kSkinColor) << round;
        EXPECT_TRUE(m_notifier.HoldsPicture()) << round;
        m_notifier.Hide();
        ASSERT_EQ(m_notifier.Animation().State(), NotifierState::Hidden);
        EXPECT_FALSE(m_notifier.HoldsPicture()) << round;
    }

    // The picture gone since the skin was read: the text alone, no skin.
    ASSERT_TRUE(QFile::remove(m_dir.filePath(QStringLiteral("skin.bmp"))));
    // With the file removed after SetSkin, the next showing cannot read the picture and draws no
    // skin.
    m_notifier.Show("Meeting", 500, 3000, 500);
    RunAppear();
    EXPECT_NE(drawnCorner(), kSkinColor);
    EXPECT_FALSE(m_notifier.HoldsPicture());
}

TEST_F(TaskbarNotifierTest, PaintsTheSkinAndTheText) {
    m_notifier.Show("Meeting", 500, 3000, 500);
    RunAppear();
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::black);
    m_notifier.render(&image);
    EXPECT_EQ(image.pixel(195, 95), kSkinColor);
    bool anyText = false;
    // Red text is looked for inside the text box; red above 128 and green below 80 rule out the
    // blue skin.
    for (int y = 10; y < 90 && !anyText; ++y) {
        for (int x = 10; x < 170 && !anyText; ++x) {
            const QColor c = image.pixelColor(x, y);
            anyText = c.red() > 128 && c.green() < 80;
        }
    }
    EXPECT_TRUE(anyText);
}

}  // namespace

// At double scale the skin is drawn at the device's resolution: its
// see-through corner fades smoothly into the skin instead of a doubled
// block of magenta beside doubled pixels of the skin.
TEST_F(TaskbarNotifierTest, AtDoubleScaleTheSkinIsDrawnSmoothly) {
    // Empty text, so only the skin is drawn near the corner.
    m_notifier.Show(QString(), 500, 3000, 500);
    RunAppear();
    // The mask is cleared so the corner region is drawn and its pixels can be inspected.
    m_notifier.clearMask();
    QImage drawn(400, 200, QImage::Format_ARGB32_Premultiplied);
    // A 400x200 image at ratio 2 is 200x100 in logical units, the popup's size, so each skin pixel
    // covers 2x2 image pixels.
    drawn.setDevicePixelRatio(2.0);
    const QRgb below = qRgb(0, 255, 0);
    drawn.fill(below);
    m_notifier.render(&drawn);
    int between = 0;
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            // Alpha is forced to opaque so that only the colour is compared.
            const QRgb pixel = drawn.pixel(x, y) | 0xFF000000u;
            EXPECT_NE(pixel, kMagenta) << x << "," << y;
            // A pixel that is neither skin colour nor the green below is a blend, which shows the
            // smooth drawing.
            between += pixel != kSkinColor && pixel != below;
        }
    }
    EXPECT_GT(between, 0);
    // Far from the corner, the skin colour is exact.
    EXPECT_EQ(drawn.pixel(300, 150) | 0xFF000000u, kSkinColor);
}

TEST_F(TaskbarNotifierTest, ASurfaceThatIsSeeThroughDrawsOnlyTheSkinsShape) {
    const struct {
        OnScreenSurface surface;
        // What the skin's see-through corner leaves on the window's pixels.
        QRgb corner;
    } cases[] = {
        // A compositor that ignores the X shape shows what lies below.
        {{true, true}, qRgb(0, 255, 0)},
        // Without one the X shape cuts the corner away: its pixel is drawn.
        {{false, false}, kMagenta},
    };
    // Two surfaces: both fields true, or both false.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.surface.translucent ? "translucent" : "opaque");
        CTaskbarNotifier notifier;
        notifier.UseSurface(c.surface);
        ASSERT_TRUE(notifier.SetSkin(Skin(WriteSkin(m_dir, "corner.bmp", 200, 100))));
        EXPECT_EQ(notifier.windowFlags().testFlag(Qt::X11BypassWindowManagerHint),
                  c.surface.bypassWindowManager);
        EXPECT_TRUE(notifier.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // The surface decides the bypass flag and the translucent attribute; stay-on-top holds
        // either way.
        EXPECT_EQ(notifier.testAttribute(Qt::WA_TranslucentBackground), c.surface.translucent);

        // The window's pixels everywhere, as a compositor that ignores the
        // X shape takes them.
        notifier.resize(200, 100);
        // With the mask cleared and the size set by hand, render covers the whole window
        // regardless of its shape.
        notifier.clearMask();
        QImage drawn(notifier.size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(qRgb(0, 255, 0));
        notifier.render(&drawn);
        // On the translucent surface the corner shows the green fill beneath it; on the opaque one
        // the magenta pixel itself is painted.
        EXPECT_EQ(drawn.pixel(0, 0), c.corner);
        EXPECT_EQ(drawn.pixel(100, 95), kSkinColor);
    }
}
