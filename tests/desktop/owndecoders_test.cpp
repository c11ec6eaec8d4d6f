// The project's own BMP, GIF and ICO decoders on fixture files written byte by
// byte by tests/data/desktop/make_fixtures.py, each with its expected pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "desktop/bmpdecoder.h"
#include "desktop/dibimage.h"
#include "desktop/gifdecoder.h"
#include "desktop/icodecoder.h"

namespace {

// ZRV_TEST_DATA is the data root given at build time. A missing fixture gives an empty vector,
// which the first test rejects.
std::vector<uint8_t> ReadFixture(const std::string& name) {
    std::ifstream in(std::string(ZRV_TEST_DATA) + "/desktop/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Fixture {
    const char* file;
    const char* expected;  // red, green, blue bytes, top row first
    // The decoder called directly on the bytes. format is what the same bytes are loaded as
    // through CDibImage.
    DecodeFunction decode;
    DibData::Format format;
    // bitCount is the decoded depth, not always the file's: bmp16.bmp and ico_png.ico are both
    // expected as 24.
    int width, height, bitCount;
};

const Fixture kFixtures[] = {
    {"bmp1.bmp", "bmp1.rgb", DecodeBmp, DibData::Bmp, 5, 3, 1},
    {"bmp4.bmp", "bmp4.rgb", DecodeBmp, DibData::Bmp, 5, 3, 4},
    {"bmp8.bmp", "bmp8.rgb", DecodeBmp, DibData::Bmp, 5, 3, 8},
    {"bmp16.bmp", "bmp16.rgb", DecodeBmp, DibData::Bmp, 5, 3, 24},
    {"bmp24.bmp", "bmp24.rgb", DecodeBmp, DibData::Bmp, 5, 3, 24},
    {"bmp32.bmp", "bmp32.rgb", DecodeBmp, DibData::Bmp, 5, 3, 32},
    {"bmp32_bitfields.bmp", "bmp32_bitfields.rgb", DecodeBmp, DibData::Bmp, 5, 3, 32},
    {"bmp24_topdown.bmp", "bmp24_topdown.rgb", DecodeBmp, DibData::Bmp, 5, 3, 24},
    {"bmp4_core.bmp", "bmp4_core.rgb", DecodeBmp, DibData::Bmp, 5, 3, 4},
    {"headerless.dib", "headerless.rgb", DecodeBmp, DibData::Bmp, 5, 3, 8},
    {"gif_basic.gif", "gif_basic.rgb", DecodeGif, DibData::Gif, 5, 3, 8},
    {"gif_transparent.gif", "gif_transparent.rgb", DecodeGif, DibData::Gif, 5, 3, 8},
    {"gif_interlaced.gif", "gif_interlaced.rgb", DecodeGif, DibData::Gif, 3, 10, 8},
    {"gif_local.gif", "gif_local.rgb", DecodeGif, DibData::Gif, 5, 3, 8},
    {"gif_animated.gif", "gif_animated.rgb", DecodeGif, DibData::Gif, 5, 3, 8},
    {"gif_large.gif", "gif_large.rgb", DecodeGif, DibData::Gif, 128, 64, 8},
    {"ico1.ico", "ico1.rgb", DecodeIco, DibData::Ico, 5, 3, 1},
    {"ico4.ico", "ico4.rgb", DecodeIco, DibData::Ico, 5, 3, 4},
    {"ico8.ico", "ico8.rgb", DecodeIco, DibData::Ico, 5, 3, 8},
    // Colour count 0 in the directory: the depth comes from the image header.
    {"ico24.ico", "ico24.rgb", DecodeIco, DibData::Ico, 5, 3, 24},
    {"ico32.ico", "ico32.rgb", DecodeIco, DibData::Ico, 5, 3, 32},
    {"ico_png.ico", "ico_png.rgb", DecodeIco, DibData::Ico, 5, 3, 24},
    {"ico_two.ico", "ico_two.rgb", DecodeIco, DibData::Ico, 5, 3, 4},
};

std::vector<uint8_t> Pixels(const QImage& image) {
    std::vector<uint8_t> rgb;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            rgb.insert(rgb.end(), {static_cast<uint8_t>(qRed(p)), static_cast<uint8_t>(qGreen(p)),
                                   static_cast<uint8_t>(qBlue(p))});
        }
    }
    return rgb;
}

// Compares only the decoded fields, so two results from the same bytes can be checked for
// equality.
bool SameData(const DibData& a, const DibData& b) {
    return a.width == b.width && a.height == b.height && a.bitCount == b.bitCount &&
           a.palette == b.palette && a.bits == b.bits && a.transparentIndex == b.transparentIndex;
}

TEST(OwnDecoders, DecodeFixturesToTheirPixels) {
    for (const Fixture& f : kFixtures) {
        SCOPED_TRACE(f.file);
        const std::vector<uint8_t> bytes = ReadFixture(f.file);
        ASSERT_FALSE(bytes.empty());
        DibData data;
        std::string error;
        // A failing decoder returns false and leaves its reason in error, which is printed.
        ASSERT_TRUE(f.decode(bytes.data(), bytes.size(), data, error)) << error;
        EXPECT_EQ(data.width, f.width);
        EXPECT_EQ(data.height, f.height);
        EXPECT_EQ(data.bitCount, f.bitCount);
        // bits holds exactly height rows of RowBytes() each, with nothing extra at the end.
        EXPECT_EQ(data.bits.size(), data.RowBytes() * static_cast<size_t>(data.height));

        CDibImage image;
        // Loading through CDibImage with the explicit format must give the same pixels as the
        // fixture, so both paths are checked against one expectation.
        ASSERT_TRUE(image.LoadFromMemory(bytes.data(), bytes.size(), f.format));
        EXPECT_EQ(Pixels(image.ToQImage()), ReadFixture(f.expected));
    }
}

// Every prefix of a good file either fails with a text, leaving the output
// alone, or (a file cut after its first image) gives the whole file's picture.
TEST(OwnDecoders, EveryPrefixFailsCleanly) {
    for (const Fixture& f : kFixtures) {
        SCOPED_TRACE(f.file);
        const std::vector<uint8_t> bytes = ReadFixture(f.file);
        DibData whole;
        std::string error;
        ASSERT_TRUE(f.decode(bytes.data(), bytes.size(), whole, error));
        // n runs from 0 to size - 1, so every strict prefix is tried, including the empty one.
        for (size_t n = 0; n < bytes.size(); ++n) {
            // A private copy, so that reading past the prefix is caught by the
            // sanitizers.
            std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(n));
            DibData out;
            // The sentinel width 77 shows whether a failing decode wrote into out.
            out.width = 77;
            // Cleared each time so that text left from an earlier prefix cannot satisfy the check
            // below.
            error.clear();
            if (f.decode(prefix.data(), prefix.size(), out, error)) {
                // Success on a prefix is allowed only if it gives exactly the whole file's result,
                // for example a multi-image file cut after its first image.
                EXPECT_TRUE(SameData(out, whole)) << n;
            } else {
                EXPECT_FALSE(error.empty()) << n;
                EXPECT_EQ(out.width, 77) << n;
            }
        }
    }
}

TEST(BmpDecoder, RefusesWhatItCannotRead) {
    std::vector<uint8_t> rle4 = ReadFixture("bmp4.bmp");
    // Offset 14 skips the 14-byte file header. In the info header that follows, +4 is the width,
    // +8 the height, +14 the bit count and +16 the compression.
    rle4[14 + 16] = 2;  // compression: 4-bit run-length
    std::vector<uint8_t> hugeClaim = ReadFixture("bmp24.bmp");
    // Only the two low bytes of width and height are overwritten. The rows stay those of the 5 x 3
    // fixture, and a truncation error is expected rather than an attempt to hold the claimed rows.
    hugeClaim[14 + 4] = 0x00;  // width 60000 x 60000 over 45 bytes of rows
    hugeClaim[14 + 5] = 0xEA;
    hugeClaim[14 + 8] = 0x00;
    hugeClaim[14 + 9] = 0xEA;
    std::vector<uint8_t> oddHeader = ReadFixture("bmp24.bmp");
    // 41 is no info-header size the decoder accepts, so the file is refused as not a BMP.
    oddHeader[14] = 41;
    std::vector<uint8_t> depth2 = ReadFixture("bmp4.bmp");
    depth2[14 + 14] = 2;
    std::vector<uint8_t> zeroWidth = ReadFixture("bmp24.bmp");
    // The fixture's width is 5, with its high bytes zero, so clearing the low byte makes the width
    // 0.
    zeroWidth[14 + 4] = 0;
    std::vector<uint8_t> shortRows = ReadFixture("bmp24.bmp");
    // Dropping the final byte leaves the last pixel row one byte short.
    shortRows.pop_back();
    const std::string text = "just some text, not a picture";
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* error;
    } cases[] = {
        {"8-bit RLE", ReadFixture("rle8.bmp"), "RLE decompression not implemented"},
        {"4-bit RLE", rle4, "RLE decompression not implemented"},
        {"huge size claimed", hugeClaim, "Truncated BMP file"},
        {"unknown header size", oddHeader, "Not a BMP file"},
        {"2 bits per pixel", depth2, "Unsupported BMP colour depth"},
        {"zero width", zeroWidth, "Corrupted BMP file"},
        {"last byte missing", shortRows, "Truncated BMP file"},
        {"text", std::vector<uint8_t>(text.begin(), text.end()), "Not a BMP file"},
        {"empty", {}, "Not a BMP file"},
    };
    for (const Case& c : cases) {
        DibData out;
        std::string error;
        EXPECT_FALSE(DecodeBmp(c.bytes.data(), c.bytes.size(), out, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        // A height still 0 shows that a refused file leaves out unfilled.
        EXPECT_EQ(out.height, 0) << c.name;
    }
}

TEST(GifDecoder, TransparentEntryBlackAndUnusedEntriesWhite) {
    const std::vector<uint8_t> bytes = ReadFixture("gif_transparent.gif");
    DibData data;
    std::string error;
    ASSERT_TRUE(DecodeGif(bytes.data(), bytes.size(), data, error)) << error;
    EXPECT_EQ(data.transparentIndex, 1);
    // The palette is always widened to 256 entries, whatever the size of the file's table.
    ASSERT_EQ(data.palette.size(), 256u);
    // The file's table holds 4 colours; entry 0 is (0, 255, 0).
    EXPECT_EQ(data.palette[0], 0x00FF00u);
    EXPECT_EQ(data.palette[1], 0x000000u);
    // Entries 2 and 3 come from the file and are not checked; only the entries past the table must
    // be white.
    for (size_t i = 4; i < 256; ++i) {
        EXPECT_EQ(data.palette[i], 0xFFFFFFu) << i;
    }

    // Without a transparent colour the entries past the table stay black.
    const std::vector<uint8_t> plain = ReadFixture("gif_basic.gif");
    // data is reused, so these checks also show that a second decode replaces the palette and
    // transparentIndex.
    ASSERT_TRUE(DecodeGif(plain.data(), plain.size(), data, error)) << error;
    EXPECT_EQ(data.transparentIndex, -1);
    EXPECT_NE(data.palette[1], 0x000000u);
    // Entry 4 lies past the 4-colour table, so with no transparent colour it stays black.
    EXPECT_EQ(data.palette[4], 0x000000u);
}

// A 2 x 1 GIF with a 4-colour table and the given LZW bytes (minimum code size 2).
std::vector<uint8_t> TinyGif(int width, int height, std::vector<uint8_t> lzw, uint8_t minCode = 2) {
    // The logical screen is fixed at 2 x 1, and flags 0x81 mean a global table of 2^(1+1) = 4
    // entries. The 12 bytes after it are those 4 entries of 3 bytes each.
    std::vector<uint8_t> g = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x81, 0, 0};
    g.insert(g.end(), 12, 0x80);  // colour table
    // The image descriptor takes the given width and height, little-endian, at position 0, 0 with
    // no local table. The LZW data is a single sub-block whose length is cast to one byte, so it
    // must stay within 255 bytes.
    g.insert(g.end(),
             {0x2C, 0, 0, 0, 0, static_cast<uint8_t>(width & 0xFF),
              static_cast<uint8_t>(width >> 8), static_cast<uint8_t>(height & 0xFF),
              static_cast<uint8_t>(height >> 8), 0, minCode, static_cast<uint8_t>(lzw.size())});
    g.insert(g.end(), lzw.begin(), lzw.end());
    // A zero-length sub-block ends the image data, and 0x3B ends the file.
    g.insert(g.end(), {0, 0x3B});
    return g;
}

TEST(GifDecoder, RefusesDamagedFiles) {
    // Codes of 3 bits, least significant first: clear (4), 1, 1, end (5).
    const std::vector<uint8_t> good = {0x4C, 0x0A};
    DibData out;
    std::string error;
    // 0x4C is 01001100: read from the low end, it gives 100 (4), then 001 (1). Its top two bits,
    // with the low bit of 0x0A, give the second 1, and the next bits of 0x0A give 101 (5).
    const std::vector<uint8_t> ok = TinyGif(2, 1, good);
    ASSERT_TRUE(DecodeGif(ok.data(), ok.size(), out, error)) << error;
    // Both pixels take index 1 from the two decoded codes.
    EXPECT_EQ(out.bits[0], 1);
    EXPECT_EQ(out.bits[1], 1);

    const std::string png = "\x89PNG\r\n\x1a\n";
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* error;
    } cases[] = {
        {"not a GIF", std::vector<uint8_t>(png.begin(), png.end()), "Not a GIF file"},
        // clear, then 7: a code not yet in the table.
        {"code past the table", TinyGif(2, 1, {0x3C}), "Corrupted GIF file"},
        // clear, 1, end: one pixel short.
        {"data end early", TinyGif(2, 1, {0x4C, 0x01}), "Corrupted GIF file"},
        {"code size 12", TinyGif(2, 1, good, 12), "Corrupted GIF file"},
        {"zero width", TinyGif(0, 1, good), "Corrupted GIF file"},
        {"far too large", TinyGif(65535, 65535, good), "Corrupted GIF file"},
        {"large for its data", TinyGif(16000, 16000, good), "Corrupted GIF file"},
        {"no image",
         {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B},
         "No image in GIF file"},
        {"unknown block",
         {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x77},
         "Corrupted GIF file"},
    };
    for (const Case& c : cases) {
        // error is shared across cases; since the exact text is compared, each failing decode must
        // overwrite it.
        DibData untouched;
        EXPECT_FALSE(DecodeGif(c.bytes.data(), c.bytes.size(), untouched, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(untouched.height, 0) << c.name;
    }
}

TEST(IcoDecoder, RefusesWhatIsNoIconOrHasNoImage) {
    std::vector<uint8_t> cursor = ReadFixture("ico4.ico");
    // Bytes 2 to 3 hold the type, and 2 marks a cursor rather than an icon. Bytes 4 to 5 hold the
    // image count, so clearing byte 4 leaves none.
    cursor[2] = 2;
    std::vector<uint8_t> reserved = ReadFixture("ico4.ico");
    reserved[0] = 1;
    std::vector<uint8_t> none = ReadFixture("ico4.ico");
    none[4] = 0;
    std::vector<uint8_t> outside = ReadFixture("ico4.ico");
    // The directory starts at 6, and the offset field is at entry + 12, so byte 6 + 15 is the top
    // byte of the offset.
    outside[6 + 15] = 0x40;  // image offset far past the end
    std::vector<uint8_t> depth16 = ReadFixture("ico24.ico");
    // Offset 22 is just past the 6-byte header and one 16-byte directory entry; +14 there is the
    // image header's bit count.
    depth16[22 + 14] = 16;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* error;
    } cases[] = {
        {"cursor", cursor, "Not an icon file"},
        {"reserved set", reserved, "Not an icon file"},
        {"BMP", ReadFixture("bmp4.bmp"), "Not an icon file"},
        {"no images", none, "Icon image not present in file"},
        {"image outside the file", outside, "Truncated icon file"},
        {"16 bits", depth16, "Unsupported icon colour depth"},
    };
    for (const Case& c : cases) {
        DibData out;
        std::string error;
        EXPECT_FALSE(DecodeIco(c.bytes.data(), c.bytes.size(), out, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

}  // namespace
