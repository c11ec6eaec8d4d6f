#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "desktop/dibdata.h"

// Decodes the first image of an icon (.ico) file held in memory; false with
// the failure text, leaving `out` as it was. Bitmap images of 1, 4, 8, 24 and
// 32 bits take their depth from their own header; PNG images go through the
// PNG decoder. The transparency mask is not used.
bool DecodeIco(const uint8_t* data, size_t size, DibData& out, std::string& error);
