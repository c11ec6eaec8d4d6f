#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// An uncompressed BMP of 16, 24 or 32 bits per pixel (plain or with bit
// fields), as the wallpaper changer writes it, read into 0x00RRGGBB pixels.
class BmpPicture {
public:
    // Reads a whole file; false, with the reason, when it is not such a BMP.
    bool Load(const std::string& path, std::string* error);
    // Decodes a file held in memory; on failure the picture is left as it was.
    bool Decode(const uint8_t* data, size_t size, std::string* error);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Top row first, left to right.
    uint32_t Pixel(int x, int y) const { return m_pixels[size_t(y) * size_t(m_width) + size_t(x)]; }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint32_t> m_pixels;
};
