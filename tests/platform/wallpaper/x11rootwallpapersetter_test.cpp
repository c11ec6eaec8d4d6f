/*
 * Exercises X11RootWallpaperSetter against an Xvfb server started for each test at 640 x 480 with
 * 24-bit depth. The fixture keeps its own xcb connection to read root window properties and to
 * check whether pixmaps still exist. It also takes screenshots of the root window with
 * ImageMagick's import to compare pixels. Tests cover exact drawing for each BMP layout and the
 * centring, tiling and stretching of a small picture. Others cover the two root properties and the
 * freeing of the old pixmap, leaving another client's pixmap alone, and failure on bad pictures
 * and displays.
 */
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/x11/x11rootwallpapersetter.h"
#include "testbmp.h"
#include "testprocesses.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// A colour for every pixel of the full-size picture, so that a picture
// turned over, shifted or with its channels swapped cannot match.
uint32_t Coded(int x, int y) {
    // Red holds the low 8 bits of x and green the low 8 bits of y. Blue holds the high bits of x
    // (from bit 6), the high bits of y (from bit 4) and the low 4 bits of x + y. For x = 300, y =
    // 10 this gives red 0x2c, green 0x0a and blue 0x40 | 0x6 = 0x46, so 0x2c0a46. Red with x >> 8
    // gives back x, and green with y >> 8 gives back y, so no two pixels share a colour.
    return (uint32_t(x & 0xff) << 16) | (uint32_t(y & 0xff) << 8) |
           uint32_t(((x >> 8) << 6) | ((y >> 8) << 4) | ((x + y) & 0xf));
}

// A screenshot as 0x00RRGGBB, top row first.
struct Shot {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    // The shot is row-major with no bounds check, so x and y must lie inside it.
    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// An Xvfb server of its own for each test; the server picks a free display
// number and tells it when it is ready.
class X11RootWallpaperSetterTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_TRUE(m_dir.isValid());
        // -displayfd 1 makes Xvfb choose a free display number and write it to its standard output
        // once it accepts connections; ReadProcessLine then reads it.
        m_xvfb.start("Xvfb", {"-displayfd", "1", "-screen", "0",
                              QString("%1x%2x24").arg(kWidth).arg(kHeight), "-nolisten", "tcp"});
        ASSERT_TRUE(m_xvfb.waitForStarted(kTestWaitMs)) << "Xvfb is not installed";
        QByteArray number;
        ASSERT_TRUE(ReadProcessLine(m_xvfb, &number)) << "Xvfb did not start";
        m_display = ":" + number.toStdString();
        m_connection = xcb_connect(m_display.c_str(), nullptr);
        ASSERT_EQ(xcb_connection_has_error(m_connection), 0);
        // Takes the root window of the first screen, the only one the server is given.
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }

    void TearDown() override {
        // A failed SetUp can leave no connection, so only an existing one is closed.
        if (m_connection) {
            xcb_disconnect(m_connection);
        }
        StopProcess(&m_xvfb);
    }

    std::string Path(const char* name) const { return m_dir.filePath(name).toStdString(); }

    // The pixmap a root property names; 0 when it is not set as a pixmap.
    xcb_pixmap_t RootProperty(const char* name) {
        // only_if_exists = 1 keeps this from creating the atom; an unknown name gives
        // XCB_ATOM_NONE and so 0.
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 1, uint16_t(strlen(name)), name), nullptr);
        if (!atom || atom->atom == XCB_ATOM_NONE) {
            std::free(atom);
            return 0;
        }
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, m_root, atom->atom, XCB_ATOM_ANY, 0, 4),
            nullptr);
        std::free(atom);
        xcb_pixmap_t pixmap = 0;
        // Only a PIXMAP of format 32 holding exactly one 4-byte value counts; any other type or
        // length also gives 0.
        if (reply && reply->type == XCB_ATOM_PIXMAP && reply->format == 32 &&
            xcb_get_property_value_length(reply) == 4) {
            pixmap = *static_cast<xcb_pixmap_t*>(xcb_get_property_value(reply));
        }
        std::free(reply);
        return pixmap;
    }

    // Whether a pixmap exists on the server, and its size.
    bool PixmapSize(xcb_pixmap_t pixmap, int* width, int* height) {
        xcb_generic_error_t* error = nullptr;
        // A pixmap that has been freed makes the geometry request fail with an error and no reply,
        // which gives false.
        xcb_get_geometry_reply_t* reply =
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, pixmap), &error);
        // Only the missing reply matters, and std::free of a null pointer does nothing.
        std::free(error);
        if (!reply) {
            return false;
        }
        *width = reply->width;
        *height = reply->height;
        std::free(reply);
        return true;
    }

    // What the screen shows, taken with ImageMagick's import as a PPM.
    Shot Screenshot() {
        Shot shot;
        const QString file = m_dir.filePath("shot.ppm");
        // Removes any older shot first, so a failed import cannot leave stale pixels to be read.
        QFile::remove(file);
        const ToolResult r =
            RunTool("import-im6.q16", {"-display", QString::fromStdString(m_display), "-window",
                                       "root", "-depth", "8", "ppm:" + file});
        if (r.exitCode != 0) {
            ADD_FAILURE() << "import failed";
            return shot;
        }
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "no screenshot";
            return shot;
        }
        const QByteArray data = in.readAll();
        // "P6 W H 255" and whitespace-separated, then the pixels.
        QList<QByteArray> fields;
        int pos = 0;
        // Collects the four header fields, skipping the whitespace before each; PPM comments are
        // not handled.
        while (fields.size() < 4 && pos < data.size()) {
            while (pos < data.size() && QChar(data[pos]).isSpace()) {
                ++pos;
            }
            const int start = pos;
            while (pos < data.size() && !QChar(data[pos]).isSpace()) {
                ++pos;
            }
            fields << data.mid(start, pos - start);
        }
        // Exactly one whitespace byte separates the header from the pixel data.
        ++pos;
        if (fields.size() != 4 || fields[0] != "P6" || fields[3] != "255") {
            ADD_FAILURE() << "unexpected screenshot format";
            return shot;
        }
        shot.width = fields[1].toInt();
        shot.height = fields[2].toInt();
        // Each pixel takes 3 bytes, so a file with fewer than width x height x 3 bytes after the
        // header gives an empty shot.
        if (data.size() - pos < qsizetype(shot.width) * shot.height * 3) {
            ADD_FAILURE() << "short screenshot";
            return Shot();
        }
        const auto* p = reinterpret_cast<const uint8_t*>(data.constData() + pos);
        for (int i = 0; i < shot.width * shot.height; ++i, p += 3) {
            shot.pixels.push_back((uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]);
        }
        return shot;
    }

    QTemporaryDir m_dir;
    QProcess m_xvfb;
    std::string m_display;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
};

// At screen size, style 2 must put every pixel of the picture in place for 24-bit bottom-up,
// 32-bit top-down and 32-bit bottom-up files. Coded makes any flip, shift or channel swap show.
TEST_F(X11RootWallpaperSetterTest, ScreenSizedPictureShowsExactlyInEveryLayout) {
    const struct {
        int bits;
        bool topDown;
    } layouts[] = {{24, false}, {32, true}, {32, false}};
    for (const auto& l : layouts) {
        SCOPED_TRACE(std::to_string(l.bits) + (l.topDown ? " top-down" : " bottom-up"));
        ASSERT_TRUE(WriteTestBmp(Path("full.bmp"), kWidth, kHeight, l.bits, l.topDown, Coded));
        std::string error;
        ASSERT_TRUE(X11RootWallpaperSetter(m_display).Apply(Path("full.bmp"), 2, &error)) << error;
        const Shot shot = Screenshot();
        ASSERT_EQ(shot.width, kWidth);
        ASSERT_EQ(shot.height, kHeight);
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // Counts every wrong pixel but reports only the first three.
                if (shot.At(x, y) != Coded(x, y) && ++wrong <= 3) {
                    ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << shot.At(x, y)
                                  << " instead of " << Coded(x, y);
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(X11RootWallpaperSetterTest, SmallPictureIsCentredTiledOrStretched) {
    // 160 x 120 in quadrants of 80 x 60: red, green / blue, white.
    ASSERT_TRUE(WriteTestBmp(Path("small.bmp"), 160, 120, 24, false,
                             [](int x, int y) { return Quadrants(x, y, 160, 120); }));
    const uint32_t red = 0xff0000, green = 0x00ff00, blue = 0x0000ff, white = 0xffffff, black = 0;
    // Centring gives (640 - 160) / 2 = 240 and (480 - 120) / 2 = 180, so the picture covers x 240
    // to 399 and y 180 to 299. Tiling repeats every 160 x 120, so 250, 190 falls at 90, 70 inside
    // a tile, in the white quadrant, and 639, 479 falls at 159, 119. Stretching is fourfold, so
    // the quadrants meet at 320, 240.
    const struct {
        int style;
        int x, y;
        uint32_t colour;
    } cases[] = {
        // Centred at 240, 180 on black.
        {0, 0, 0, black},
        {0, 239, 180, black},
        {0, 240, 180, red},
        {0, 319, 239, red},
        {0, 320, 180, green},
        {0, 240, 240, blue},
        {0, 399, 299, white},
        {0, 400, 299, black},
        {0, 399, 300, black},
        // Tiled from the top left.
        {1, 0, 0, red},
        {1, 80, 0, green},
        {1, 160, 0, red},
        {1, 0, 60, blue},
        {1, 250, 190, white},
        {1, 639, 479, white},
        // Stretched to the screen: each quadrant fills a quarter.
        {2, 0, 0, red},
        {2, 319, 239, red},
        {2, 320, 0, green},
        {2, 0, 240, blue},
        {2, 320, 240, white},
        {2, 639, 479, white},
    };
    // -1 matches no style, so the first case always applies. Cases are grouped by style, so each
    // style is applied and shot once.
    int shown = -1;
    Shot shot;
    for (const auto& c : cases) {
        if (c.style != shown) {
            std::string error;
            ASSERT_TRUE(X11RootWallpaperSetter(m_display).Apply(Path("small.bmp"), c.style, &error))
                << error;
            shot = Screenshot();
            ASSERT_EQ(shot.width, kWidth);
            shown = c.style;
        }
        EXPECT_EQ(shot.At(c.x, c.y), c.colour)
            << "style " << c.style << " at " << c.x << "," << c.y;
    }
}

// The first apply, at style 0, must name one pixmap in both root properties. That pixmap must be
// the size of the screen rather than of the 16 x 16 picture, and must still exist after the
// setter's connection has closed. A second apply must name a new pixmap and free the first one.
TEST_F(X11RootWallpaperSetterTest, PropertiesNameTheScreenSizedPixmapAndTheOldOneIsFreed) {
    ASSERT_TRUE(WriteTestBmp(Path("small.bmp"), 16, 16, 24, false,
                             [](int x, int y) { return Quadrants(x, y, 16, 16); }));
    std::string error;
    ASSERT_TRUE(X11RootWallpaperSetter(m_display).Apply(Path("small.bmp"), 0, &error)) << error;
    const xcb_pixmap_t first = RootProperty("_XROOTPMAP_ID");
    ASSERT_NE(first, 0u);
    EXPECT_EQ(RootProperty("ESETROOT_PMAP_ID"), first);
    int width = 0, height = 0;
    ASSERT_TRUE(PixmapSize(first, &width, &height)) << "the pixmap went with its connection";
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);

    ASSERT_TRUE(X11RootWallpaperSetter(m_display).Apply(Path("small.bmp"), 1, &error)) << error;
    const xcb_pixmap_t second = RootProperty("_XROOTPMAP_ID");
    ASSERT_NE(second, 0u);
    EXPECT_NE(second, first);
    EXPECT_EQ(RootProperty("ESETROOT_PMAP_ID"), second);
    EXPECT_TRUE(PixmapSize(second, &width, &height));
    EXPECT_FALSE(PixmapSize(first, &width, &height)) << "the old pixmap was kept";
}

TEST_F(X11RootWallpaperSetterTest, ForeignPixmapIsLeftAlone) {
    // A pixmap of a running program named only by _XROOTPMAP_ID, as a
    // desktop that draws its own background leaves it.
    const xcb_pixmap_t foreign = xcb_generate_id(m_connection);
    // The pixmap is created by the fixture's own connection and named only in _XROOTPMAP_ID,
    // without ESETROOT_PMAP_ID. After the apply it must still exist, and this connection must
    // still be working.
    xcb_create_pixmap(m_connection, 24, foreign, m_root, 4, 4);
    const char name[] = "_XROOTPMAP_ID";
    // only_if_exists = 0 creates the atom if the server has none yet.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, sizeof name - 1, name), nullptr);
    ASSERT_NE(atom, nullptr);
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, atom->atom, XCB_ATOM_PIXMAP,
                        32, 1, &foreign);
    std::free(atom);
    xcb_flush(m_connection);

    ASSERT_TRUE(WriteTestBmp(Path("small.bmp"), 4, 4, 24, false, [](int, int) { return 0u; }));
    std::string error;
    ASSERT_TRUE(X11RootWallpaperSetter(m_display).Apply(Path("small.bmp"), 2, &error)) << error;
    int width = 0, height = 0;
    EXPECT_TRUE(PixmapSize(foreign, &width, &height));
    EXPECT_EQ(xcb_connection_has_error(m_connection), 0) << "our client was ended";
}

TEST_F(X11RootWallpaperSetterTest, BadPictureChangesNothing) {
    // A good apply first sets a known pixmap. Then a file with only a BMP signature and a missing
    // file must each fail with an error naming the file, leaving the property and that pixmap as
    // they were.
    ASSERT_TRUE(WriteTestBmp(Path("good.bmp"), 8, 8, 24, false, [](int, int) { return 0u; }));
    std::string error;
    ASSERT_TRUE(X11RootWallpaperSetter(m_display).Apply(Path("good.bmp"), 2, &error)) << error;
    const xcb_pixmap_t before = RootProperty("_XROOTPMAP_ID");

    QFile bad(m_dir.filePath("bad.bmp"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("BM not really a picture");
    bad.close();
    for (const char* name : {"bad.bmp", "missing.bmp"}) {
        error.clear();
        EXPECT_FALSE(X11RootWallpaperSetter(m_display).Apply(Path(name), 2, &error)) << name;
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
    EXPECT_EQ(RootProperty("_XROOTPMAP_ID"), before);
    int width = 0, height = 0;
    EXPECT_TRUE(PixmapSize(before, &width, &height));
}

TEST_F(X11RootWallpaperSetterTest, UnreachableDisplayGivesFalse) {
    ASSERT_TRUE(WriteTestBmp(Path("good.bmp"), 8, 8, 24, false, [](int, int) { return 0u; }));
    std::string error;
    // The test expects no server at display :65000, so the connection fails, and the error must
    // quote the display name exactly.
    EXPECT_FALSE(X11RootWallpaperSetter(":65000").Apply(Path("good.bmp"), 2, &error));
    EXPECT_EQ(error, "Cannot connect to the X display \":65000\"");
}

}  // namespace
