#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Writes a BMP for the tests: 16 (5-6-5 bit fields), 24 or 32 bits per
// pixel, bottom-up or top-down, each pixel 0x00RRGGBB from `pixel`.
bool WriteTestBmp(const std::string& path, int width, int height, int bits, bool topDown,
                  const std::function<uint32_t(int x, int y)>& pixel);

// Four quadrants: red top left, green top right, blue bottom left, white
// bottom right.
uint32_t Quadrants(int x, int y, int width, int height);
