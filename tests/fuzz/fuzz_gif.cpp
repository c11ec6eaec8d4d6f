// Feeds arbitrary bytes to the GIF decoder.
#include "desktop/gifdecoder.h"
#include "fuzzdecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzDecoder(DecodeGif, DibData::Gif, data, size);
}
