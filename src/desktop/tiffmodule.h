#pragma once

#include <cstdint>

#include "desktop/dibdata.h"

// The loadable module that holds the TIFF decoder and libtiff with what it
// brings (JBIG, LERC, WebP, libdeflate). The program loads it with the first
// TIFF picture (see LoadedTiffDecoder), so an idle program carries none of
// them. Both sides are this program, built by the same compiler with the
// same flags: the decoder takes the program's own bitmap by reference.

// The module's file name.
inline constexpr const char* kTiffModuleFile = "libzrvtiff.so";
// Its one export, found by name.
inline constexpr const char* kTiffModuleEntry = "ZrvTiffModule";
// Raised whenever the entries or what they mean change.
inline constexpr uint32_t kTiffModuleVersion = 1;
// The size of the bitmap that crosses, so that a module built from other
// headers (an older installation found first) is refused, not called.
inline constexpr uint32_t kTiffModuleLayout = sizeof(DibData);

struct TiffModuleEntries {
    uint32_t version;
    uint32_t layout;
    DecodeFunction decode;  // DecodeTiff
};

extern "C" {
// The module's entries; they stay valid while the module is loaded.
const TiffModuleEntries* ZrvTiffModule();
}
