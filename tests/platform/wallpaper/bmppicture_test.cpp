/*
 * Tests BmpPicture, which loads a BMP file or decodes its bytes into pixels read through Width,
 * Height and Pixel. WriteTestBmp writes files from a per-pixel colour function, which are read
 * back and compared pixel by pixel. Truncated and patched copies check that Decode and Load fail
 * with a message rather than succeed.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>

#include "platform/x11/bmppicture.h"
#include "testbmp.h"

namespace {

// Returns an empty array when the file cannot be opened.
QByteArray FileBytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives each pixel of a 5 by 3 picture its own colour. x lands in bits 3 to 5 and y in bits 11 and
// 12, inside the top bits of the 5-bit blue and 6-bit green fields, so both survive even the
// 16-bit case.
uint32_t Pattern(int x, int y) {
    return Quadrants(x, y, 5, 3) ^ (uint32_t(x) << 3) ^ (uint32_t(y) << 11);
}

TEST(BmpPicture, ReadsEveryDepthAndRowOrder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        int bits;
        bool topDown;
    } cases[] = {{24, false}, {24, true}, {32, false}, {32, true}, {16, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bits) + (c.topDown ? " top-down" : " bottom-up"));
        // An odd width, so that rows are padded.
        const std::string path = dir.filePath("p.bmp").toStdString();
        ASSERT_TRUE(WriteTestBmp(path, 5, 3, c.bits, c.topDown, Pattern));
        BmpPicture picture;
        std::string error;
        ASSERT_TRUE(picture.Load(path, &error)) << error;
        ASSERT_EQ(picture.Width(), 5);
        ASSERT_EQ(picture.Height(), 3);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                uint32_t expected = Pattern(x, y);
                if (c.bits == 16) {
                    // 5-6-5 bits, widened again by repeating the top bits.
                    const uint32_t r = (expected >> 19) & 0x1f, g = (expected >> 10) & 0x3f,
                                   b = (expected >> 3) & 0x1f;
                    // For example, red 0x10 becomes (0x10 << 3) | (0x10 >> 2) = 0x84, and full red
                    // 0x1f becomes 0xff.
                    expected = (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) |
                               ((b << 3) | (b >> 2));
                }
                EXPECT_EQ(picture.Pixel(x, y), expected) << x << "," << y;
            }
        }
    }
}

TEST(BmpPicture, EveryShortenedFileFailsCleanly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (int bits : {16, 24, 32}) {
        const std::string path = dir.filePath("p.bmp").toStdString();
        ASSERT_TRUE(WriteTestBmp(path, 5, 3, bits, false, Pattern));
        const QByteArray data = FileBytes(path);
        // Every prefix, from zero bytes up to one byte short of the whole file, must be rejected
        // with a non-empty error.
        for (qsizetype size = 0; size < data.size(); ++size) {
            BmpPicture picture;
            std::string error;
            EXPECT_FALSE(picture.Decode(reinterpret_cast<const uint8_t*>(data.constData()),
                                        size_t(size), &error))
                << bits << " bits, " << size << " bytes";
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(BmpPicture, RefusesWhatItCannotRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("p.bmp").toStdString();
    ASSERT_TRUE(WriteTestBmp(path, 4, 4, 24, false, Pattern));
    const QByteArray good = FileBytes(path);
    // Copies the valid 4 by 4 file and overwrites bytes starting at offset; multi-byte header
    // fields are little-endian.
    auto patched = [&](int offset, std::initializer_list<uint8_t> bytes) {
        QByteArray data = good;
        int i = offset;
        for (uint8_t b : bytes) {
            data[i++] = char(b);
        }
        return data;
    };
    // Offsets follow the BMP header layout: 0 signature, 10 pixel data offset, 14 info header
    // size, 18 width, 22 height, 28 bits per pixel, 30 compression. A height of 0x10000000 and a
    // width of -1 must both be called a bad size.
    const struct {
        const char* what;
        QByteArray data;
        const char* error;
    } cases[] = {
        {"signature", patched(0, {'X', 'M'}), "not a BMP file"},
        {"8 bits", patched(28, {8, 0}), "unsupported BMP depth 8"},
        {"RLE", patched(30, {1, 0, 0, 0}), "compressed BMP files are not supported"},
        {"zero width", patched(18, {0, 0, 0, 0}), "bad BMP size"},
        {"huge height", patched(22, {0, 0, 0, 0x10}), "bad BMP size"},
        {"negative width", patched(18, {0xff, 0xff, 0xff, 0xff}), "bad BMP size"},
        {"core header", patched(14, {12, 0, 0, 0}), "unsupported BMP header"},
        {"offset past end", patched(10, {0xff, 0xff, 0, 0}), "truncated BMP pixel data"},
    };
    for (const auto& c : cases) {
        BmpPicture picture;
        std::string error;
        EXPECT_FALSE(picture.Decode(reinterpret_cast<const uint8_t*>(c.data.constData()),
                                    size_t(c.data.size()), &error))
            << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
    BmpPicture picture;
    std::string error;
    EXPECT_FALSE(picture.Load(dir.filePath("none.bmp").toStdString(), &error));
    // rfind with position 0 matches only at the start, so this checks that the message begins with
    // "Cannot open ".
    EXPECT_EQ(error.rfind("Cannot open ", 0), 0u) << error;
}

}  // namespace
