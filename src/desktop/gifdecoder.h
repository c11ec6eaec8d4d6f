#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "desktop/dibdata.h"

// Decodes the first image of a GIF file held in memory into an 8-bit palette
// bitmap of 256 entries; false with the failure text, leaving `out` as it was.
// With a transparent colour, that palette entry is black and the entries past
// the file's colour count are white.
bool DecodeGif(const uint8_t* data, size_t size, DibData& out, std::string& error);
