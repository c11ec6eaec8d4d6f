// Feeds arbitrary bytes to the icon decoder.
#include "desktop/icodecoder.h"
#include "fuzzdecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzDecoder(DecodeIco, DibData::Ico, data, size);
}
