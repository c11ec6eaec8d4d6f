// The JPEG, PNG and TIFF decoders checked pixel by pixel against ImageMagick's
// reading of the same files, which ImageMagick writes at test time in every
// layout that matters; and their failures on damaged input.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "desktop/dibdata.h"
#include "desktop/jpegdecoder.h"
#include "desktop/pngdecoder.h"
#include "desktop/tiffdecoder.h"

namespace {

namespace fs = std::filesystem;

// The plain "convert" on these machines is another program.
const std::string kMagick = "convert-im6.q16";
// Every ImageMagick run is bounded, so a stuck run fails the test instead of
// hanging it.
const std::string kBound = "timeout 20 ";

// ImageMagick's built-in 70x46 colour picture, and the same with an alpha
// ramp from opaque (top left) to clear (bottom right).
const std::string kRose = "rose:";
// The -fx expression runs over pixel column i and row j, so alpha falls linearly from 1 at (0,0)
// to 1-114/116 at the far corner; the tests treat every source other than kRose as carrying alpha.
const std::string kRoseAlpha = "rose: -alpha set -channel A -fx '1-(i+j)/(w+h)' +channel";
// Same ramp thresholded at 50%, so each pixel is either fully opaque or fully clear, which is what
// a single transparent colour (tRNS) can express.
const std::string kRoseCutout =
    "rose: -alpha set -channel A -fx '1-(i+j)/(w+h)' -threshold 50% +channel";

// Background the decoders are expected to blend transparent pixels onto; the comparison mixes
// ImageMagick's RGBA reference over this same colour.
constexpr unsigned kBackRed = 31;
constexpr unsigned kBackGreen = 127;
constexpr unsigned kBackBlue = 255;

// Runs a command through the shell with its output discarded. It reports success only when the
// shell returned a status and the command exited normally with code 0; a run killed by the timeout
// prefix exits nonzero and counts as a failure.
bool RunMagick(const std::string& command) {
    const int status = std::system((kBound + command + " >/dev/null 2>&1").c_str());
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Collects a command's whole standard output through a pipe, 64 KiB at a time. The bytes are
// returned only if the command then exits with code 0, so a failed or timed-out run yields nullopt
// rather than short data.
std::optional<std::vector<uint8_t>> Output(const std::string& command) {
    FILE* pipe = popen((kBound + command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) {
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    const int status = pclose(pipe);
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return bytes;
}

// Whole file as bytes; a file that cannot be opened gives an empty vector, which the decoders then
// see as empty input.
std::vector<uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Rgb {
    unsigned r, g, b;
};

// Pixel (x, y) counted from the top, through the palette where there is one.
Rgb PixelOf(const DibData& dib, int x, int y) {
    // Rows are stored bottom-up, so picture row y sits at stored row height-1-y; with height 46, y
    // 0 reads stored row 45.
    const uint8_t* row = dib.bits.data() + (dib.height - 1 - y) * dib.RowBytes();
    // 24- and 32-bit pixels hold blue, green, red in that order; the fourth byte of a 32-bit pixel
    // is passed over by the bitCount/8 stride.
    if (dib.bitCount >= 24) {
        const uint8_t* p = row + x * (dib.bitCount / 8);
        return {p[2], p[1], p[0]};
    }
    unsigned index = 0;
    if (dib.bitCount == 8) {
        index = row[x];
    } else if (dib.bitCount == 4) {
        // Two pixels per byte with even x in the high nibble: x 5 reads the low nibble of byte 2.
        index = (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0f;
    } else {
        // Every other depth is read as one bit per pixel with the leftmost pixel in the high bit:
        // x 10 reads bit 5 of byte 1.
        index = (row[x / 8] >> (7 - x % 8)) & 1;
    }
    // Palette entries hold red in bits 16-23, green in 8-15 and blue in 0-7; an index beyond the
    // palette reads as 0xff000000, which comes out black once the top byte is dropped.
    const uint32_t c = index < dib.palette.size() ? dib.palette[index] : 0xff000000u;
    return {(c >> 16) & 0xff, (c >> 8) & 0xff, c & 0xff};
}

// Fixture sharing one temporary folder across every test of the suite. ImageMagick writes each
// test picture there, and the folder goes with everything in it when the suite ends.
class LibFormatDecoders : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // mkdtemp replaces the trailing XXXXXX in place, which is why the pattern must be a
        // writable string; on failure dir_ stays null.
        std::string pattern = (fs::temp_directory_path() / "zrv-libformats-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            dir_ = new fs::path(pattern);
        }
    }
    static void TearDownTestSuite() {
        if (dir_ != nullptr) {
            std::error_code ec;
            // Removal errors are caught in ec and ignored, so teardown never throws.
            fs::remove_all(*dir_, ec);
            delete dir_;
            dir_ = nullptr;
        }
    }
    // Each test stops here when the folder could not be made, since Make dereferences dir_.
    void SetUp() override { ASSERT_NE(dir_, nullptr) << "no temporary folder"; }

    // Writes a picture with ImageMagick; the name's prefix (PNG8: ...) picks
    // the writer's variant, the extension the format.
    static fs::path Make(const std::string& source, const std::string& options,
                         const std::string& name) {
        // For "PNG8:pal.png" the colon is at 4, giving the file "pal.png" and the prefix "PNG8:".
        // Without a colon, find returns npos and npos+1 wraps to 0, so the whole name is the file
        // and the prefix is empty.
        const std::string file = name.substr(name.find(':') + 1);
        const std::string prefix = name.find(':') == std::string::npos
                                       ? std::string()
                                       : name.substr(0, name.find(':') + 1);
        const fs::path path = *dir_ / file;
        // The destination, prefix included, is single-quoted so the shell passes it as one
        // argument; an empty returned path tells the caller that ImageMagick failed.
        if (!RunMagick(kMagick + " " + source + " " + options + " '" + prefix + path.string() +
                       "'")) {
            return {};
        }
        return path;
    }

    // Owned by the suite: created in SetUpTestSuite and deleted in TearDownTestSuite.
    static fs::path* dir_;
};

fs::path* LibFormatDecoders::dir_ = nullptr;

// One decoder run. source points at one of the three ImageMagick sources, and its address tells
// alpha sources apart; options and name go to Make.
struct PictureCase {
    const char* label;
    DecodeFunction decode;
    const std::string* source;
    const char* options;
    const char* name;
    int bits;       // depth our bitmap should have
    int tolerance;  // largest allowed difference per channel
};

// The bits column is what the decoder should produce, not the file's depth: a 2-bit PNG is
// expected as 8 bits and a 16-bit grey TIFF as 24. Non-zero tolerances sit on the lossy, 16-bit,
// alpha and colour-map cases.
const PictureCase kPictures[] = {
    {"jpeg colour", DecodeJpeg, &kRose, "-quality 100", "c.jpg", 24, 2},
    {"jpeg progressive", DecodeJpeg, &kRose, "-quality 100 -interlace JPEG", "p.jpg", 24, 2},
    {"jpeg grey", DecodeJpeg, &kRose, "-colorspace gray -type grayscale -quality 100", "g.jpg", 8,
     2},
    {"jpeg cmyk", DecodeJpeg, &kRose, "-colorspace cmyk -quality 100", "k.jpg", 24, 3},
    {"png palette", DecodePng, &kRose, "-colors 50", "PNG8:pal.png", 8, 0},
    {"png palette 1 bit", DecodePng, &kRose, "-colors 2 -define png:bit-depth=1", "PNG8:pal1.png",
     1, 0},
    {"png palette 2 bit", DecodePng, &kRose, "-colors 4 -define png:bit-depth=2", "PNG8:pal2.png",
     8, 0},
    {"png palette 4 bit", DecodePng, &kRose, "-colors 16 -define png:bit-depth=4", "PNG8:pal4.png",
     4, 0},
    {"png palette with tRNS", DecodePng, &kRoseCutout, "", "PNG8:paltrns.png", 8, 1},
    {"png palette interlaced", DecodePng, &kRose, "-colors 50 -interlace PNG", "PNG8:palil.png", 8,
     0},
    {"png grey 2 bit", DecodePng, &kRose,
     "-colorspace gray -depth 2 -define png:color-type=0 -define png:bit-depth=2", "g2.png", 8, 0},
    {"png grey 8", DecodePng, &kRose, "-colorspace gray -define png:color-type=0", "g8.png", 8, 0},
    {"png grey 16", DecodePng, &kRose, "-colorspace gray -depth 16 -define png:color-type=0",
     "g16.png", 8, 1},
    {"png grey with tRNS", DecodePng, &kRoseCutout, "-colorspace gray -define png:color-type=0",
     "gtrns.png", 24, 1},
    {"png grey alpha", DecodePng, &kRoseAlpha, "-colorspace gray -define png:color-type=4",
     "ga.png", 24, 1},
    {"png grey alpha 16", DecodePng, &kRoseAlpha,
     "-colorspace gray -depth 16 -define png:color-type=4", "ga16.png", 24, 2},
    {"png rgb 8", DecodePng, &kRose, "", "PNG24:rgb8.png", 24, 0},
    {"png rgb 16", DecodePng, &kRose, "-depth 16", "PNG48:rgb16.png", 24, 0},
    {"png rgb with tRNS", DecodePng, &kRoseCutout, "", "PNG24:rgbtrns.png", 24, 1},
    {"png rgba 8", DecodePng, &kRoseAlpha, "", "PNG32:rgba8.png", 24, 1},
    {"png rgba 16", DecodePng, &kRoseAlpha, "-depth 16", "PNG64:rgba16.png", 24, 2},
    {"png rgb interlaced", DecodePng, &kRose, "-interlace PNG", "PNG24:il.png", 24, 0},
    {"png rgba interlaced", DecodePng, &kRoseAlpha, "-interlace PNG", "PNG32:ilrgba.png", 24, 1},
    {"tiff rgb", DecodeTiff, &kRose, "-compress none", "none.tif", 24, 0},
    {"tiff lzw", DecodeTiff, &kRose, "-compress lzw", "lzw.tif", 24, 0},
    {"tiff deflate", DecodeTiff, &kRose, "-compress zip", "zip.tif", 24, 0},
    {"tiff packbits", DecodeTiff, &kRose, "-compress rle", "pb.tif", 24, 0},
    {"tiff jpeg", DecodeTiff, &kRose, "-compress jpeg -quality 100", "jpeg.tif", 24, 2},
    {"tiff tiled", DecodeTiff, &kRose, "-define tiff:tile-geometry=16x16", "tile.tif", 24, 0},
    {"tiff tiled lzw", DecodeTiff, &kRose, "-compress lzw -define tiff:tile-geometry=16x16",
     "tilelzw.tif", 24, 0},
    {"tiff rgb 16", DecodeTiff, &kRose, "-depth 16", "rgb16.tif", 24, 1},
    {"tiff rgba", DecodeTiff, &kRoseAlpha, "-compress lzw", "rgba.tif", 24, 2},
    {"tiff grey 8", DecodeTiff, &kRose, "-colorspace gray -type grayscale -depth 8", "g8.tif", 8,
     0},
    {"tiff grey 4", DecodeTiff, &kRose, "-colorspace gray -type grayscale -depth 4", "g4.tif", 4,
     0},
    {"tiff grey 16", DecodeTiff, &kRose, "-colorspace gray -depth 16", "g16.tif", 24, 1},
    {"tiff bilevel", DecodeTiff, &kRose, "-monochrome -depth 1", "bw.tif", 1, 0},
    {"tiff group 4", DecodeTiff, &kRose, "-monochrome -compress group4", "g4fax.tif", 1, 0},
    {"tiff group 3", DecodeTiff, &kRose, "-monochrome -compress fax", "g3fax.tif", 1, 0},
    // ImageMagick rounds 16-bit colour map values down at times.
    {"tiff palette", DecodeTiff, &kRose, "-colors 50 -type palette", "pal.tif", 8, 1},
    {"tiff palette 1 bit", DecodeTiff, &kRose, "-colors 2 -type palette -depth 1", "pal1.tif", 1,
     1},
    {"tiff palette 4 bit", DecodeTiff, &kRose, "-colors 16 -type palette -depth 4", "pal4.tif", 4,
     1},
    {"tiff cmyk", DecodeTiff, &kRose, "-colorspace cmyk", "cmyk.tif", 24, 2},
    {"tiff cmyk lzw", DecodeTiff, &kRose, "-colorspace cmyk -compress lzw", "cmyklzw.tif", 24, 2},
};

TEST_F(LibFormatDecoders, PixelsMatchImageMagick) {
    // SCOPED_TRACE labels every failure with the case it came from. An ASSERT inside this loop
    // ends the whole test at the first case that fails it.
    for (const PictureCase& c : kPictures) {
        SCOPED_TRACE(c.label);
        const fs::path file = Make(*c.source, c.options, c.name);
        ASSERT_FALSE(file.empty()) << "ImageMagick could not write " << c.name;
        // Sources other than kRose carry alpha, so the reference is read as RGBA and blended
        // below.
        const bool alpha = c.source != &kRose;
        // -depth 8 makes ImageMagick emit one byte per channel even for 16-bit files, top row
        // first, with no header.
        const auto reference =
            Output(kMagick + " '" + file.string() + "' -depth 8 " + (alpha ? "rgba:-" : "rgb:-"));
        ASSERT_TRUE(reference.has_value());
        const size_t channels = alpha ? 4 : 3;
        // 70 by 46 pixels at 3 or 4 channels: 9660 or 12880 bytes.
        ASSERT_EQ(reference->size(), size_t{70} * 46 * channels);

        const std::vector<uint8_t> bytes = ReadAll(file);
        DibData dib;
        std::string error;
        ASSERT_TRUE(c.decode(bytes.data(), bytes.size(), dib, error)) << error;
        ASSERT_EQ(dib.width, 70);
        ASSERT_EQ(dib.height, 46);
        // EXPECT rather than ASSERT: a wrong depth is reported, but PixelOf can still read the
        // pixels for comparison.
        EXPECT_EQ(dib.bitCount, c.bits);
        // The bits must be exactly height rows of RowBytes each, because PixelOf indexes them with
        // that stride.
        ASSERT_EQ(dib.bits.size(), dib.RowBytes() * 46);

        // Only the largest channel difference and its place are kept, so a failure names one worst
        // pixel rather than thousands.
        int worst = 0;
        std::string where;
        for (int y = 0; y < 46; ++y) {
            for (int x = 0; x < 70; ++x) {
                const uint8_t* m = reference->data() + (size_t{70} * y + x) * channels;
                unsigned want[3] = {m[0], m[1], m[2]};
                if (alpha) {
                    const unsigned back[3] = {kBackRed, kBackGreen, kBackBlue};
                    for (int i = 0; i < 3; ++i) {
                        // Straight alpha blend over the background with round-to-nearest: a red of
                        // 200 at alpha 128 gives (200*128 + 31*127 + 127)/255 = 116.
                        want[i] = (want[i] * m[3] + back[i] * (255 - m[3]) + 127) / 255;
                    }
                }
                const Rgb got = PixelOf(dib, x, y);
                const unsigned have[3] = {got.r, got.g, got.b};
                for (int i = 0; i < 3; ++i) {
                    const int diff =
                        std::abs(static_cast<int>(have[i]) - static_cast<int>(want[i]));
                    if (diff > worst) {
                        worst = diff;
                        where = "at " + std::to_string(x) + "," + std::to_string(y) + " channel " +
                                std::to_string(i) + ": ours " + std::to_string(have[i]) +
                                ", ImageMagick " + std::to_string(want[i]);
                    }
                }
            }
        }
        EXPECT_LE(worst, c.tolerance) << where;
    }
}

// A picture with colours in both halves must not come out upside down or
// with red and blue swapped; the comparison above would catch it too, but
// this says what went wrong.
TEST_F(LibFormatDecoders, RowsAreBottomUpAndChannelsBgr) {
    const struct {
        DecodeFunction decode;
        const char* name;
    } cases[] = {{DecodeJpeg, "split.jpg"}, {DecodePng, "split.png"}, {DecodeTiff, "split.tif"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stacks a 16x16 red square above a blue one, giving 16x32; x 8 at y 4 lies in the red
        // half and at y 28 in the blue.
        const fs::path file =
            Make("-size 16x16 xc:red -size 16x16 xc:blue -append", "-quality 100", c.name);
        ASSERT_FALSE(file.empty());
        const std::vector<uint8_t> bytes = ReadAll(file);
        DibData dib;
        std::string error;
        ASSERT_TRUE(c.decode(bytes.data(), bytes.size(), dib, error)) << error;
        ASSERT_EQ(dib.height, 32);
        const Rgb top = PixelOf(dib, 8, 4);
        const Rgb bottom = PixelOf(dib, 8, 28);
        // Bounds rather than exact values leave room for JPEG's loss while still telling red from
        // blue.
        EXPECT_GT(top.r, 240u);
        EXPECT_LT(top.b, 15u);
        EXPECT_LT(bottom.r, 15u);
        EXPECT_GT(bottom.b, 240u);
    }
}

struct FailureCase {
    const char* label;
    DecodeFunction decode;
    const char* name;
    const char* truncatedText;  // nullptr: the library's own text
};

// Only the TIFF decoder is held to one exact text, used alike for the truncated, garbage and empty
// inputs.
const FailureCase kFailures[] = {
    {"jpeg", DecodeJpeg, "small.jpg", nullptr},
    {"png", DecodePng, "small.png", nullptr},
    {"tiff", DecodeTiff, "small.tif", "Error encountered while opening TIFF file"},
};

// A failed decode says why and leaves the caller's picture as it was.
void ExpectFailureKeepsPicture(DecodeFunction decode, const std::vector<uint8_t>& bytes,
                               const char* text) {
    // The caller's picture starts as a 3x2 8-bit bitmap whose palette is filled with one marker
    // colour, so any write by a failing decoder shows in the comparison with the copy.
    DibData dib;
    ASSERT_TRUE(dib.Allocate(3, 2, 8));
    dib.palette.assign(256, 0x123456);
    const DibData before = dib;
    std::string error;
    EXPECT_FALSE(decode(bytes.data(), bytes.size(), dib, error));
    // With no fixed text, any non-empty message passes.
    if (text != nullptr) {
        EXPECT_EQ(error, text);
    } else {
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(dib.width, before.width);
    EXPECT_EQ(dib.bitCount, before.bitCount);
    EXPECT_EQ(dib.palette, before.palette);
    EXPECT_EQ(dib.bits, before.bits);
}

TEST_F(LibFormatDecoders, TruncatedAndGarbageFilesFailWithText) {
    // 4096 pseudo-random bytes from a fixed seed, identical on every run; each byte is the top
    // byte of the generator's 32-bit state.
    std::vector<uint8_t> garbage(4096);
    uint32_t seed = 12345;
    for (uint8_t& b : garbage) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<uint8_t>(seed >> 24);
    }
    for (const FailureCase& c : kFailures) {
        SCOPED_TRACE(c.label);
        const fs::path file = Make(kRose, "-quality 90", c.name);
        ASSERT_FALSE(file.empty());
        std::vector<uint8_t> bytes = ReadAll(file);
        // Half of a good file: the start is intact but the data ends early.
        bytes.resize(bytes.size() / 2);
        ExpectFailureKeepsPicture(c.decode, bytes, c.truncatedText);
        ExpectFailureKeepsPicture(c.decode, garbage, c.truncatedText);
        // Empty input: size 0 and a data pointer that may be null.
        ExpectFailureKeepsPicture(c.decode, {}, c.truncatedText);
    }
}

// Damaged compressed data behind an intact directory: the library's reader
// fails, and so does the load.
TEST_F(LibFormatDecoders, DamagedTiffDataIsCorrupted) {
    const struct {
        const char* options;
        const char* name;
    } cases[] = {{"-compress lzw", "bad-lzw.tif"},
                 {"-colors 50 -type palette -compress lzw", "bad-pal.tif"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = Make(kRose, c.options, c.name);
        ASSERT_FALSE(file.empty());
        std::vector<uint8_t> bytes = ReadAll(file);
        // The pixel data follow the 8-byte header; the directory is at the end.
        ASSERT_GT(bytes.size(), 600u);
        // Bytes 8 to 519 become 0xff, just past the 8-byte header; the size check above keeps them
        // inside the file with room left for the directory.
        for (size_t i = 8; i < 520; ++i) {
            bytes[i] = 0xff;
        }
        ExpectFailureKeepsPicture(DecodeTiff, bytes, "Corrupted TIFF file!");
    }
}

// Every cut of a small good file either fails with a text or decodes to a
// picture of the right size; none may crash (the sanitizer builds watch the
// reads).
TEST_F(LibFormatDecoders, EveryPrefixFailsCleanlyOrDecodes) {
    const struct {
        DecodeFunction decode;
        const char* options;
        const char* name;
    } cases[] = {{DecodeJpeg, "-resize 12x8! -quality 80", "tiny.jpg"},
                 {DecodeJpeg, "-resize 12x8! -interlace JPEG", "tinyp.jpg"},
                 {DecodePng, "-resize 12x8! -interlace PNG", "tiny.png"},
                 {DecodeTiff, "-resize 12x8! -compress lzw", "tiny.tif"},
                 {DecodeTiff, "-resize 12x8! -monochrome -compress group4", "tinyfax.tif"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = Make(kRose, c.options, c.name);
        ASSERT_FALSE(file.empty());
        const std::vector<uint8_t> bytes = ReadAll(file);
        size_t decoded = 0;
        // n runs from 0 to the full size inclusive, so the last pass is the whole file, which must
        // decode.
        for (size_t n = 0; n <= bytes.size(); ++n) {
            // Each prefix is copied into its own vector of exactly n bytes, so a read past n
            // leaves the allocation.
            const std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + n);
            DibData dib;
            std::string error;
            if (c.decode(prefix.data(), prefix.size(), dib, error)) {
                EXPECT_EQ(dib.width, 12) << n;
                EXPECT_EQ(dib.height, 8) << n;
                EXPECT_EQ(dib.bits.size(), dib.RowBytes() * 8) << n;
                ++decoded;
            } else {
                EXPECT_FALSE(error.empty()) << n;
            }
        }
        EXPECT_GE(decoded, 1u) << "the whole file must decode";
    }
}

}  // namespace
