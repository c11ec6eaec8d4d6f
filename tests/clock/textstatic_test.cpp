#include "clock/textstatic.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>

namespace {

const QString kFace = QStringLiteral("DejaVu Sans");

bool IsInk(QRgb pixel) {
    return (pixel & 0xFFFFFF) != 0;
}

struct Notification {
    QWidget* window;
    bool contextMenu;
    QPoint point;
};

class TextStaticTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_text.SetFontFace(-40, 700, false, kFace);
        m_text.SetAlign(kAlignCenterVert | kAlignCenterHorz);
        m_text.SetTextColor(0x0000FF);
        m_text.SetShadowColor(0x00FF00);
        m_text.SetText(QStringLiteral("Ox"));
        QObject::connect(&m_text, &CRgnStatic::notifyMainWindow,
                         [this](QWidget* window, bool contextMenu, QPoint point) {
                             m_notifications.push_back({window, contextMenu, point});
                         });
    }

    void Create() {
        ASSERT_TRUE(m_text.Create(nullptr, QStringLiteral("AlarmText"), QRect(100, 200, 900, 120)));
    }

    // What DrawMask paints over the window.
    QImage Mask() {
        QImage image(m_text.size(), QImage::Format_RGB32);
        QPainter p(&image);
        m_text.DrawMask(p);
        return image;
    }

    void Mouse(QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(local), QPointF(m_text.mapToGlobal(local)), button, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&m_text, &event);
    }

    CTextStatic m_text;
    std::vector<Notification> m_notifications;
};

TEST(TextStaticDefaults, InitialValues) {
    CTextStatic text;
    const CTextPainter& look = text.Look();
    EXPECT_EQ(look.m_nAlign, 5);
    EXPECT_TRUE(look.m_bGradient);
    EXPECT_TRUE(look.m_bVertGradient);
    EXPECT_TRUE(look.m_bShadow);
    EXPECT_EQ(look.m_ptShadow, QPoint(2, 2));
    EXPECT_EQ(look.m_clrGradEnd, 0x800000u);
    EXPECT_EQ(look.m_fonts.Main().family(), QStringLiteral("Arial"));
    EXPECT_EQ(look.m_fonts.Height(), 60);
    EXPECT_EQ(look.m_fonts.Main().weight(), 150);
    EXPECT_FALSE(look.m_fonts.Main().italic());
    EXPECT_EQ(text.GetCountdown(), 0u);
    EXPECT_EQ(text.Text(), QString());
    EXPECT_FALSE(text.IsCreated());
    // Show(0) takes the default display time of 10 tenths.
    text.Show(0);
    EXPECT_EQ(text.GetCountdown(), 10u);
}

TEST_F(TextStaticTest, CreateMakesAShapedToolWindow) {
    Create();
    EXPECT_EQ(m_text.objectName(), QStringLiteral("AlarmText"));
    EXPECT_EQ(m_text.windowTitle(), QStringLiteral("AlarmText"));
    EXPECT_EQ(m_text.CreateRect(), QRect(100, 200, 900, 120));
    // Sized to the text with its margins, at the given top-left.
    EXPECT_EQ(m_text.pos(), QPoint(100, 200));
    EXPECT_EQ(m_text.size(), m_text.MeasureText() + QSize(10, 10));
    EXPECT_EQ(m_text.WindowRect(), m_text.geometry());
    EXPECT_TRUE(m_text.isVisible());
    EXPECT_TRUE(m_text.IsTimerActive());
    EXPECT_FALSE(m_text.IsDirty());
    const Qt::WindowFlags flags = m_text.windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(m_text.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_FALSE(m_text.Create(nullptr, QStringLiteral("Again"), QRect()));

    // An owner keeps it a window of its own.
    QWidget owner;
    CTextStatic owned;
    ASSERT_TRUE(owned.Create(&owner, QStringLiteral("AlarmClock"), QRect(0, 0, 400, 30)));
    EXPECT_EQ(owned.parentWidget(), &owner);
    EXPECT_TRUE(owned.isWindow());
}

// The window's shape is exactly the white pixels of the mask: the letters
// and their shadow; the space around and inside the letters is cut away.
TEST_F(TextStaticTest, ShapeIsTheMaskRule) {
    Create();
    const QImage mask = Mask();
    const QRegion shape = m_text.Shape();
    EXPECT_EQ(m_text.mask(), shape);
    int inside = 0;
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            ASSERT_EQ(shape.contains(QPoint(x, y)), IsInk(mask.pixel(x, y))) << x << "," << y;
            inside += IsInk(mask.pixel(x, y));
        }
    }
    EXPECT_GT(inside, 100);
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));
    // The counter of the O.
    const QRect box = shape.boundingRect();
    const int oWidth = QFontMetrics(m_text.Look().m_fonts.Main()).horizontalAdvance("O");
    EXPECT_FALSE(shape.contains(QPoint(box.left() + oWidth / 2, box.center().y())));
}

// The window is 5 pixels larger than the text on each side; a shadow moved
// by 6 would need one more, and that row and column are cut off.
TEST_F(TextStaticTest, ShadowBeyondTheMarginIsClipped) {
    m_text.SetText(QString(QChar(0x2588)));  // a full block fills its cell
    m_text.SetShadow(false);
    Create();
    const QRegion letters = m_text.Shape();
    const QRect window = m_text.rect();
    ASSERT_GT(letters.boundingRect().translated(6, 6).right(), window.right());
    ASSERT_GT(letters.boundingRect().translated(6, 6).bottom(), window.bottom());

    m_text.SetShadow(true);
    m_text.SetShadowOffset(QPoint(6, 6));
    EXPECT_EQ(m_text.rect(), window);
    const QRegion expected = (letters | letters.translated(6, 6)) & QRegion(window);
    EXPECT_EQ(m_text.Shape(), expected);
    EXPECT_EQ(m_text.Shape().boundingRect().bottomRight(), window.bottomRight());
}

TEST_F(TextStaticTest, CarriageReturnsAreDropped) {
    m_text.SetText(QStringLiteral("\rone\r\ntwo\r"));
    EXPECT_EQ(m_text.Text(), QStringLiteral("one\ntwo"));
    Create();
    const int lineHeight = QFontMetrics(m_text.Look().m_fonts.Main()).height();
    EXPECT_EQ(m_text.size().height(), 2 * lineHeight + 10);
}

// The shape is rebuilt only when something that shapes it has changed.
TEST_F(TextStaticTest, SameTextDoesNotRebuild) {
    Create();
    const QSize fitted = m_text.size();
    // A window size the rebuild would undo.
    m_text.resize(3, 3);

    m_text.SetText(QStringLiteral("O\rx"));
    EXPECT_FALSE(m_text.IsDirty());
    m_text.Refresh();
    EXPECT_EQ(m_text.size(), QSize(3, 3));

    m_text.SetText(QStringLiteral("Oxo"));
    EXPECT_TRUE(m_text.IsDirty());
    // A repeat of the new text keeps the change pending.
    m_text.SetText(QStringLiteral("Oxo"));
    EXPECT_TRUE(m_text.IsDirty());
    m_text.Refresh();
    EXPECT_FALSE(m_text.IsDirty());
    EXPECT_EQ(m_text.size(), m_text.MeasureText() + QSize(10, 10));
    EXPECT_GT(m_text.width(), fitted.width());
}

// Which setters mark the shape out of date; the ones that refresh rebuild it
// at once.
TEST_F(TextStaticTest, SettersAndTheShape) {
    Create();
    struct Case {
        const char* name;
        std::function<void(CTextStatic&)> set;
        bool pending;  // dirty after the call (no refresh of its own)
        bool rebuilt;  // the shape changed by the call itself
    };
    const Case cases[] = {
        {"text colour", [](CTextStatic& t) { t.SetTextColor(0x00FFFF); }, true, false},
        {"gradient end", [](CTextStatic& t) { t.SetGradEndColor(0x123456); }, false, false},
        {"shadow colour", [](CTextStatic& t) { t.SetShadowColor(0x654321); }, false, false},
        {"gradient", [](CTextStatic& t) { t.SetGradient(false, false); }, false, false},
        {"same shadow", [](CTextStatic& t) { t.SetShadow(true); }, false, false},
        {"shadow offset",
         [](CTextStatic& t) {
             t.SetShadowOffset({3, 1});
         },
         false, true},
        {"same align", [](CTextStatic& t) { t.SetAlign(3); }, false, false},
        {"align", [](CTextStatic& t) { t.SetAlign(0); }, false, true},
        {"font", [](CTextStatic& t) { t.SetFontFace(-30, 400, true, kFace); }, false, true},
        {"shadow off", [](CTextStatic& t) { t.SetShadow(false); }, true, false},
    };
    for (const Case& c : cases) {
        m_text.Refresh();  // nothing pending before each case
        ASSERT_FALSE(m_text.IsDirty()) << c.name;
        const QRegion before = m_text.Shape();
        c.set(m_text);
        EXPECT_EQ(m_text.IsDirty(), c.pending) << c.name;
        EXPECT_EQ(m_text.Shape() != before, c.rebuilt) << c.name;
        m_text.Refresh();
        EXPECT_EQ(m_text.Shape(), QRegion(m_text.mask())) << c.name;
    }
}

// Switching the shadow off removes its outline from the shape at the next
// refresh instead of leaving it to show in black.
TEST_F(TextStaticTest, ShadowOffShrinksTheShape) {
    Create();
    const QRegion withShadow = m_text.Shape();
    m_text.SetShadow(false);
    m_text.Refresh();
    EXPECT_LT(m_text.Shape().boundingRect().width(), withShadow.boundingRect().width());
    EXPECT_TRUE((m_text.Shape() - withShadow).isEmpty());
}

// Every 500 ms step takes 5 tenths; the window hides when nothing is left.
TEST_F(TextStaticTest, CountdownHidesTheWindow) {
    struct Case {
        std::uint32_t show;
        std::uint32_t defaultCountdown;
        int steps;
    };
    const Case cases[] = {
        {10, 10, 2}, {25, 10, 5},
        {1, 10, 1},  {7, 10, 2},  // not a multiple of 5: the last step stops at 0
        {0, 15, 3},               // Show(0) takes the default
    };
    Create();
    for (const Case& c : cases) {
        m_text.SetDefaultCountdown(c.defaultCountdown);
        m_text.Show(c.show);
        ASSERT_TRUE(m_text.isVisible()) << c.show;
        for (int i = 1; i < c.steps; ++i) {
            m_text.OnTimer();
            EXPECT_TRUE(m_text.isVisible()) << c.show << " step " << i;
            EXPECT_GT(m_text.GetCountdown(), 0u);
        }
        m_text.OnTimer();
        EXPECT_EQ(m_text.GetCountdown(), 0u) << c.show;
        EXPECT_FALSE(m_text.isVisible()) << c.show;
        m_text.OnTimer();
        EXPECT_EQ(m_text.GetCountdown(), 0u) << c.show;
    }
}

// Hidden by command, the text stays hidden through later changes; a plain
// hide() would come back at the next refresh while the countdown runs.
TEST_F(TextStaticTest, HideEndsTheCountdown) {
    Create();
    m_text.Show(100);
    m_text.hide();
    m_text.SetFontFace(-30, 400, false, kFace);
    EXPECT_TRUE(m_text.isVisible());

    m_text.Hide();
    EXPECT_EQ(m_text.GetCountdown(), 0u);
    EXPECT_FALSE(m_text.isVisible());
    m_text.SetFontFace(-20, 400, false, kFace);
    m_text.SetAlign(0);
    EXPECT_FALSE(m_text.isVisible());
    m_text.Show(0);
    EXPECT_TRUE(m_text.isVisible());
}

TEST_F(TextStaticTest, RefreshWithoutCountdownLeavesVisibility) {
    Create();
    m_text.OnTimer();  // created with no countdown: hides at the first step
    EXPECT_FALSE(m_text.isVisible());
    m_text.SetText(QStringLiteral("new"));
    m_text.Refresh();
    EXPECT_FALSE(m_text.isVisible());
    EXPECT_FALSE(m_text.IsDirty());
}

// A text with nothing to show leaves no visible pixel, not a black box.
TEST_F(TextStaticTest, EmptyTextShowsNothing) {
    Create();
    for (const QString& text : {QString(), QStringLiteral("   ")}) {
        m_text.SetText(text);
        m_text.Refresh();
        EXPECT_TRUE(m_text.Shape().isEmpty());
        EXPECT_FALSE(m_text.mask().isEmpty());
        EXPECT_TRUE((m_text.mask() & QRegion(m_text.rect())).isEmpty());
    }
    m_text.SetText(QStringLiteral("back"));
    m_text.Refresh();
    EXPECT_EQ(m_text.mask(), m_text.Shape());
    EXPECT_FALSE(m_text.Shape().isEmpty());
}

// The window paints what Draw makes, in one piece.
TEST_F(TextStaticTest, PaintShowsTheDrawing) {
    Create();
    QImage expected(m_text.size(), QImage::Format_RGB32);
    QPainter p(&expected);
    m_text.Draw(p);
    p.end();
    const QImage painted = m_text.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(painted.size(), expected.size());
    for (const QRect& r : m_text.Shape()) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                ASSERT_EQ(painted.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
            }
        }
    }
}

TEST_F(TextStaticTest, ContextMenuNotifiesTheMainWindow) {
    Create();
    const QPoint local(5, 6);
    QContextMenuEvent event(QContextMenuEvent::Mouse, local, m_text.mapToGlobal(local));
    QCoreApplication::sendEvent(&m_text, &event);
    ASSERT_EQ(m_notifications.size(), 1u);
    EXPECT_EQ(m_notifications[0].window, &m_text);
    EXPECT_TRUE(m_notifications[0].contextMenu);
    EXPECT_EQ(m_notifications[0].point, QPoint(105, 206));
}

// Dragging with the left button moves the window by the mouse's travel (here
// by itself: the offscreen platform has no window manager to do it).
TEST_F(TextStaticTest, DragMovesTheWindow) {
    Create();
    const QSize size = m_text.size();
    const int slop = QApplication::startDragDistance();
    Mouse(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    // A twitch below the drag distance moves nothing.
    Mouse(QEvent::MouseMove, {5 + slop - 1, 5}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(m_text.pos(), QPoint(100, 200));
    Mouse(QEvent::MouseMove, {45, 35}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(m_text.pos(), QPoint(140, 230));
    // Event positions are relative to the moved window now.
    Mouse(QEvent::MouseMove, {15, 5}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(m_text.pos(), QPoint(150, 230));
    Mouse(QEvent::MouseButtonRelease, {15, 5}, Qt::LeftButton, Qt::NoButton);
    Mouse(QEvent::MouseMove, {60, 60}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(m_text.pos(), QPoint(150, 230));
    EXPECT_EQ(m_text.size(), size);
    EXPECT_EQ(m_text.WindowRect(), QRect(QPoint(150, 230), size));
    // The right button drags nothing.
    Mouse(QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
    Mouse(QEvent::MouseMove, {50, 50}, Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(m_text.pos(), QPoint(150, 230));
    EXPECT_TRUE(m_notifications.empty());
}

TEST_F(TextStaticTest, CloseStopsTheTimer) {
    Create();
    ASSERT_TRUE(m_text.IsTimerActive());
    m_text.close();
    EXPECT_FALSE(m_text.IsTimerActive());
    EXPECT_FALSE(m_text.isVisible());
}

// A text window never grows past its screen, however long its text: the
// window, its shape and its picture stay the screen's size at most.
TEST_F(TextStaticTest, ALongTextShowsWithinTheScreen) {
    Create();
    const QSize screen = m_text.screen()->geometry().size();
    const QString ellipsis(QChar(0x2026));
    const std::pair<const char*, QString> cases[] = {
        {"35,000 characters", QString(35000, QLatin1Char('W'))},
        {"50,000 characters", QString(50000, QLatin1Char('W'))},
        {"10 MB", QString(10 << 20, QLatin1Char('W'))},
        {"10 MB of lines", QStringLiteral("Wake up\n").repeated((10 << 20) / 8)},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        m_text.SetText(text);
        m_text.Show(0);
        EXPECT_FALSE(m_text.IsDirty());
        EXPECT_LE(m_text.width(), screen.width());
        EXPECT_LE(m_text.height(), screen.height());
        const TextBlock block = m_text.Look().Layout();
        ASSERT_FALSE(block.glyphs.empty());
        EXPECT_EQ(block.glyphs.back().text, ellipsis);
        EXPECT_EQ(Mask().size(), m_text.size());
        // The window keeps the whole text; only the drawing is cut.
        EXPECT_EQ(m_text.Text().size(), text.size());
    }
    m_text.Hide();
}

}  // namespace
