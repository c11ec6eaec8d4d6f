#include "desktop/gifdecoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr char kCorrupted[] = "Corrupted GIF file";
constexpr char kTruncated[] = "Truncated GIF file";

constexpr int kMaxCodes = 4096;  // codes are at most 12 bits wide

uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

bool Fail(std::string& error, const char* text) {
    error = text;
    return false;
}

// Reads a colour table of `count` red, green, blue entries into `palette`.
bool ReadColorTable(const uint8_t* data, size_t size, size_t& pos, int count,
                    std::vector<uint32_t>& palette) {
    const size_t bytes = static_cast<size_t>(count) * 3;
    if (size - pos < bytes) {
        return false;
    }
    palette.clear();
    for (int i = 0; i < count; ++i) {
        const uint8_t* e = data + pos + static_cast<size_t>(i) * 3;
        palette.push_back((static_cast<uint32_t>(e[0]) << 16) | (static_cast<uint32_t>(e[1]) << 8) |
                          e[2]);
    }
    pos += bytes;
    return true;
}

// Steps over a chain of data sub-blocks up to and including its empty block;
// with `collect`, their bytes are appended to it.
bool SkipSubBlocks(const uint8_t* data, size_t size, size_t& pos,
                   std::vector<uint8_t>* collect = nullptr) {
    while (pos < size) {
        const size_t length = data[pos++];
        if (length == 0) {
            return true;
        }
        if (size - pos < length) {
            return false;
        }
        if (collect != nullptr) {
            collect->insert(collect->end(), data + pos, data + pos + length);
        }
        pos += length;
    }
    return false;
}

// The GIF variant of LZW: variable code width from minCodeSize + 1 up to 12
// bits, least significant bit first, with clear and end codes. Fills `pixels`
// completely or fails; codes past the last pixel are ignored.
bool DecodeLzw(const std::vector<uint8_t>& stream, int minCodeSize, std::vector<uint8_t>& pixels) {
    std::array<uint16_t, kMaxCodes> prefix{};
    std::array<uint8_t, kMaxCodes> suffix{};
    std::array<uint8_t, kMaxCodes> first{};
    std::array<uint16_t, kMaxCodes> length{};
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    for (int i = 0; i < clear; ++i) {
        suffix[i] = static_cast<uint8_t>(i);
        first[i] = static_cast<uint8_t>(i);
        length[i] = 1;
    }
    int codeSize = minCodeSize + 1;
    int next = clear + 2;
    int previous = -1;

    const size_t total = pixels.size();
    size_t written = 0;
    uint32_t accumulator = 0;
    int bitsHeld = 0;
    size_t in = 0;
    while (written < total) {
        while (bitsHeld < codeSize && in < stream.size()) {
            accumulator |= static_cast<uint32_t>(stream[in++]) << bitsHeld;
            bitsHeld += 8;
        }
        if (bitsHeld < codeSize) {
            return false;  // the data end before the picture is complete
        }
        const int code = static_cast<int>(accumulator & ((1u << codeSize) - 1));
        accumulator >>= codeSize;
        bitsHeld -= codeSize;

        if (code == clear) {
            codeSize = minCodeSize + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end) {
            return false;
        }
        int emit = code;
        if (previous < 0) {
            if (code >= clear) {
                return false;
            }
        } else if (code < next) {
            if (next < kMaxCodes) {
                prefix[next] = static_cast<uint16_t>(previous);
                suffix[next] = first[code];
                first[next] = first[previous];
                length[next] = static_cast<uint16_t>(length[previous] + 1);
                ++next;
            }
        } else if (code == next && next < kMaxCodes) {
            // The string being defined by this very code: previous + its first byte.
            prefix[next] = static_cast<uint16_t>(previous);
            suffix[next] = first[previous];
            first[next] = first[previous];
            length[next] = static_cast<uint16_t>(length[previous] + 1);
            ++next;
        } else {
            return false;
        }
        // Write the string backwards from its last byte, dropping what falls
        // past the last pixel.
        const size_t len = length[emit];
        size_t at = written + len;
        int walk = emit;
        while (at > written) {
            --at;
            if (at < total) {
                pixels[at] = suffix[walk];
            }
            walk = prefix[walk];
        }
        written = std::min(total, written + len);
        if (next == (1 << codeSize) && codeSize < 12) {
            ++codeSize;
        }
        previous = code;
    }
    return true;
}

}  // namespace

bool DecodeGif(const uint8_t* data, size_t size, DibData& out, std::string& error) {
    if (data == nullptr || size < 6 || std::memcmp(data, "GIF8", 4) != 0) {
        return Fail(error, "Not a GIF file");
    }
    if (size < 13) {
        return Fail(error, kTruncated);
    }
    const uint8_t screenFlags = data[10];
    size_t pos = 13;
    std::vector<uint32_t> globalTable;
    if (screenFlags & 0x80) {
        if (!ReadColorTable(data, size, pos, 2 << (screenFlags & 7), globalTable)) {
            return Fail(error, kTruncated);
        }
    }

    int transparent = -1;
    while (true) {
        if (pos >= size) {
            return Fail(error, kTruncated);
        }
        const uint8_t introducer = data[pos++];
        if (introducer == 0x3B) {
            return Fail(error, "No image in GIF file");
        }
        if (introducer == 0x21) {
            if (pos >= size) {
                return Fail(error, kTruncated);
            }
            const uint8_t label = data[pos++];
            // Graphic control: block size 4, flags, delay, transparent index.
            if (label == 0xF9 && pos < size && data[pos] >= 4 && size - pos >= 5) {
                transparent = (data[pos + 1] & 1) ? data[pos + 4] : -1;
            }
            if (!SkipSubBlocks(data, size, pos)) {
                return Fail(error, kTruncated);
            }
            continue;
        }
        if (introducer != 0x2C) {
            return Fail(error, kCorrupted);
        }
        break;
    }

    // Image descriptor: left, top, width, height, flags.
    if (size - pos < 9) {
        return Fail(error, kTruncated);
    }
    const int32_t width = U16(data + pos + 4);
    const int32_t height = U16(data + pos + 6);
    const uint8_t imageFlags = data[pos + 8];
    pos += 9;
    std::vector<uint32_t> table = std::move(globalTable);
    if (imageFlags & 0x80) {
        if (!ReadColorTable(data, size, pos, 2 << (imageFlags & 7), table)) {
            return Fail(error, kTruncated);
        }
    }
    if (pos >= size) {
        return Fail(error, kTruncated);
    }
    const int minCodeSize = data[pos++];
    if (minCodeSize < 1 || minCodeSize > 8) {
        return Fail(error, kCorrupted);
    }
    std::vector<uint8_t> stream;
    if (!SkipSubBlocks(data, size, pos, &stream)) {
        return Fail(error, kTruncated);
    }

    if (width == 0 || height == 0) {
        return Fail(error, kCorrupted);
    }
    // One code gives at most kMaxCodes pixels, so data this short cannot fill
    // the picture; refusing before allocating spares memory on hostile sizes.
    const size_t pixelCount = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (stream.size() * 8 / (minCodeSize + 1) + 1 < pixelCount / kMaxCodes) {
        return Fail(error, kCorrupted);
    }
    DibData result;
    if (!result.Allocate(width, height, 8)) {
        return Fail(error, width == 0 || height == 0 ? kCorrupted : "GIF picture too large");
    }
    std::vector<uint8_t> pixels(pixelCount);
    if (!DecodeLzw(stream, minCodeSize, pixels)) {
        return Fail(error, kCorrupted);
    }

    // Interlaced pictures store every 8th row from 0, every 8th from 4, every
    // 4th from 2, then every 2nd from 1.
    std::vector<int32_t> rowOf(static_cast<size_t>(height));
    if (imageFlags & 0x40) {
        size_t n = 0;
        for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
            for (int32_t y = start; y < height; y += step) {
                rowOf[n++] = y;
            }
        }
    } else {
        for (int32_t y = 0; y < height; ++y) {
            rowOf[static_cast<size_t>(y)] = y;
        }
    }
    const size_t rowBytes = result.RowBytes();
    for (int32_t i = 0; i < height; ++i) {
        const int32_t y = rowOf[static_cast<size_t>(i)];
        std::copy_n(pixels.data() + static_cast<size_t>(i) * static_cast<size_t>(width), width,
                    result.bits.data() + static_cast<size_t>(height - 1 - y) * rowBytes);
    }

    const size_t colorCount = table.size();
    result.palette.assign(256, 0);
    std::copy(table.begin(), table.end(), result.palette.begin());
    if (transparent >= 0) {
        result.transparentIndex = transparent;
        std::fill(result.palette.begin() + static_cast<std::ptrdiff_t>(colorCount),
                  result.palette.end(), 0xFFFFFF);
        // The see-through entry stays black even when it lies past the table.
        result.palette[static_cast<size_t>(transparent)] = 0x000000;
    }
    out = std::move(result);
    return true;
}
