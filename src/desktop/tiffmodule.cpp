/*
 * Exports the module's single entry point, a static table of version, bitmap layout and decoder.
 */
#include "desktop/tiffmodule.h"

#include "desktop/tiffdecoder.h"

namespace {

constexpr TiffModuleEntries kEntries{kTiffModuleVersion, kTiffModuleLayout, &DecodeTiff};

}  // namespace

extern "C" {

__attribute__((visibility("default"))) const TiffModuleEntries* ZrvTiffModule() {
    return &kEntries;
}
}
