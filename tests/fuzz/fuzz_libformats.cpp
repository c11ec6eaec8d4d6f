// Feeds arbitrary bytes to the JPEG, PNG and TIFF decoders through the image
// object's loading by file name. The first byte picks the format (its
// extension), the rest is the file. Whatever loads must have a sane bitmap.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "desktop/dibimage.h"

namespace {
const std::string& BasePath() {
    static const std::string base = (std::filesystem::temp_directory_path() /
                                     ("zrv-fuzz-libformats-" + std::to_string(getpid())))
                                        .string();
    return base;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    static const char* const kExtensions[] = {".jpg", ".png", ".tif"};
    const std::string path = BasePath() + kExtensions[data[0] % 3];
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return 0;
    }
    const bool written = std::fwrite(data + 1, 1, size - 1, file) == size - 1;
    std::fclose(file);
    if (!written) {
        std::remove(path.c_str());
        return 0;
    }
    CDibImage image;
    if (image.LoadByExtension(path) != 1) {
        std::abort();  // every one of these extensions is a known format
    }
    std::remove(path.c_str());
    if (image.IsEmpty()) {
        if (image.LastError().empty()) {
            std::abort();  // a failure always says why
        }
        return 0;
    }
    const DibData& dib = image.Data();
    if (dib.width <= 0 || dib.height <= 0 || dib.bits.size() != dib.RowBytes() * dib.height ||
        (dib.bitCount <= 8 && dib.palette.size() != (size_t{1} << dib.bitCount))) {
        std::abort();
    }
    // Draw the picture through its palette: indices past the file's own
    // colours must still be inside the bitmap's palette.
    if (static_cast<int64_t>(dib.width) * dib.height <= 1 << 20) {
        image.ToQImage();
    }
    return 0;
}
