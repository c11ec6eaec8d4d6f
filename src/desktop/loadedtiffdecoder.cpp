#include "desktop/loadedtiffdecoder.h"

#include <utility>

#include "desktop/tiffmodule.h"

const char* const LoadedTiffDecoder::kDefaultFile = kTiffModuleFile;

LoadedTiffDecoder::LoadedTiffDecoder(std::string folder, std::string fileName)
    : m_module(std::move(folder), std::move(fileName)) {}

bool LoadedTiffDecoder::Decode(const uint8_t* data, size_t size, DibData& out, std::string& error) {
    std::string why;
    using EntryFunction = const TiffModuleEntries* (*)();
    const auto entry = reinterpret_cast<EntryFunction>(m_module.Find(kTiffModuleEntry, why));
    if (entry == nullptr) {
        error = kLoadFailed + why;
        return false;
    }
    const TiffModuleEntries* entries = entry();
    if (entries == nullptr || entries->version != kTiffModuleVersion ||
        entries->layout != kTiffModuleLayout) {
        error = std::string(kLoadFailed) + m_module.FileName() +
                " belongs to another version of the program";
        // Nothing it made is in use: it is let go, and looked for again next time.
        m_module.Close();
        return false;
    }
    return entries->decode(data, size, out, error);
}

bool LoadedTiffDecoder::DecodeShared(const uint8_t* data, size_t size, DibData& out,
                                     std::string& error) {
    static LoadedTiffDecoder decoder;
    return decoder.Decode(data, size, out, error);
}
