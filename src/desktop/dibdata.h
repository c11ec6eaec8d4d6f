#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A decoded picture as a device-independent bitmap: bottom-up rows, each
// padded to a multiple of 4 bytes, pixels as the BMP format keeps them
// (blue, green, red[, reserved] for 24 and 32 bits; palette indices for 1, 4
// and 8 bits).
struct DibData {
    enum Format : int32_t { Bmp = 0, Gif = 1, Jpeg = 2, Png = 3, Ico = 4, Tiff = 5 };

    int32_t width = 0;
    int32_t height = 0;
    uint16_t bitCount = 0;  // 1, 4, 8, 24 or 32
    // Palette entries as stored in a BMP: blue, green, red, reserved (one
    // uint32_t each, 0x00RRGGBB in value); empty above 8 bits.
    std::vector<uint32_t> palette;
    std::vector<uint8_t> bits;      // height x RowBytes(), bottom row first
    int32_t transparentIndex = -1;  // palette index that is see-through, -1 none
    // The picture's size in its file; larger than width x height when it was
    // decoded or shrunk to the size it is drawn at.
    int32_t sourceWidth = 0;
    int32_t sourceHeight = 0;

    static size_t RowBytes(int32_t width, int bitCount) {
        return ((static_cast<size_t>(width) * static_cast<size_t>(bitCount) + 31) / 32) * 4;
    }
    size_t RowBytes() const { return RowBytes(width, bitCount); }
    // Allocates zeroed rows for the size and depth (which becomes the source
    // size too); false when they are not sane.
    bool Allocate(int32_t w, int32_t h, int bits);
    // Keeps the picture no larger than w x h: in each direction where it is
    // larger, every target pixel takes the pixel its left-top corner falls
    // in, as stretching draws it, so drawing the smaller picture at w x h
    // gives the same pixels as drawing the whole one. Depth, palette and
    // source size stay. A direction already no larger, or a size below 1, is
    // left as it is.
    void ShrinkTo(int32_t w, int32_t h);
};

struct PictureSize {
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const PictureSize&) const = default;
};

// The size a picture of the given full size will be drawn at; a loader may
// then keep it that small instead of whole.
using DrawSizeFunction = std::function<PictureSize(PictureSize full)>;

// Every decoder reads a whole file from memory and either fills `out` or gives
// its failure text, leaving `out` as it was.
using DecodeFunction = bool (*)(const uint8_t* data, size_t size, DibData& out, std::string& error);
