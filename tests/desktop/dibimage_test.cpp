/*
 * Checks CDibImage: loading BMP, GIF and ICO fixtures into DibData, choosing the format from a
 * file's extension, keeping the previous picture when a load fails, writing BMP files, drawing
 * scaled into a QImage and capturing a QImage. The fixture copies test files into a QTemporaryDir
 * under chosen names, so extension handling can be tested on real files. The byte readers decode
 * little-endian header fields from the saved files.
 */
#include "desktop/dibimage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "desktop/bmpdecoder.h"

namespace {

std::string Fixture(const std::string& name) {
    return std::string(ZRV_TEST_DATA) + "/desktop/" + name;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The fourth byte is widened to uint32 before the 24-bit shift, so values of 0x80 or more do not
// shift into an int's sign bit.
uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t U16At(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

class DibImageTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    std::string Copy(const std::string& fixture, const std::string& as) {
        const QString target = dir_.filePath(QString::fromStdString(as));
        // Creates the parent folders, so names such as "a.b/anim.Gif" and "folder.bmp/picture" can
        // be copied to.
        QDir().mkpath(QFileInfo(target).path());
        EXPECT_TRUE(QFile::copy(QString::fromStdString(Fixture(fixture)), target));
        return target.toStdString();
    }
    std::string Path(const std::string& name) const {
        return dir_.filePath(QString::fromStdString(name)).toStdString();
    }
    QTemporaryDir dir_;
};

TEST_F(DibImageTest, LoadByExtensionChoosesByTheLowerCasedExtension) {
    struct Case {
        const char* fixture;
        const char* as;
        int result;
        int height;
    } cases[] = {
        {"bmp24.bmp", "PICTURE.BMP", 1, 3},
        {"gif_interlaced.gif", "a.b/anim.Gif", 1, 10},
        {"ico4.ico", "icon.ico", 1, 3},
        {"bmp24.bmp", "picture", 0, 0},
        {"bmp24.bmp", "folder.bmp/picture", 0, 0},
        {"bmp24.bmp", "picture.txt", 0, 0},
        {"bmp24.bmp", "picture.", 0, 0},
        // A known extension is taken even when the file is not that format.
        {"bmp24.bmp", "picture.gif", 1, 0},
    };
    for (const Case& c : cases) {
        CDibImage image;
        EXPECT_EQ(image.LoadByExtension(Copy(c.fixture, c.as)), c.result) << c.as;
        EXPECT_EQ(image.Height(), c.height) << c.as;
    }
    CDibImage image;
    EXPECT_EQ(image.LoadByExtension(Path("missing.JPG")), 1);
    EXPECT_EQ(image.Height(), 0);
    EXPECT_FALSE(image.LastError().empty());
}

TEST_F(DibImageTest, FailedLoadKeepsThePreviousPicture) {
    CDibImage image;
    EXPECT_FALSE(image.Load(Fixture("rle8.bmp"), DibData::Bmp));
    // RLE-compressed BMPs are refused with this message, and nothing is loaded.
    EXPECT_EQ(image.LastError(), "RLE decompression not implemented");
    EXPECT_EQ(image.Height(), 0);
    EXPECT_TRUE(image.DibBlock().empty());

    ASSERT_TRUE(image.Load(Fixture("bmp24.bmp"), DibData::Bmp));
    EXPECT_TRUE(image.LastError().empty());
    const std::vector<uint8_t> block = image.DibBlock();
    const QImage before = image.ToQImage();

    // Three different failures follow: an unsupported compression, a missing file whose path is
    // named in the error, and a BMP read as a GIF. After all of them, the size, format, block and
    // picture are still those of the earlier successful load.
    EXPECT_FALSE(image.Load(Fixture("rle8.bmp"), DibData::Bmp));
    EXPECT_EQ(image.LastError(), "RLE decompression not implemented");
    EXPECT_FALSE(image.Load(Path("nothing-here.gif"), DibData::Gif));
    EXPECT_NE(image.LastError().find("nothing-here.gif"), std::string::npos);
    EXPECT_FALSE(image.Load(Fixture("bmp24.bmp"), DibData::Gif));
    EXPECT_EQ(image.LastError(), "Not a GIF file");

    EXPECT_EQ(image.Width(), 5);
    EXPECT_EQ(image.Height(), 3);
    EXPECT_EQ(image.Format(), DibData::Bmp);
    EXPECT_EQ(image.DibBlock(), block);
    EXPECT_EQ(image.ToQImage(), before);
}

TEST_F(DibImageTest, SaveBmpWritesHeaderAndBlock) {
    CDibImage image;
    ASSERT_TRUE(image.Load(Fixture("bmp8.bmp"), DibData::Bmp));  // 20 colours, 5 x 3
    const std::string path = Path("out.bmp");
    ASSERT_TRUE(image.SaveBmp(path)) << image.LastError();
    const std::vector<uint8_t> b = ReadBytes(path);
    // Each 5-pixel row at 8 bits takes 5 bytes, padded to 8, and there are 3 rows.
    const size_t rows = 8 * 3;
    // The file is a 14-byte file header, a 40-byte info header, 20 palette entries of 4 bytes and
    // the pixel rows: 14 + 40 + 80 + 24 = 158 bytes.
    ASSERT_EQ(b.size(), 14u + 40 + 4 * 20 + rows);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(U32At(b, 2), b.size());
    // The two reserved fields are zero, and the pixel data begins right after the palette, at 134.
    EXPECT_EQ(U16At(b, 6), 0);
    EXPECT_EQ(U16At(b, 8), 0);
    EXPECT_EQ(U32At(b, 10), 14u + 40 + 4 * 20);
    EXPECT_EQ(U32At(b, 14), 40u);  // info header
    EXPECT_EQ(U32At(b, 18), 5u);
    // The height is positive, so the rows are stored bottom-up. The fields that follow are planes
    // 1, 8 bits per pixel, no compression, 24 bytes of pixel data and 20 colours used.
    EXPECT_EQ(U32At(b, 22), 3u);
    EXPECT_EQ(U16At(b, 26), 1);
    EXPECT_EQ(U16At(b, 28), 8);
    EXPECT_EQ(U32At(b, 30), 0u);
    EXPECT_EQ(U32At(b, 34), rows);
    EXPECT_EQ(U32At(b, 46), 20u);
    // Everything after the 14-byte file header is exactly the DIB block, so the block holds the
    // info header, the palette and the rows.
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 14, b.end()), image.DibBlock());
}

TEST_F(DibImageTest, SavedBmpReadsBackTheSame) {
    // Covers 1, 4, 24 and 32-bit BMPs, a GIF, an ICO and a BMP with the older core header. Writing
    // each as BMP and reading it back gives the same bits, palette and picture.
    for (const char* name : {"bmp1.bmp", "bmp4.bmp", "bmp24.bmp", "bmp32.bmp", "gif_large.gif",
                             "ico4.ico", "bmp4_core.bmp"}) {
        CDibImage image;
        ASSERT_EQ(image.LoadByExtension(Fixture(name)), 1);
        ASSERT_GT(image.Height(), 0) << name;
        const std::string path = Path("again.bmp");
        ASSERT_TRUE(image.SaveBmp(path)) << name;
        CDibImage again;
        ASSERT_TRUE(again.Load(path, DibData::Bmp)) << name << again.LastError();
        EXPECT_EQ(again.Data().bits, image.Data().bits) << name;
        EXPECT_EQ(again.Data().palette, image.Data().palette) << name;
        EXPECT_EQ(again.ToQImage(), image.ToQImage()) << name;
    }
}

TEST_F(DibImageTest, SaveBmpRefusesLongPathsAndEmptyImages) {
    CDibImage empty;
    EXPECT_FALSE(empty.SaveBmp(Path("empty.bmp")));
    // An image with nothing loaded is refused before any file is created.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("empty.bmp"))));

    CDibImage image;
    ASSERT_TRUE(image.Load(Fixture("bmp24.bmp"), DibData::Bmp));
    // A path of 259 characters is refused with an error message set.
    const std::string longPath = "/tmp/" + std::string(250, 'x') + ".bmp";
    EXPECT_FALSE(image.SaveBmp(longPath));
    EXPECT_FALSE(image.LastError().empty());
    EXPECT_FALSE(image.SaveBmp(Path("no-such-folder/out.bmp")));
}

TEST_F(DibImageTest, DrawRepeatsAndDropsPixels) {
    CDibImage image;
    ASSERT_TRUE(image.Load(Fixture("gif_large.gif"), DibData::Gif));  // 128 x 64
    const QImage source = image.ToQImage();

    QImage twice(256, 128, QImage::Format_RGB32);
    // Drawing at twice the size repeats each source pixel: target (x, y) takes source (x / 2, y /
    // 2), so (5, 3) takes (2, 1). At half size, every second pixel is taken, (2x, 2y).
    EXPECT_EQ(image.Draw(twice, 0, 0, 256, 128), 1);
    QImage half(64, 32, QImage::Format_ARGB32);
    EXPECT_EQ(image.Draw(half, 0, 0, 64, 32), 1);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 256; ++x) {
            ASSERT_EQ(twice.pixel(x, y), source.pixel(x / 2, y / 2)) << x << "," << y;
        }
    }
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            ASSERT_EQ(half.pixel(x, y), source.pixel(2 * x, 2 * y)) << x << "," << y;
        }
    }

    // Partly outside the target: only the visible part is drawn.
    QImage small(20, 10, QImage::Format_RGB32);
    small.fill(0xFF123456);
    // Drawn at (-6, 4): rows above 4 keep their fill, and target (0, 4) takes source ((0 + 6) / 2,
    // 0), that is (3, 0).
    EXPECT_EQ(image.Draw(small, -6, 4, 256, 128), 1);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) {
            const QRgb want = y < 4 ? 0xFF123456 : source.pixel((x + 6) / 2, (y - 4) / 2);
            ASSERT_EQ(small.pixel(x, y), want) << x << "," << y;
        }
    }
}

TEST_F(DibImageTest, DrawNeedsAPictureAndATarget) {
    CDibImage empty;
    QImage target(4, 4, QImage::Format_RGB32);
    // Drawing gives 0 when there is no picture or the target is a null QImage, and 1 when it
    // draws.
    EXPECT_EQ(empty.Draw(target, 0, 0, 4, 4), 0);
    CDibImage image;
    ASSERT_TRUE(image.Load(Fixture("bmp1.bmp"), DibData::Bmp));
    QImage null;
    EXPECT_EQ(image.Draw(null, 0, 0, 4, 4), 0);
    EXPECT_EQ(image.Draw(target, 0, 0, 4, 4), 1);
}

TEST_F(DibImageTest, CaptureBitmapTakesTheSurface) {
    QImage surface(7, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 7; ++x) {
            // Every pixel differs from the others, so a swapped row or channel would show.
            surface.setPixel(x, y, qRgb(30 * x, 60 * y, 255 - 9 * x * y));
        }
    }
    for (int bits : {24, 32}) {
        const CDibImage image = CDibImage::CaptureBitmap(surface, bits);
        EXPECT_TRUE(image.LastError().empty());
        EXPECT_EQ(image.Width(), 7);
        EXPECT_EQ(image.Height(), 4);
        EXPECT_EQ(image.Data().bitCount, bits);
        EXPECT_EQ(image.ToQImage(), surface);
        // Bottom-up rows: the last surface row comes first.
        EXPECT_EQ(image.Data().bits[1], 60 * 3);
    }
    // A null QImage gives an empty image with this error message. The bit depth is left to its
    // default.
    const CDibImage failed = CDibImage::CaptureBitmap(QImage());
    EXPECT_EQ(failed.LastError(), "GetDIBits failed");
    EXPECT_EQ(failed.Height(), 0);
}

}  // namespace
