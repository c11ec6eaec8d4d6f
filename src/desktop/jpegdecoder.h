#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "desktop/dibdata.h"

// Decodes a whole JPEG file held in memory into a bitmap; false with the
// failure text, leaving `out` as it was.
bool DecodeJpeg(const uint8_t* data, size_t size, DibData& out, std::string& error);

// As DecodeJpeg, but once the header gives the picture's size, drawSize (when
// set) says how large it will be drawn and the picture is decoded at the
// scale JpegScaleNumerator chooses; out.sourceWidth/sourceHeight keep the full
// size.
bool DecodeJpegToDraw(const uint8_t* data, size_t size, const DrawSizeFunction& drawSize,
                      DibData& out, std::string& error);

// As DecodeJpegToDraw, reading the open file as the decoding goes, so that the
// compressed bytes are never held whole.
bool DecodeJpegFile(std::FILE* file, const DrawSizeFunction& drawSize, DibData& out,
                    std::string& error);

// The numerator n (1..8) of the smallest scale n/8 at which the decoder's
// output of a width x height picture (each side ceil(side * n / 8)) still
// covers drawWidth x drawHeight; 8 when only the whole picture does.
int JpegScaleNumerator(int width, int height, int drawWidth, int drawHeight);
