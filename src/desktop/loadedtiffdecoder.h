#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "desktop/dibdata.h"
#include "platform/ownmodule.h"

// The TIFF decoder in the module that holds it and libtiff (see
// tiffmodule.h), loaded with the first TIFF picture: libtiff and the
// libraries it brings cost an idle program memory for pictures it may never
// show. The module is looked for by its bare name, then in `folder`, and
// stays loaded once found. Decode answers as DecodeTiff does; when the
// module cannot be loaded it fails with a reason that begins with
// kLoadFailed, leaving `out` as it was, so the picture is one that could not
// be decoded.
class LoadedTiffDecoder {
public:
    explicit LoadedTiffDecoder(std::string folder = {}, std::string fileName = kDefaultFile);

    bool Decode(const uint8_t* data, size_t size, DibData& out, std::string& error);

    // Whether the module has been loaded (by a Decode).
    bool IsLoaded() const { return m_module.IsOpen(); }

    // The decoder the program's pictures use: one for the whole process,
    // found by the executable's library search (its RUNPATH names the
    // program's module folder). A DecodeFunction.
    static bool DecodeShared(const uint8_t* data, size_t size, DibData& out, std::string& error);

    static const char* const kDefaultFile;
    static constexpr const char* kLoadFailed = "TIFF support could not be loaded: ";

private:
    OwnModule m_module;
};
