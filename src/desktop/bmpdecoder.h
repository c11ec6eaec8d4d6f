#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "desktop/dibdata.h"

// Decodes a BMP file, or a bare device-independent bitmap without the file
// header, held in memory; false with the failure text, leaving `out` as it was.
// Core (12-byte) and info headers are read, at 1, 4, 8, 16 (widened to 24),
// 24 and 32 bits, bottom-up or top-down; run-length compression is refused.
bool DecodeBmp(const uint8_t* data, size_t size, DibData& out, std::string& error);
