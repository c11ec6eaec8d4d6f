/*
 * Implements the two operations on DibData that change its size: allocating zeroed rows for a new
 * picture, and shrinking a picture in place by nearest-pixel sampling. Allocate resets the
 * palette, the transparency and the source size. ShrinkTo keeps the depth and palette and rebuilds
 * only the rows. Both keep rows bottom-up and each row padded to RowBytes.
 */
#include "desktop/dibdata.h"

#include <algorithm>
#include <utility>

namespace {
// Large enough for any real picture, small enough that a hostile header cannot
// make the program allocate gigabytes.
constexpr int64_t kMaxPixels = 256LL * 1024 * 1024;
}  // namespace

bool DibData::Allocate(int32_t w, int32_t h, int bits) {
    // Rejects non-positive sizes, depths other than 1, 4, 8, 24 and 32, and pixel counts above
    // kMaxPixels; the product is taken in 64 bits so a large width times height cannot wrap. On
    // rejection nothing is changed.
    if (w <= 0 || h <= 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) ||
        static_cast<int64_t>(w) * h > kMaxPixels) {
        return false;
    }
    width = w;
    height = h;
    bitCount = static_cast<uint16_t>(bits);
    // The zero fill matters to ShrinkTo's 1- and 4-bit path, which only ORs bits into a fresh
    // zeroed buffer.
    this->bits.assign(RowBytes() * static_cast<size_t>(h), 0);
    palette.clear();
    transparentIndex = -1;
    sourceWidth = w;
    sourceHeight = h;
    return true;
}

void DibData::ShrinkTo(int32_t w, int32_t h) {
    // A target of 0, a negative one or one at least as large keeps that direction's current size;
    // when both are kept the picture is left untouched.
    const int32_t newWidth = w >= 1 && w < width ? w : width;
    const int32_t newHeight = h >= 1 && h < height ? h : height;
    if (newWidth == width && newHeight == height) {
        return;
    }
    const size_t oldRowBytes = RowBytes();
    const size_t newRowBytes = RowBytes(newWidth, bitCount);
    std::vector<uint8_t> shrunk(newRowBytes * static_cast<size_t>(newHeight), 0);
    std::vector<int32_t> column(static_cast<size_t>(newWidth));
    for (int32_t x = 0; x < newWidth; ++x) {
        // Source column for each target column, so that shrinking 10 columns to 4 reads columns 0,
        // 2, 5 and 7.
        column[static_cast<size_t>(x)] =
            static_cast<int32_t>(static_cast<int64_t>(x) * width / newWidth);
    }
    const size_t pixelBytes = bitCount / 8u;
    for (int32_t y = 0; y < newHeight; ++y) {
        // Rows are kept bottom-up; the mapping counts from the top.
        const int32_t sy = static_cast<int32_t>(static_cast<int64_t>(y) * height / newHeight);
        const uint8_t* src = bits.data() + static_cast<size_t>(height - 1 - sy) * oldRowBytes;
        uint8_t* dst = shrunk.data() + static_cast<size_t>(newHeight - 1 - y) * newRowBytes;
        for (int32_t x = 0; x < newWidth; ++x) {
            const size_t sx = static_cast<size_t>(column[static_cast<size_t>(x)]);
            const size_t dx = static_cast<size_t>(x);
            if (bitCount >= 8) {
                std::copy_n(src + sx * pixelBytes, pixelBytes, dst + dx * pixelBytes);
                continue;
            }
            // 1 or 4 bits: the leftmost pixel sits in the high bits of its byte.
            const unsigned perByte = 8u / bitCount;
            const unsigned mask = (1u << bitCount) - 1u;
            // With 4 bits, perByte is 2: sx 5 gives shift 0 (low nibble), sx 4 gives shift 4 (high
            // nibble).
            const unsigned srcShift = (perByte - 1 - sx % perByte) * bitCount;
            const unsigned dstShift = (perByte - 1 - dx % perByte) * bitCount;
            const unsigned index = (src[sx / perByte] >> srcShift) & mask;
            // The index is ORed into its slot, which is correct only because the target buffer
            // starts zeroed.
            dst[dx / perByte] = static_cast<uint8_t>(dst[dx / perByte] | (index << dstShift));
        }
    }
    bits = std::move(shrunk);
    width = newWidth;
    height = newHeight;
}
