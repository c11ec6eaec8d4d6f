#pragma once

// The check every picture decoder's fuzz target makes: a failure has its
// text; whatever is accepted loads the same through the image object, draws
// (clipped and stretched), saves as BMP and reads back from that BMP to the
// same pixels.
#include <QImage>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "desktop/bmpdecoder.h"
#include "desktop/dibimage.h"

inline int FuzzDecoder(DecodeFunction decode, DibData::Format format, const uint8_t* data,
                       size_t size) {
    DibData decoded;
    std::string error;
    if (!decode(data, size, decoded, error)) {
        if (error.empty()) {
            std::abort();
        }
        return 0;
    }
    CDibImage image;
    if (!image.LoadFromMemory(data, size, format) || image.Width() != decoded.width ||
        image.Height() != decoded.height) {
        std::abort();
    }
    QImage target(13, 7, QImage::Format_RGB32);
    image.Draw(target, -2, 1, 17, 5);
    image.Draw(target, 0, 0, 3, 2);
    const std::string bmp = image.BmpBytes();
    DibData again;
    if (!DecodeBmp(reinterpret_cast<const uint8_t*>(bmp.data()), bmp.size(), again, error) ||
        again.bits != decoded.bits || again.width != decoded.width ||
        again.height != decoded.height) {
        std::abort();
    }
    return 0;
}
