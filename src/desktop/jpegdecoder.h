#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "desktop/dibdata.h"

// Decodes a whole JPEG file held in memory into a bitmap; false with the
// failure text, leaving `out` as it was.
bool DecodeJpeg(const uint8_t* data, size_t size, DibData& out, std::string& error);
