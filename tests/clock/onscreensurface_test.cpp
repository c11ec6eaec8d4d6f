#include "clock/onscreensurface.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "clock/textstatic.h"

namespace {

const QString kFace = QStringLiteral("DejaVu Sans");
constexpr std::uint32_t kRed = 0x0000FF;

// An alarm text window made as `surface` says, inside `owner` when given.
void Make(CTextStatic* text, const OnScreenSurface& surface, QWidget* owner = nullptr) {
    text->UseSurface(surface);
    text->SetFontFace(-40, 700, false, kFace);
    text->SetTextColor(kRed);
    text->SetText(QStringLiteral("Ox"));
    ASSERT_TRUE(text->Create(owner, QStringLiteral("AlarmText"), QRect(100, 200, 900, 120)));
}

TEST(OnScreenSurface, ATranslucentWindowDrawsOnlyItsShape) {
    const struct {
        bool translucent;
        // What a pixel outside the shape holds.
        QRgb outside;
    } cases[] = {
        // The compositor shows the desktop there.
        {true, qRgba(0, 0, 0, 0)},
        // The X shape cuts the window: its pixels there are never seen.
        {false, qRgba(0, 0, 0, 255)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.translucent ? "translucent" : "opaque");
        CTextStatic text;
        Make(&text, {false, c.translucent});
        EXPECT_EQ(text.testAttribute(Qt::WA_TranslucentBackground), c.translucent);
        // The window's pixels everywhere, as a compositor that ignores the
        // shape takes them; whatever stood there before is replaced.
        text.clearMask();
        QImage drawn(text.size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(qRgba(0, 255, 0, 255));
        text.render(&drawn);
        ASSERT_EQ(drawn.size(), text.size());
        const QRegion shape = text.Shape();
        ASSERT_FALSE(shape.isEmpty());
        int inside = 0;
        int outside = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                const QRgb pixel = drawn.pixel(x, y);
                if (shape.contains(QPoint(x, y))) {
                    // The letters are opaque, in their colour.
                    EXPECT_EQ(qAlpha(pixel), 255) << x << "," << y;
                    inside += qRed(pixel) > 200 ? 1 : 0;
                } else {
                    ASSERT_EQ(pixel, c.outside) << x << "," << y;
                    ++outside;
                }
            }
        }
        EXPECT_GT(inside, 20);
        EXPECT_GT(outside, inside);
    }
}

TEST(OnScreenSurface, AWindowThatBypassesTheWindowManagerKeepsDoingSoWhenMade) {
    QWidget owner;
    for (const bool bypass : {true, false}) {
        SCOPED_TRACE(bypass ? "bypass" : "managed");
        // Made inside an owner: the window takes its flags again then.
        CTextStatic text;
        Make(&text, {bypass, false}, &owner);
        EXPECT_TRUE(text.isWindow());
        EXPECT_EQ(text.windowFlags().testFlag(Qt::X11BypassWindowManagerHint), bypass);
        EXPECT_TRUE(text.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_TRUE(text.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
        EXPECT_EQ(text.Surface().bypassWindowManager, bypass);
    }
}

TEST(OnScreenSurface, TheSurfaceIsSettledWithTheNativeWindow) {
    CTextStatic text;
    Make(&text, {false, false});
    text.Show(10);
    ASSERT_TRUE(text.testAttribute(Qt::WA_WState_Created));
    // Too late: the native window has its visual and its flags.
    text.UseSurface({true, true});
    EXPECT_FALSE(text.Surface().bypassWindowManager);
    EXPECT_FALSE(text.Surface().translucent);
    EXPECT_FALSE(text.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_FALSE(text.windowFlags().testFlag(Qt::X11BypassWindowManagerHint));
}

TEST(OnScreenSurface, OffX11NoWindowBypassesAWindowManager) {
    // The tests run on Qt's offscreen platform, whatever session started them.
    const OnScreenSurface surface = OnScreenSurface::Current();
    EXPECT_FALSE(surface.bypassWindowManager);
    EXPECT_FALSE(surface.translucent);
    EXPECT_FALSE(OnScreenSurface::XCompositingManagerRuns());
}

}  // namespace
