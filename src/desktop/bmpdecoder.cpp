/*
 * Parses a BMP held in memory into a DibData. An optional 14-byte file header gives the pixel
 * offset, and the DIB header gives size, depth and compression. After these come optional
 * bit-field masks, a palette and the pixel rows. Each read is checked against `size` before it
 * happens, and `out` is assigned only once the whole picture has decoded. Rows are stored
 * bottom-up in the result whatever order the file uses. 16-bit and bit-field pixels are unpacked
 * to BGR or BGRA bytes; other depths are copied row by row.
 */
#include "desktop/bmpdecoder.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <utility>

namespace {

constexpr char kNotBmp[] = "Not a BMP file";
constexpr char kTruncated[] = "Truncated BMP file";
constexpr char kCorrupted[] = "Corrupted BMP file";
constexpr char kRle[] = "RLE decompression not implemented";

// Compression codes that are accepted: plain and bit fields. Any other code is refused with the
// RLE message.
constexpr uint32_t kRgb = 0;
constexpr uint32_t kBitFields = 3;

// Little-endian reads; the caller has already checked that the bytes lie within the buffer.
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// One colour of a bit-field pixel: where it sits and how wide it is.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int width = 0;
};

// Example: mask 0x03E0 gives shift 5 and width 5; a zero mask gives a channel that reads as 0.
Channel MakeChannel(uint32_t mask) {
    Channel c;
    c.mask = mask;
    if (mask != 0) {
        c.shift = std::countr_zero(mask);
        c.width = std::popcount(mask);
    }
    return c;
}

uint8_t Expand(uint32_t pixel, const Channel& c) {
    if (c.width == 0) {
        return 0;
    }
    const uint32_t v = (pixel & c.mask) >> c.shift;
    // Widths of 8 or more keep the top 8 bits: a 10-bit value of 1023 becomes 255.
    if (c.width >= 8) {
        return static_cast<uint8_t>(v >> (c.width - 8));
    }
    // Widen by scaling so that full intensity stays full (31 -> 255).
    const uint32_t max = (1u << c.width) - 1;
    // Rounded: at width 5, v = 16 gives (4080 + 15) / 31 = 132.
    return static_cast<uint8_t>((v * 255 + max / 2) / max);
}

bool Fail(std::string& error, const char* text) {
    error = text;
    return false;
}

}  // namespace

bool DecodeBmp(const uint8_t* data, size_t size, DibData& out, std::string& error) {
    // A null buffer is read as an empty one, so it fails as not a BMP and is never dereferenced.
    if (data == nullptr) {
        size = 0;
    }
    size_t pos = 0;
    bool hasFileHeader = false;
    uint32_t pixelOffset = 0;
    // The file header is optional: without "BM", the data is taken as a bare DIB starting at
    // offset 0.
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') {
        if (size < 14) {
            return Fail(error, kTruncated);
        }
        pixelOffset = U32(data + 10);
        hasFileHeader = true;
        pos = 14;
    }
    // pos is never past size here, so the subtraction cannot wrap.
    if (size - pos < 4) {
        return Fail(error, hasFileHeader ? kTruncated : kNotBmp);
    }
    const uint32_t headerSize = U32(data + pos);
    const bool core = headerSize == 12;
    // 40 is the info header; 52 and 56 add the colour masks, 64 is the OS/2
    // variant, 108 and 124 the later versions with colour space data.
    if (!core && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 64 &&
        headerSize != 108 && headerSize != 124) {
        return Fail(error, kNotBmp);
    }
    if (size - pos < headerSize) {
        return Fail(error, kTruncated);
    }
    const uint8_t* h = data + pos;
    int64_t width = 0;
    int64_t height = 0;
    int bitCount = 0;
    uint32_t compression = kRgb;
    uint32_t colorsUsed = 0;
    if (core) {
        // Core headers hold unsigned 16-bit sizes. Info headers hold signed 32-bit ones, where a
        // negative height marks a top-down picture.
        width = U16(h + 4);
        height = U16(h + 6);
        bitCount = U16(h + 10);
    } else {
        width = static_cast<int32_t>(U32(h + 4));
        height = static_cast<int32_t>(U32(h + 8));
        bitCount = U16(h + 14);
        compression = U32(h + 16);
        colorsUsed = U32(h + 32);
    }
    pos += headerSize;

    const bool depthKnown = bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 ||
                            bitCount == 24 || bitCount == 32;
    if (!depthKnown) {
        return Fail(error, "Unsupported BMP colour depth");
    }
    // Bit fields are accepted only for 16- and 32-bit pixels, and not with the 64-byte header.
    if (compression != kRgb &&
        !(compression == kBitFields && headerSize != 64 && (bitCount == 16 || bitCount == 32))) {
        return Fail(error, kRle);
    }
    // INT32_MIN is refused because its negation, 2^31, does not fit the int32 used for the row
    // count.
    if (width <= 0 || height == 0 || height == INT32_MIN) {
        return Fail(error, kCorrupted);
    }
    const bool topDown = height < 0;
    if (topDown) {
        height = -height;
    }

    // Bit-field pixels: the masks sit in the longer headers, or just after a
    // 40-byte one.
    Channel red, green, blue, alpha;
    if (compression == kBitFields) {
        const uint8_t* m = nullptr;
        // A 40-byte header is followed by three separate 4-byte masks. The longer headers hold
        // them at offset 40 inside the header.
        if (headerSize == 40) {
            if (size - pos < 12) {
                return Fail(error, kTruncated);
            }
            m = data + pos;
            pos += 12;
        } else {
            m = h + 40;
        }
        red = MakeChannel(U32(m));
        green = MakeChannel(U32(m + 4));
        blue = MakeChannel(U32(m + 8));
        // Only headers of 56 bytes or more carry an alpha mask.
        if (headerSize >= 56) {
            alpha = MakeChannel(U32(m + 12));
        }
    } else if (bitCount == 16) {
        red = MakeChannel(0x7C00);
        green = MakeChannel(0x03E0);
        blue = MakeChannel(0x001F);
    }

    // The colour table: the colours-used count, or every colour of the depth.
    uint64_t tableEntries = colorsUsed;
    // Example: 4 bits with colorsUsed 0 reads 16 entries.
    if (bitCount <= 8 && tableEntries == 0) {
        tableEntries = 1u << bitCount;
    }
    if (bitCount > 8 && hasFileHeader && pixelOffset != 0) {
        tableEntries = 0;  // an unused table: the pixel offset steps over it
    }
    // Caps the count so that the multiplication below stays small.
    if (tableEntries > 65536) {
        return Fail(error, kCorrupted);
    }
    const size_t entrySize = core ? 3 : 4;
    // Divides rather than multiplies, so a huge count cannot overflow the check.
    if ((size - pos) / entrySize < tableEntries) {
        return Fail(error, kTruncated);
    }
    std::vector<uint32_t> palette;
    if (bitCount <= 8) {
        // Only as many entries as the depth can index are kept; the rest are stepped over.
        const size_t kept = std::min<uint64_t>(tableEntries, 1u << bitCount);
        palette.reserve(kept);
        for (size_t i = 0; i < kept; ++i) {
            const uint8_t* e = data + pos + i * entrySize;
            palette.push_back((static_cast<uint32_t>(e[2]) << 16) |
                              (static_cast<uint32_t>(e[1]) << 8) | e[0]);
        }
    }
    pos += static_cast<size_t>(tableEntries) * entrySize;

    // An offset in the file header overrides the computed position; an offset of 0 keeps the
    // computed one.
    if (hasFileHeader && pixelOffset != 0) {
        pos = pixelOffset;
    }
    // An offset past the end of the data is refused here, before any pixel is read.
    if (pos > size) {
        return Fail(error, kTruncated);
    }
    const int32_t w = static_cast<int32_t>(width);
    const int32_t rows = static_cast<int32_t>(height);
    const size_t srcRow = DibData::RowBytes(w, bitCount);
    // Checked before allocating, so a small file cannot claim a huge picture.
    if (static_cast<uint64_t>(size - pos) / srcRow < static_cast<uint64_t>(rows)) {
        return Fail(error, kTruncated);
    }

    // 16-bit pixels always go through the masks and come out as 24-bit; 32-bit pixels do so only
    // with bit fields.
    const bool bitFields = bitCount == 16 || compression == kBitFields;
    const int outBits = bitCount == 16 ? 24 : bitCount;
    DibData result;
    if (!result.Allocate(w, rows, outBits)) {
        return Fail(error, "BMP picture too large");
    }
    result.palette = std::move(palette);
    const size_t dstRow = result.RowBytes();
    for (int32_t r = 0; r < rows; ++r) {
        const uint8_t* src = data + pos + static_cast<size_t>(r) * srcRow;
        // A top-down file's first row is written as the result's last row.
        const int32_t dibRow = topDown ? rows - 1 - r : r;
        uint8_t* dst = result.bits.data() + static_cast<size_t>(dibRow) * dstRow;
        if (!bitFields) {
            // Copies a whole destination row of bytes, padding included.
            std::copy(src, src + dstRow, dst);
            continue;
        }
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t pixel = bitCount == 16 ? U16(src + 2 * static_cast<size_t>(x))
                                                  : U32(src + 4 * static_cast<size_t>(x));
            uint8_t* d = dst + static_cast<size_t>(x) * (outBits / 8);
            d[0] = Expand(pixel, blue);
            d[1] = Expand(pixel, green);
            d[2] = Expand(pixel, red);
            if (outBits == 32) {
                // Without an alpha mask, the alpha byte is 0.
                d[3] = alpha.width ? Expand(pixel, alpha) : 0;
            }
        }
    }
    // Assigned only after every row has decoded, so a failure leaves `out` untouched.
    out = std::move(result);
    return true;
}
