/*
 * Decodes a PNG held in memory into a bottom-up bitmap with libpng, mixing any see-through pixels
 * with a fixed background colour. Palette files, and grey files without transparency, stay indexed
 * at 1, 4 or 8 bits with a built palette. Every other file is read as 8-bit RGBA and flattened to
 * 24-bit blue-green-red rows. libpng reports errors through OnError, which stores the text and
 * longjumps back into DecodePng's cleanup branch. ReadFromBuffer feeds the input from a cursor
 * over the caller's bytes.
 */
#include "desktop/pngdecoder.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace {

// Pictures are shown over this colour where they are see-through.
constexpr unsigned kBackRed = 31;
constexpr unsigned kBackGreen = 127;
constexpr unsigned kBackBlue = 255;

struct Source {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

struct ErrorText {
    char text[256];
};

void ReadFromBuffer(png_structp png, png_bytep dest, size_t length) {
    auto* src = static_cast<Source*>(png_get_io_ptr(png));
    // pos never passes size, so the subtraction stays in range, and a short read raises a libpng
    // error instead of copying past the buffer.
    if (length > src->size - src->pos) {
        png_error(png, "PNG data ended early");
    }
    std::memcpy(dest, src->data + src->pos, length);
    src->pos += length;
}

void OnError(png_structp png, png_const_charp message) {
    auto* err = static_cast<ErrorText*>(png_get_error_ptr(png));
    // The message is copied before the jump because the handler in DecodePng only sees err.text.
    std::snprintf(err->text, sizeof(err->text), "%s", message != nullptr ? message : "PNG error");
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Straight alpha over the background colour, rounded.
inline uint8_t Over(unsigned colour, unsigned alpha, unsigned back) {
    // Example: colour 200 at alpha 128 over 31 gives (25600 + 3937 + 127) / 255 = 116.
    return static_cast<uint8_t>((colour * alpha + back * (255 - alpha) + 127) / 255);
}

inline uint32_t PaletteEntry(unsigned r, unsigned g, unsigned b) {
    // Entries are 0x00RRGGBB.
    return (r << 16) | (g << 8) | b;
}

enum class Route { Palette, Grey, Colour };

}  // namespace

bool DecodePng(const uint8_t* data, size_t size, DibData& out, std::string& error) {
    if (data == nullptr || size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        error = "Not a PNG file";
        return false;
    }
    ErrorText err{};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &err, OnError, OnWarning);
    if (png == nullptr) {
        error = "Unable to create PNG reader";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "Unable to create PNG reader";
        return false;
    }
    Source src{data, size, 0};
    png_set_read_fn(png, &src, ReadFromBuffer);

    // Owned through plain pointers: a longjmp must not skip destructors.
    DibData* image = new DibData();
    // This is volatile because it is assigned after setjmp and read in the handler, where a
    // non-volatile local would have no defined value.
    uint8_t* volatile rgba = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        delete image;
        delete[] rgba;
        error = err.text;
        return false;
    }

    png_read_info(png, info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 0;
    int colourType = 0;
    int interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colourType, &interlace, nullptr, nullptr);
    // Both sides must fit the signed 32-bit sizes that Allocate takes.
    if (width > 0x7fffffffu || height > 0x7fffffffu) {
        png_error(png, "PNG picture is too large");
    }
    const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;

    Route route = Route::Colour;
    int dibBits = 24;
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        route = Route::Palette;
    } else if (colourType == PNG_COLOR_TYPE_GRAY && !hasTrns) {
        route = Route::Grey;
    }

    if (route != Route::Colour) {
        // Indices and grey levels keep the file's depth where a bitmap has it;
        // 2-bit samples are widened to one byte each. Bit order is the same.
        if (depth == 1 || depth == 4 || depth == 8) {
            dibBits = depth;
        } else if (depth == 2) {
            png_set_packing(png);
            dibBits = 8;
        } else {  // 16-bit grey
            png_set_scale_16(png);
            dibBits = 8;
        }
    } else {
        png_set_expand(png);  // palette-free low depths to 8 bits, tRNS to alpha
        png_set_gray_to_rgb(png);
        png_set_scale_16(png);
        // Files with neither an alpha channel nor tRNS get an opaque filler, so every colour-route
        // row is four bytes per pixel.
        if ((colourType & PNG_COLOR_MASK_ALPHA) == 0 && !hasTrns) {
            png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
        }
    }
    // Adam7 files report seven passes and others one. png_read_update_info must follow so that row
    // sizes reflect the transforms set above.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    if (!image->Allocate(static_cast<int32_t>(width), static_cast<int32_t>(height), dibBits)) {
        // The message goes into err.text, and the jump lands in the setjmp branch, which frees
        // everything and copies the text out.
        std::snprintf(err.text, sizeof(err.text), "PNG picture is too large (%ux%u)",
                      static_cast<unsigned>(width), static_cast<unsigned>(height));
        png_longjmp(png, 1);
    }
    const size_t rowBytes = image->RowBytes();
    const size_t libRowBytes = png_get_rowbytes(png, info);
    const size_t w = width;
    const size_t h = height;
    // Row y of the picture is stored at bitmap row h-1-y, so the first PNG row ends up last in
    // memory.
    auto dibRow = [&](size_t y) { return image->bits.data() + (h - 1 - y) * rowBytes; };

    if (route == Route::Palette) {
        png_colorp plte = nullptr;
        int count = 0;
        if (png_get_PLTE(png, info, &plte, &count) == 0 || plte == nullptr) {
            png_error(png, "PNG palette missing");
        }
        png_bytep alpha = nullptr;
        int alphaCount = 0;
        if (hasTrns) {
            png_get_tRNS(png, info, &alpha, &alphaCount, nullptr);
        }
        // See-through entries are mixed with the background once, so the
        // picture keeps its palette depth. Indices past the file's palette
        // read as black.
        image->palette.assign(size_t{1} << dibBits, 0);
        // The loop stops at the smaller of the file's palette and the bitmap's 2^bits entries.
        for (int i = 0; i < count && i < static_cast<int>(image->palette.size()); ++i) {
            const unsigned a = (alpha != nullptr && i < alphaCount) ? alpha[i] : 255;
            image->palette[i] =
                PaletteEntry(Over(plte[i].red, a, kBackRed), Over(plte[i].green, a, kBackGreen),
                             Over(plte[i].blue, a, kBackBlue));
        }
    } else if (route == Route::Grey) {
        // 16-bit grey was scaled to 8 bits, so it gets 256 levels, while 4-bit grey spreads as
        // i*17, from 0 to 255.
        const unsigned levels = depth == 16 ? 256u : (1u << depth);
        image->palette.assign(size_t{1} << dibBits, 0);
        for (unsigned i = 0; i < levels; ++i) {
            const unsigned v = i * 255 / (levels - 1);
            image->palette[i] = PaletteEntry(v, v, v);
        }
    }

    if (route != Route::Colour) {
        // Indexed rows go straight into the bitmap, so libpng's row must fit inside the bitmap's
        // row.
        if (libRowBytes > rowBytes) {
            png_error(png, "Unexpected PNG row layout");
        }
        // Each interlace pass reads into the same bitmap rows, adding the pixels of that pass.
        for (int pass = 0; pass < passes; ++pass) {
            for (size_t y = 0; y < h; ++y) {
                png_read_row(png, dibRow(y), nullptr);
            }
        }
    } else {
        if (libRowBytes != w * 4) {
            png_error(png, "Unexpected PNG row layout");
        }
        // Interlaced passes fill rows in several visits, so they need the
        // whole picture; otherwise one row at a time is enough.
        const size_t bufferRows = passes > 1 ? h : 1;
        rgba = new (std::nothrow) uint8_t[libRowBytes * bufferRows];
        if (rgba == nullptr) {
            png_error(png, "No memory for PNG rows");
        }
        auto convert = [&](const uint8_t* s, uint8_t* d) {
            for (size_t x = 0; x < w; ++x, s += 4, d += 3) {
                // Output is blue, green, red, the byte order of a 24-bit bitmap.
                d[0] = Over(s[2], s[3], kBackBlue);
                d[1] = Over(s[1], s[3], kBackGreen);
                d[2] = Over(s[0], s[3], kBackRed);
            }
        };
        if (passes > 1) {
            for (int pass = 0; pass < passes; ++pass) {
                for (size_t y = 0; y < h; ++y) {
                    png_read_row(png, rgba + y * libRowBytes, nullptr);
                }
            }
            for (size_t y = 0; y < h; ++y) {
                convert(rgba + y * libRowBytes, dibRow(y));
            }
        } else {
            for (size_t y = 0; y < h; ++y) {
                png_read_row(png, rgba, nullptr);
                convert(rgba, dibRow(y));
            }
        }
    }
    // The image is moved into out only after a full read; on any failure out is left as it was.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    delete[] rgba;
    out = std::move(*image);
    delete image;
    return true;
}
