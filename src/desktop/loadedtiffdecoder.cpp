/*
 * Hands TIFF decoding to a separately loaded module. Decode looks up the module's entry table on
 * every call, matching entry name, version and layout. When that lookup fails, it returns false
 * with the error FindEntries wrote.
 */
#include "desktop/loadedtiffdecoder.h"

#include <utility>

#include "desktop/tiffmodule.h"

const char* const LoadedTiffDecoder::kDefaultFile = kTiffModuleFile;

LoadedTiffDecoder::LoadedTiffDecoder(std::string folder, std::string fileName)
    : m_module(std::move(folder), std::move(fileName)) {}

bool LoadedTiffDecoder::Decode(const uint8_t* data, size_t size, DibData& out, std::string& error) {
    const auto* entries = m_module.FindEntries<TiffModuleEntries>(
        kTiffModuleEntry, kTiffModuleVersion, kTiffModuleLayout, kLoadFailed, error);
    return entries != nullptr && entries->decode(data, size, out, error);
}

// One function-local static decoder, built on the first call with the default folder and file
// name.
bool LoadedTiffDecoder::DecodeShared(const uint8_t* data, size_t size, DibData& out,
                                     std::string& error) {
    static LoadedTiffDecoder decoder;
    return decoder.Decode(data, size, out, error);
}
