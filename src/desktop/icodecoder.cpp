/*
 * Decodes one image of an icon file held in memory into a DibData. It checks the six-byte header
 * (reserved zero, type 1, image count), reads the kFrame-th 16-byte directory entry for that
 * image's size and offset, and bounds-checks both against the buffer. An image that begins with
 * the PNG signature goes whole to DecodePng. Any other image is read as a 40-byte bitmap info
 * header, an optional palette and the colour rows, whose bytes are copied into the result
 * unchanged. `out` is assigned only on success.
 */
#include "desktop/icodecoder.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "desktop/pngdecoder.h"

namespace {

constexpr char kNotIcon[] = "Not an icon file";
constexpr char kTruncated[] = "Truncated icon file";
constexpr char kCorrupted[] = "Corrupted icon file";

// Which image of the file is read.
constexpr uint16_t kFrame = 0;

uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool Fail(std::string& error, const char* text) {
    error = text;
    return false;
}

}  // namespace

bool DecodeIco(const uint8_t* data, size_t size, DibData& out, std::string& error) {
    if (data == nullptr || size < 6 || U16(data) != 0 || U16(data + 2) != 1) {
        return Fail(error, kNotIcon);
    }
    const uint16_t count = U16(data + 4);
    // With kFrame at 0, only a file whose count is zero ends here.
    if (kFrame >= count) {
        return Fail(error, "Icon image not present in file");
    }
    // The whole directory must fit, not just the chosen entry: a count of 3 needs at least 6 + 48
    // bytes. size is at least 6 here, so the subtraction cannot wrap.
    if ((size - 6) / 16 < count) {
        return Fail(error, kTruncated);
    }
    const uint8_t* entry = data + 6 + 16 * static_cast<size_t>(kFrame);
    const uint32_t imageSize = U32(entry + 8);
    const uint32_t imageOffset = U32(entry + 12);
    // Subtracting only once imageOffset <= size is known keeps the test from wrapping, which
    // adding offset and size could do.
    if (imageOffset > size || size - imageOffset < imageSize) {
        return Fail(error, kTruncated);
    }
    const uint8_t* image = data + imageOffset;

    static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // imageSize >= 8 keeps the signature comparison inside the image.
    if (imageSize >= 8 && std::memcmp(image, kPngSignature, 8) == 0) {
        return DecodePng(image, imageSize, out, error);
    }

    // A bitmap image: a 40-byte info header whose height counts the colour
    // rows and the mask rows together, the palette, the colour rows, the mask.
    if (imageSize < 40 || U32(image) != 40) {
        return Fail(error, kCorrupted);
    }
    const int32_t width = static_cast<int32_t>(U32(image + 4));
    const int32_t doubleHeight = static_cast<int32_t>(U32(image + 8));
    const int bitCount = U16(image + 14);
    const uint32_t compression = U32(image + 16);
    const uint32_t colorsUsed = U32(image + 32);
    if (compression != 0) {
        return Fail(error, "Compressed icon images are not supported");
    }
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32) {
        return Fail(error, "Unsupported icon colour depth");
    }
    // For example, a 32-pixel-high icon stores 64. A stored height of 1 halves to 0, and a
    // negative one stays negative; both are refused below.
    const int32_t height = doubleHeight / 2;
    if (width <= 0 || height <= 0) {
        return Fail(error, kCorrupted);
    }
    size_t pos = 40;
    size_t entries = 0;
    if (bitCount <= 8) {
        // Zero colours used means the full table, e.g. 16 entries at 4 bits. Deeper images carry
        // no palette.
        entries = colorsUsed != 0 ? colorsUsed : (1u << bitCount);
        if (entries > (1u << bitCount)) {
            return Fail(error, kCorrupted);
        }
    }
    // Dividing instead of multiplying entries by 4 cannot overflow. imageSize >= 40 keeps the
    // subtraction from wrapping.
    if ((imageSize - pos) / 4 < entries) {
        return Fail(error, kTruncated);
    }
    std::vector<uint32_t> palette;
    for (size_t i = 0; i < entries; ++i) {
        // Each entry is four bytes; the mask keeps the low three and drops the fourth.
        palette.push_back(U32(image + pos + 4 * i) & 0xFFFFFF);
    }
    pos += 4 * entries;
    const size_t rowBytes = DibData::RowBytes(width, bitCount);
    // Checked before allocating, so a small file cannot claim a huge picture.
    if ((imageSize - pos) / rowBytes < static_cast<size_t>(height)) {
        return Fail(error, kTruncated);
    }
    DibData result;
    if (!result.Allocate(width, height, bitCount)) {
        return Fail(error, "Icon picture too large");
    }
    // Copies the colour rows only; the mask rows that follow them are never read.
    std::copy_n(image + pos, result.bits.size(), result.bits.begin());
    result.palette = std::move(palette);
    out = std::move(result);
    return true;
}
