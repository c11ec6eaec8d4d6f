// The BMP, GIF and ICO decoders against ImageMagick: pictures written by
// ImageMagick in many variants are decoded by both, and every pixel compared.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "desktop/dibimage.h"

namespace {

// Runs ImageMagick's convert with the arguments, bounded in time.
bool Convert(const std::string& arguments) {
    // The command runs through the shell, so every path passed in is quoted by the caller. timeout
    // stops convert after 60 seconds and then exits with a non-zero status, so a hung conversion
    // counts as a failure. Output is discarded, and only exit status 0 is success.
    const std::string command = "timeout 60 convert-im6.q16 " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Reads the whole file as bytes. If the file cannot be opened, the stream reads nothing and the
// vector is empty.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(OwnDecodersAgainstImageMagick, EveryPixelMatches) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The single quotes added around each path keep the temporary directory path as one shell
    // word, even if it contains spaces.
    const std::string d = dir.path().toStdString() + "/";
    const std::string src = "'" + d + "src.png'";
    // The fixed seed makes the plasma picture the same on every run. With 61 columns, a 24-bit row
    // is 183 bytes, so BMP rows need padding to a multiple of four.
    ASSERT_TRUE(Convert("-seed 3 -size 61x37 plasma:fractal " + src));

    struct Case {
        const char* file;
        const char* options;  // between the source and the output
        const char* prefix;   // ImageMagick's format prefix of the output
        // The depth our decoder is expected to report, which can differ from what the options
        // suggest: the PNG icon image is expected as 24.
        int bitCount;
    } cases[] = {
        {"b1.bmp", "-colors 2 -type Palette", "BMP3:", 1},
        {"b4.bmp", "-colors 16", "BMP3:", 4},
        {"b8.bmp", "-colors 200 -compress none", "BMP3:", 8},
        {"b24.bmp", "", "BMP3:", 24},
        // 32 bits with colour masks in a 124-byte header.
        {"b32.bmp", "-alpha set -channel A -evaluate set 80% +channel", "BMP:", 32},
        {"core24.bmp", "", "BMP2:", 24},
        {"core4.bmp", "-colors 16", "BMP2:", 4},
        {"g.gif", "-colors 100", "", 8},
        {"gi.gif", "-interlace GIF", "", 8},
        {"gt.gif", "-alpha set -channel A -fx \"i<12?0:1\" +channel", "", 8},
        {"anim.gif", "\\( +clone -negate \\) -loop 0", "", 8},
        {"i1.ico", "-colors 2", "", 1},
        {"i4.ico", "-colors 16", "", 4},
        {"i8.ico", "-colors 200", "", 8},
        {"i32.ico", "", "", 32},
        // ImageMagick stores a 256 x 256 icon image as PNG.
        {"ipng.ico", "-resize 256x256! -depth 8", "", 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string file = d + c.file;
        // The prefix makes ImageMagick pick one writer variant, such as BMP3 versus BMP2; an empty
        // prefix lets the extension decide.
        ASSERT_TRUE(Convert(src + " " + c.options + " '" + c.prefix + file + "'"));
        const std::string raw = file + ".rgba";
        // "[0]" takes only the first frame, so anim.gif is compared on its first image. The rgba:
        // output is headerless, 4 bytes per pixel, top row first.
        ASSERT_TRUE(Convert("'" + file + "[0]' -depth 8 'rgba:" + raw + "'"));
        const std::vector<uint8_t> rgba = ReadBytes(raw);

        CDibImage image;
        ASSERT_EQ(image.LoadByExtension(file), 1);
        ASSERT_TRUE(image.LastError().empty()) << image.LastError();
        EXPECT_EQ(image.Data().bitCount, c.bitCount);
        const QImage ours = image.ToQImage();
        // The sizes must agree before indexing; a 61 x 37 picture gives 61 * 37 * 4 = 9028 bytes.
        ASSERT_EQ(rgba.size(), static_cast<size_t>(ours.width()) * ours.height() * 4);

        int compared = 0;
        int transparent = 0;
        for (int y = 0; y < ours.height(); ++y) {
            for (int x = 0; x < ours.width(); ++x) {
                // Pixel (x, y) starts at (y * width + x) * 4. The cast to size_t comes before the
                // multiply.
                const uint8_t* p = &rgba[(static_cast<size_t>(y) * ours.width() + x) * 4];
                const QRgb mine = ours.pixel(x, y);
                // A pixel that ImageMagick reports with alpha 0 has no colour to compare, so it is
                // counted and skipped.
                if (p[3] == 0) {
                    // See-through GIF pixels show their palette entry, black.
                    if (image.Format() == DibData::Gif) {
                        ASSERT_EQ(mine & 0xFFFFFF, 0u) << x << "," << y;
                    }
                    ++transparent;
                    continue;
                }
                ASSERT_EQ(qRed(mine), p[0]) << x << "," << y;
                ASSERT_EQ(qGreen(mine), p[1]) << x << "," << y;
                ASSERT_EQ(qBlue(mine), p[2]) << x << "," << y;
                ++compared;
            }
        }
        // At least half the pixels must have been compared, so a picture read as mostly
        // transparent cannot pass. For 61 x 37 that is more than 2257 / 2 = 1128.
        EXPECT_GT(compared, ours.width() * ours.height() / 2);
        if (std::string(c.file) == "gt.gif") {
            // The -fx option made columns 0 to 11 transparent, so each row has 12 such pixels: 12
            // * 37 = 444.
            EXPECT_EQ(transparent, 12 * ours.height());
        }
    }
}

}  // namespace
