/*
 * Decodes the first page of a TIFF held in memory into a bitmap whose rows are stored bottom-up.
 * DecodeTiff serves the caller's bytes to libtiff through the MemoryStream callbacks below, mutes
 * the library's messages and caps its single allocations, then reads the page's size, samples,
 * bits and photometric. One-sample grey or palette pictures in strips are copied row by row with a
 * palette. Everything else goes through the library's RGBA reader and is flattened to 24 bits over
 * a fixed background colour. Each failure puts one of the fixed messages in `error` and leaves
 * `out` as it was.
 */
#include "desktop/tiffdecoder.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace {

constexpr const char* kOpenFailed = "Error encountered while opening TIFF file";
constexpr const char* kNoPage = "Error: page not present in TIFF file";
constexpr const char* kCorrupted = "Corrupted TIFF file!";
constexpr const char* kNoRaster = "No space for raster buffer";
constexpr const char* kNoPalette = "Unable to allocate TIFF palette";

// See-through pixels are shown over the same colour as in PNG pictures.
constexpr unsigned kBackRed = 31;
constexpr unsigned kBackGreen = 127;
constexpr unsigned kBackBlue = 255;

// The most the library may take in one allocation for one strip or tile, so
// a forged size in a header cannot ask for gigabytes.
constexpr tmsize_t kMaxLibraryAlloc = 256 * 1024 * 1024;

// Read cursor over the caller's bytes, which it does not own. A seek may put `pos` past `size`,
// and reads there return 0.
struct MemoryStream {
    const uint8_t* data;
    toff_t size;
    toff_t pos;
};

// Copies at most what is left from `pos`. For example, with size 100, pos 90 and count 32, it
// copies 10 bytes and leaves pos at 100.
tmsize_t ReadProc(thandle_t handle, void* buffer, tmsize_t count) {
    auto* s = static_cast<MemoryStream*>(handle);
    if (count <= 0 || s->pos >= s->size) {
        return 0;
    }
    const toff_t n = std::min<toff_t>(static_cast<toff_t>(count), s->size - s->pos);
    std::memcpy(buffer, s->data + s->pos, static_cast<size_t>(n));
    s->pos += n;
    return static_cast<tmsize_t>(n);
}

// The file is opened for reading only, so every write is refused with -1.
tmsize_t WriteProc(thandle_t, void*, tmsize_t) {
    return -1;
}

// Any position past the end is accepted here; ReadProc then returns nothing from it.
toff_t SeekProc(thandle_t handle, toff_t offset, int whence) {
    auto* s = static_cast<MemoryStream*>(handle);
    toff_t base = 0;
    switch (whence) {
        case SEEK_SET:
            base = 0;
            break;
        case SEEK_CUR:
            base = s->pos;
            break;
        case SEEK_END:
            base = s->size;
            break;
        default:
            // An unknown `whence` is reported as the all-ones offset, which is the failure value.
            return static_cast<toff_t>(-1);
    }
    // Offsets are unsigned; a sum that wraps is a forged offset.
    if (offset > UINT64_MAX - base) {
        return static_cast<toff_t>(-1);
    }
    s->pos = base + offset;
    return s->pos;
}

// Nothing to release: the bytes stay the caller's.
int CloseProc(thandle_t) {
    return 0;
}

toff_t SizeProc(thandle_t handle) {
    return static_cast<MemoryStream*>(handle)->size;
}

// The buffer is already in memory, so "mapping" hands it over as it is; the
// library only reads a mapped file (files are mapped read-only) and checks
// every offset against the size. Unmapped, it also rejects uncompressed
// tiles whose stored byte count is larger than the tile, which ImageMagick
// writes and which read fine this way.
int MapProc(thandle_t handle, void** base, toff_t* size) {
    auto* s = static_cast<MemoryStream*>(handle);
    *base = const_cast<uint8_t*>(s->data);
    *size = s->size;
    return 1;
}

// Mapping allocated nothing, so there is nothing to undo.
void UnmapProc(thandle_t, void*, toff_t) {}

// Drops every error and warning raised for the opened file; returning 1 marks it as handled.
int Quiet(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

void SilenceGlobalHandlers() {
    // Messages raised before a file handle exists go to the global handlers.
    static std::once_flag once;
    // call_once clears the global handlers a single time, even when decodes start on several
    // threads at once.
    std::call_once(once, [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
    });
}

// Packs the channels as 0x00RRGGBB, e.g. (255, 128, 0) gives 0xFF8000; each input must be at most
// 255.
inline uint32_t PaletteEntry(unsigned r, unsigned g, unsigned b) {
    return (r << 16) | (g << 8) | b;
}

// The colour already carries its alpha, so only the background's share is added. With alpha 255
// the colour is kept, and with alpha 0 and colour 0 the result is the background. For colour 64,
// alpha 128 and back 127, the sum is 64 + 16256 / 255 = 64 + 63 = 127.
inline uint8_t OverPremultiplied(unsigned colour, unsigned alpha, unsigned back) {
    const unsigned v = colour + (back * (255 - alpha) + 127) / 255;
    return static_cast<uint8_t>(std::min(v, 255u));
}

// Lets unique_ptr close the file on every return path.
struct TiffCloser {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};

// The sample and bit counts start at one, the TIFF defaults. `hasPhotometric` is kept apart
// because 0 is itself a valid photometric, namely min-is-white.
struct Fields {
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t samples = 1;
    uint16_t bits = 1;
    uint16_t photometric = 0;
    bool hasPhotometric = false;
};

// Grey and palette pictures of 1, 4 or 8 bits, one sample, in strips, keep
// their depth; their rows are already packed as bitmap rows are.
bool IsIndexed(TIFF* tif, const Fields& f) {
    // Pictures without a photometric tag, with several samples or stored in tiles take the RGBA
    // path.
    if (!f.hasPhotometric || f.samples != 1 || TIFFIsTiled(tif)) {
        return false;
    }
    if (f.bits != 1 && f.bits != 4 && f.bits != 8) {
        return false;
    }
    return f.photometric == PHOTOMETRIC_MINISBLACK || f.photometric == PHOTOMETRIC_MINISWHITE ||
           f.photometric == PHOTOMETRIC_PALETTE;
}

// 16-bit colour map values, or 8-bit ones from old writers (all below 256).
bool BuildPalette(TIFF* tif, const Fields& f, DibData& image, std::string& error) {
    // One entry per possible pixel value: 2, 16 or 256.
    const size_t entries = size_t{1} << f.bits;
    try {
        image.palette.assign(entries, 0);
    } catch (const std::bad_alloc&) {
        error = kNoPalette;
        return false;
    }
    if (f.photometric == PHOTOMETRIC_PALETTE) {
        uint16_t* r = nullptr;
        uint16_t* g = nullptr;
        uint16_t* b = nullptr;
        // A palette picture without a full colour map cannot be shown.
        if (TIFFGetField(tif, TIFFTAG_COLORMAP, &r, &g, &b) == 0 || !r || !g || !b) {
            error = kCorrupted;
            return false;
        }
        // If no value exceeds 255, the map is taken as 8-bit. Otherwise it is scaled by (v + 128)
        // / 257, so 65535 becomes 255 and 32768 becomes 128.
        bool eightBit = true;
        for (size_t i = 0; i < entries; ++i) {
            if (r[i] > 255 || g[i] > 255 || b[i] > 255) {
                eightBit = false;
                break;
            }
        }
        auto scale = [eightBit](uint16_t v) -> unsigned {
            return eightBit ? v : (static_cast<unsigned>(v) + 128) / 257;
        };
        for (size_t i = 0; i < entries; ++i) {
            image.palette[i] = PaletteEntry(scale(r[i]), scale(g[i]), scale(b[i]));
        }
    } else {
        // Even grey ramp from black to white: for 4 bits, entry 1 is 17 and entry 15 is 255.
        // Min-is-white turns the ramp around so that 0 is white.
        const unsigned top = static_cast<unsigned>(entries - 1);
        for (size_t i = 0; i < entries; ++i) {
            unsigned v = static_cast<unsigned>(i) * 255 / top;
            if (f.photometric == PHOTOMETRIC_MINISWHITE) {
                v = 255 - v;
            }
            image.palette[i] = PaletteEntry(v, v, v);
        }
    }
    return true;
}

bool ReadIndexed(TIFF* tif, const Fields& f, DibData& image, std::string& error) {
    // The bitmap is allocated at the file's own depth so rows can be copied unchanged.
    if (!image.Allocate(static_cast<int32_t>(f.width), static_cast<int32_t>(f.height), f.bits)) {
        error = kNoRaster;
        return false;
    }
    if (!BuildPalette(tif, f, image, error)) {
        return false;
    }
    const tmsize_t lineBytes = TIFFScanlineSize(tif);
    uint32_t rowsPerStrip = 0;
    // The default can be far taller than the picture. The clamp brings it down to the height and
    // raises 0 to 1.
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    rowsPerStrip = std::clamp<uint32_t>(rowsPerStrip, 1, f.height);
    const size_t dibRowBytes = image.RowBytes();
    // A file scanline must fit inside a bitmap row; any bytes of the row past it are left as
    // allocated.
    if (lineBytes <= 0 || static_cast<size_t>(lineBytes) > dibRowBytes) {
        error = kCorrupted;
        return false;
    }
    std::unique_ptr<uint8_t[]> strip(new (std::nothrow)
                                         uint8_t[static_cast<size_t>(lineBytes) * rowsPerStrip]);
    if (!strip) {
        error = kNoRaster;
        return false;
    }
    const uint32_t strips = TIFFNumberOfStrips(tif);
    // The row and strip numbers advance together, and the last strip may be shorter. With height
    // 100 and 32 rows per strip, strips 0 to 3 hold 32, 32, 32 and 4 rows.
    for (uint32_t row = 0, s = 0; row < f.height; row += rowsPerStrip, ++s) {
        const uint32_t rows = std::min(rowsPerStrip, f.height - row);
        const tmsize_t want = lineBytes * static_cast<tmsize_t>(rows);
        // A missing strip, or one that decodes to fewer bytes than its rows need, counts as
        // corruption.
        if (s >= strips || TIFFReadEncodedStrip(tif, s, strip.get(), want) < want) {
            error = kCorrupted;
            return false;
        }
        for (uint32_t r = 0; r < rows; ++r) {
            // File row 0 is the top, so it goes into the last bitmap row.
            uint8_t* dst = image.bits.data() + (f.height - 1 - (row + r)) * dibRowBytes;
            std::memcpy(dst, strip.get() + static_cast<size_t>(r) * lineBytes,
                        static_cast<size_t>(lineBytes));
        }
    }
    return true;
}

// Everything else goes through the library's RGBA reader, a band of strips or
// tiles at a time so that the raster stays small.
bool ReadRgba(TIFF* tif, DibData& image, std::string& error) {
    // The library writes its reason here; callers get only the fixed message.
    char message[1024] = {};
    if (TIFFRGBAImageOK(tif, message) == 0) {
        error = kCorrupted;
        return false;
    }
    TIFFRGBAImage img{};
    if (TIFFRGBAImageBegin(&img, tif, 1, message) == 0) {
        error = kCorrupted;
        return false;
    }
    // From here on, every return ends the RGBA reader.
    std::unique_ptr<TIFFRGBAImage, void (*)(TIFFRGBAImage*)> end(&img, TIFFRGBAImageEnd);
    const uint32_t w = img.width;
    const uint32_t h = img.height;
    // Both sides must fit the bitmap's signed 32-bit sizes; the output is always 24 bits.
    if (w > 0x7fffffffu || h > 0x7fffffffu ||
        !image.Allocate(static_cast<int32_t>(w), static_cast<int32_t>(h), 24)) {
        error = kNoRaster;
        return false;
    }
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
    // Only top-left files are read in bands, each the height of a strip or tile but at least 16
    // rows. For example, 8-row strips give 16-row bands, while a 10-row picture is read as one
    // band. Any other orientation is read as a single band.
    uint32_t band = h;
    if (orientation == ORIENTATION_TOPLEFT) {
        uint32_t unit = 0;
        if (TIFFIsTiled(tif)) {
            TIFFGetField(tif, TIFFTAG_TILELENGTH, &unit);
        } else {
            TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &unit);
        }
        band = std::clamp<uint32_t>(unit, 1, h);
        // Very thin bands would decode the same strip again and again.
        if (band < 16) {
            band = std::min<uint32_t>(h, 16);
        }
    }
    // Asks the reader for top-down rows, so row 0 of the raster is the band's top row.
    img.req_orientation = ORIENTATION_TOPLEFT;
    std::unique_ptr<uint32_t[]> raster(new (std::nothrow) uint32_t[size_t{w} * band]);
    if (!raster) {
        error = kNoRaster;
        return false;
    }
    const size_t dibRowBytes = image.RowBytes();
    for (uint32_t row = 0; row < h; row += band) {
        const uint32_t rows = std::min(band, h - row);
        // The offset picks which band of the picture the next call fills.
        img.row_offset = static_cast<int>(row);
        img.col_offset = 0;
        if (TIFFRGBAImageGet(&img, raster.get(), w, rows) == 0) {
            error = kCorrupted;
            return false;
        }
        for (uint32_t r = 0; r < rows; ++r) {
            const uint32_t* src = raster.get() + size_t{r} * w;
            uint8_t* dst = image.bits.data() + (h - 1 - (row + r)) * dibRowBytes;
            // Bitmap pixels are stored blue, green, red.
            for (uint32_t x = 0; x < w; ++x, dst += 3) {
                const uint32_t p = src[x];
                const unsigned a = TIFFGetA(p);
                dst[0] = OverPremultiplied(TIFFGetB(p), a, kBackBlue);
                dst[1] = OverPremultiplied(TIFFGetG(p), a, kBackGreen);
                dst[2] = OverPremultiplied(TIFFGetR(p), a, kBackRed);
            }
        }
    }
    return true;
}

}  // namespace

bool DecodeTiff(const uint8_t* data, size_t size, DibData& out, std::string& error) {
    // Null or empty input is treated as a file that could not be opened.
    if (data == nullptr || size == 0) {
        error = kOpenFailed;
        return false;
    }
    SilenceGlobalHandlers();
    // The stream is declared before `tif`, so it is destroyed after the file is closed and stays
    // valid for all of the library's reads.
    MemoryStream stream{data, static_cast<toff_t>(size), 0};
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (options == nullptr) {
        error = kOpenFailed;
        return false;
    }
    TIFFOpenOptionsSetErrorHandlerExtR(options, Quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, Quiet, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxLibraryAlloc);
    std::unique_ptr<TIFF, TiffCloser> tif(TIFFClientOpenExt("memory", "r", &stream, ReadProc,
                                                            WriteProc, SeekProc, CloseProc,
                                                            SizeProc, MapProc, UnmapProc, options));
    // The options are needed only while opening.
    TIFFOpenOptionsFree(options);
    if (!tif) {
        error = kOpenFailed;
        return false;
    }
    // Only the first page is decoded.
    const tdir_t frame = 0;
    if (TIFFSetDirectory(tif.get(), frame) == 0) {
        error = kNoPage;
        return false;
    }
    Fields f;
    // Width and height are required and must not be zero.
    if (TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &f.width) == 0 ||
        TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &f.height) == 0 || f.width == 0 ||
        f.height == 0) {
        error = kCorrupted;
        return false;
    }
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_SAMPLESPERPIXEL, &f.samples);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_BITSPERSAMPLE, &f.bits);
    // Read without a default, so that a missing tag can be told apart from min-is-white.
    f.hasPhotometric = TIFFGetField(tif.get(), TIFFTAG_PHOTOMETRIC, &f.photometric) != 0;

    // Decoding into a local and moving it out only on success keeps `out` unchanged after a
    // failure.
    DibData image;
    const bool ok = IsIndexed(tif.get(), f) ? ReadIndexed(tif.get(), f, image, error)
                                            : ReadRgba(tif.get(), image, error);
    if (!ok) {
        return false;
    }
    out = std::move(image);
    return true;
}
