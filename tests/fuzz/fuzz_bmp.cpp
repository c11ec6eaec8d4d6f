// Feeds arbitrary bytes to the BMP decoder.
#include "desktop/bmpdecoder.h"
#include "fuzzdecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzDecoder(DecodeBmp, DibData::Bmp, data, size);
}
