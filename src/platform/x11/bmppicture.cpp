/*
 * Reads uncompressed BMP files into 0x00RRGGBB pixels, top row first. Load reads the whole file
 * into memory and passes it to Decode. Decode checks the headers and picks the channel masks,
 * taken from the file for bit fields and fixed otherwise. It then checks that every row fits and
 * converts each pixel through one Channel per colour. The result is built in a local vector, and
 * width, height and pixels are replaced only after every check has passed.
 */
#include "platform/x11/bmppicture.h"

#include <bit>
#include <fstream>
#include <iterator>

namespace {

uint16_t Read16(const uint8_t* p) {
    // Little-endian: the bytes 0x34 0x12 give 0x1234.
    return uint16_t(p[0] | (p[1] << 8));
}

uint32_t Read32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

bool Fail(std::string* error, const std::string& text) {
    if (error) {
        *error = text;
    }
    return false;
}

// One colour channel given by a bit mask, widened or narrowed to 8 bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    explicit Channel(uint32_t m) : mask(m) {
        if (mask != 0) {
            // shift is the position of the lowest set bit and bits is the count of set bits;
            // 0x03e0 gives shift 5 and bits 5.
            shift = std::countr_zero(mask);
            bits = std::popcount(mask);
        }
    }
    // A mask must be one run of bits.
    bool Valid() const { return mask != 0 && ((mask >> shift) & ((mask >> shift) + 1)) == 0; }

    uint32_t Extract(uint32_t value) const {
        uint32_t v = (value & mask) >> shift;
        // A channel wider than 8 bits keeps only its top 8 bits.
        if (bits >= 8) {
            return v >> (bits - 8);
        }
        // Repeat the bits so that full intensity stays 255.
        uint32_t out = 0;
        // For 5 bits with v = 0x10, two copies give 0x210 in 10 bits. (8+5-1)/5*5-8 = 2, so the
        // result is 0x210 >> 2 = 0x84. With v = 0x1f the result is 0xff.
        for (int filled = 0; filled < 8; filled += bits) {
            out = (out << bits) | v;
        }
        return (out >> ((8 + bits - 1) / bits * bits - 8)) & 0xff;
    }
};

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
// Limiting each side keeps the pixel count and the row sizes far inside size_t and int.
constexpr int64_t kMaxSide = 65535;

}  // namespace

bool BmpPicture::Load(const std::string& path, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return Fail(error, "Cannot open " + path);
    }
    file.seekg(0, std::ios::end);
    const std::streamoff length = file.tellg();
    file.seekg(0);
    // A failed tellg gives -1, which leaves the vector empty and is reported on the next line.
    std::vector<uint8_t> data(length > 0 ? size_t(length) : 0);
    if (length < 0 || !file.read(reinterpret_cast<char*>(data.data()), length)) {
        return Fail(error, "Cannot read " + path);
    }
    std::string reason;
    if (!Decode(data.data(), data.size(), &reason)) {
        return Fail(error, path + ": " + reason);
    }
    return true;
}

bool BmpPicture::Decode(const uint8_t* data, size_t size, std::string* error) {
    // 54 is the 14-byte file header plus the 40-byte info header, which covers every field read
    // below.
    if (size < 54 || data[0] != 'B' || data[1] != 'M') {
        return Fail(error, "not a BMP file");
    }
    const uint32_t offset = Read32(data + 10);
    const uint32_t headerSize = Read32(data + 14);
    if (headerSize < 40 || size_t(14) + headerSize > size) {
        return Fail(error, "unsupported BMP header");
    }
    // The fields are signed 32-bit values; a negative height marks a file stored top row first.
    const int64_t width = int32_t(Read32(data + 18));
    const int64_t rawHeight = int32_t(Read32(data + 22));
    const bool topDown = rawHeight < 0;
    const int64_t height = topDown ? -rawHeight : rawHeight;
    const int bitCount = Read16(data + 28);
    const uint32_t compression = Read32(data + 30);
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        return Fail(error, "bad BMP size");
    }
    // The field at 26 is the plane count, and it must be 1.
    if (Read16(data + 26) != 1 || (bitCount != 16 && bitCount != 24 && bitCount != 32)) {
        return Fail(error, "unsupported BMP depth " + std::to_string(bitCount));
    }
    uint32_t masks[3];
    // Bit fields with 24 bits match neither this branch nor the next one, so they are rejected as
    // compressed.
    if (compression == kBiBitfields && bitCount != 24) {
        // The masks follow the 40-byte header, or are part of a longer one.
        if (size < 14 + 40 + 12) {
            return Fail(error, "truncated BMP header");
        }
        for (int i = 0; i < 3; ++i) {
            masks[i] = Read32(data + 54 + 4 * i);
        }
    } else if (compression == kBiRgb) {
        if (bitCount == 16) {
            // Without bit fields, 16-bit pixels are 5-5-5, and 32-bit pixels use their low three
            // bytes as blue, green and red.
            masks[0] = 0x7c00, masks[1] = 0x03e0, masks[2] = 0x001f;
        } else {
            masks[0] = 0xff0000, masks[1] = 0x00ff00, masks[2] = 0x0000ff;
        }
    } else {
        return Fail(error, "compressed BMP files are not supported");
    }
    const Channel red(masks[0]), green(masks[1]), blue(masks[2]);
    if (!red.Valid() || !green.Valid() || !blue.Valid()) {
        return Fail(error, "bad BMP colour masks");
    }
    // Rows are padded to 4 bytes. Width 3 at 24 bits gives (72+31)/32*4 = 12 bytes: 9 of pixels
    // and 3 of padding.
    const uint64_t rowBytes = (uint64_t(width) * uint64_t(bitCount) + 31) / 32 * 4;
    // offset is checked against size before size - offset is computed, so the subtraction cannot
    // wrap.
    if (offset < 14 + headerSize || offset > size || rowBytes * uint64_t(height) > size - offset) {
        return Fail(error, "truncated BMP pixel data");
    }
    const int bytesPerPixel = bitCount / 8;
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    for (int64_t y = 0; y < height; ++y) {
        // Bottom-up files store the bottom screen row first.
        const int64_t fileRow = topDown ? y : height - 1 - y;
        const uint8_t* row = data + offset + size_t(fileRow) * rowBytes;
        uint32_t* out = pixels.data() + size_t(y) * size_t(width);
        // The bytes are blue, green and red, so shifting them into place gives 0x00RRGGBB
        // directly.
        if (bitCount == 24) {
            for (int64_t x = 0; x < width; ++x) {
                const uint8_t* p = row + size_t(x) * 3;
                out[x] = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
            }
            continue;
        }
        for (int64_t x = 0; x < width; ++x) {
            const uint8_t* p = row + size_t(x) * size_t(bytesPerPixel);
            const uint32_t value = bitCount == 16   ? Read16(p)
                                   : bitCount == 24 ? uint32_t(p[0] | (p[1] << 8) | (p[2] << 16))
                                                    : Read32(p);
            // Each channel is scaled to 8 bits and packed as red, green, blue.
            out[x] = (red.Extract(value) << 16) | (green.Extract(value) << 8) | blue.Extract(value);
        }
    }
    // Both sides fit into int, because each is at most kMaxSide.
    m_width = int(width);
    m_height = int(height);
    m_pixels = std::move(pixels);
    return true;
}
