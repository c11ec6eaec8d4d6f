// The TIFF module's export as a module built from other headers would give
// it: the loader must refuse these entries, never call them.
#include "desktop/tiffmodule.h"

namespace {

constexpr TiffModuleEntries kEntries{kTiffModuleVersion, kTiffModuleLayout + 1, nullptr};

}  // namespace

extern "C" {

__attribute__((visibility("default"))) const TiffModuleEntries* ZrvTiffModule() {
    return &kEntries;
}
}
