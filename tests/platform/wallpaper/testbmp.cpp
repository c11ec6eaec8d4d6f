/*
 * Builds a BMP in memory, header by header and then row by row, and writes it to a file in one go.
 * Quadrants supplies a simple four-colour pattern for the tests to look for.
 */
#include "testbmp.h"

#include <fstream>
#include <vector>

namespace {

// Stores the value little-endian, low byte first, as every BMP field is stored.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

}  // namespace

bool WriteTestBmp(const std::string& path, int width, int height, int bits, bool topDown,
                  const std::function<uint32_t(int x, int y)>& pixel) {
    const bool fields = bits == 16;
    // Rows are padded to a multiple of four bytes. Two pixels at 24 bits take 6 bytes, rounded up
    // to 8, while 8 pixels at 24 bits take exactly 24.
    const uint32_t rowBytes = (uint32_t(width) * uint32_t(bits) + 31) / 32 * 4;
    // A 14-byte file header and a 40-byte info header, plus three 4-byte colour masks for 16 bits,
    // so the pixels start at 54 or 66.
    const uint32_t offset = 14 + 40 + (fields ? 12 : 0);
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + rowBytes * uint32_t(height));
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, uint32_t(width));
    // A negative height marks a top-down picture.
    Put32(out, uint32_t(topDown ? -height : height));
    Put16(out, 1);
    Put16(out, uint16_t(bits));
    // Compression 3 (bit fields) for 16 bits, otherwise 0 (none).
    Put32(out, fields ? 3 : 0);
    Put32(out, rowBytes * uint32_t(height));
    // These are the two resolution fields; the two zeros after them leave the palette counts
    // empty.
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    if (fields) {
        Put32(out, 0xf800);
        Put32(out, 0x07e0);
        Put32(out, 0x001f);
    }
    for (int row = 0; row < height; ++row) {
        // Bottom-up files store the lowest row first, so the first row written is y = height - 1.
        const int y = topDown ? row : height - 1 - row;
        const size_t start = out.size();
        for (int x = 0; x < width; ++x) {
            const uint32_t c = pixel(x, y);
            const uint32_t r = (c >> 16) & 0xff, g = (c >> 8) & 0xff, b = c & 0xff;
            if (bits == 16) {
                // Keeps the top 5, 6 and 5 bits of red, green and blue, matching the masks above.
                Put16(out, ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
            } else {
                out.push_back(uint8_t(b));
                out.push_back(uint8_t(g));
                out.push_back(uint8_t(r));
                if (bits == 32) {
                    out.push_back(0);
                }
            }
        }
        // Pads the row with zeros up to rowBytes.
        out.resize(start + rowBytes, 0);
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    // Returns false when the file could not be opened or written.
    return bool(file);
}

uint32_t Quadrants(int x, int y, int width, int height) {
    // The halves split at width / 2 and height / 2, so with a width of 160, x = 80 already lies on
    // the right.
    const bool right = x >= width / 2;
    const bool bottom = y >= height / 2;
    if (!bottom) {
        return right ? 0x00ff00 : 0xff0000;
    }
    return right ? 0xffffff : 0x0000ff;
}
