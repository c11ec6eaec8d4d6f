#include "desktop/jpegdecoder.h"

#include <csetjmp>
#include <cstdio>
#include <utility>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

namespace {

// A hostile progressive file can hold thousands of tiny scans that each cost a
// pass over the whole image; real files have a dozen or so.
constexpr int kMaxScans = 1000;
// Upper bound for the library's own working memory (coefficient buffers of
// progressive files); beyond it the library fails instead of growing.
constexpr long kMaxLibraryMemory = 1024L * 1024 * 1024;

struct ErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void FailWithMessage(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    longjmp(err->jump, 1);
}

void OnError(j_common_ptr cinfo) {
    FailWithMessage(cinfo);
}

// Warnings are not printed. Running out of data is a damaged file: the library
// would pad the rest of the picture with grey, which is not the picture.
void OnMessage(j_common_ptr cinfo, int level) {
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) {
        FailWithMessage(cinfo);
    }
}

void OnOutput(j_common_ptr) {}

void OnProgress(j_common_ptr cinfo) {
    if (cinfo->is_decompressor) {
        auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
        if (dinfo->input_scan_number > kMaxScans) {
            auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
            std::snprintf(err->message, sizeof(err->message), "JPEG file has too many scans");
            longjmp(err->jump, 1);
        }
    }
}

// Decodes from memory, or from the open file when there is one.
bool DecodeFrom(const uint8_t* data, size_t size, std::FILE* file, const DrawSizeFunction& drawSize,
                DibData& out, std::string& error) {
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnError;
    err.pub.emit_message = OnMessage;
    err.pub.output_message = OnOutput;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = OnProgress;

    // Everything the longjmp may cross back over lives before setjmp and is
    // either trivially destructible or not changed after it.
    DibData* image = new DibData();
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        delete image;
        error = err.message;
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = kMaxLibraryMemory;
    cinfo.progress = &progress;
    if (file != nullptr) {
        jpeg_stdio_src(&cinfo, file);
    } else {
        jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    }
    jpeg_read_header(&cinfo, TRUE);

    bool cmyk = false;
    switch (cinfo.jpeg_color_space) {
        case JCS_GRAYSCALE:
            cinfo.out_color_space = JCS_GRAYSCALE;
            break;
        case JCS_CMYK:
        case JCS_YCCK:
            // The library gives ink values; they are turned into light below.
            cinfo.out_color_space = JCS_CMYK;
            cmyk = true;
            break;
        default:
            cinfo.out_color_space = JCS_EXT_BGR;
            break;
    }
    if (drawSize) {
        // The library scales while it transforms the blocks, which costs far
        // less than decoding every pixel and dropping most of them afterwards.
        // JPEG sides are at most 65535, so they fit.
        const PictureSize full{static_cast<int32_t>(cinfo.image_width),
                               static_cast<int32_t>(cinfo.image_height)};
        const PictureSize target = drawSize(full);
        cinfo.scale_num = static_cast<unsigned>(
            JpegScaleNumerator(full.width, full.height, target.width, target.height));
        cinfo.scale_denom = 8;
    }
    jpeg_calc_output_dimensions(&cinfo);
    const bool grey = cinfo.out_color_space == JCS_GRAYSCALE;
    if (cinfo.output_width > 0x7fffffffu || cinfo.output_height > 0x7fffffffu ||
        !image->Allocate(static_cast<int32_t>(cinfo.output_width),
                         static_cast<int32_t>(cinfo.output_height), grey ? 8 : 24)) {
        std::snprintf(err.message, sizeof(err.message), "JPEG picture is too large (%ux%u)",
                      cinfo.output_width, cinfo.output_height);
        longjmp(err.jump, 1);
    }
    image->sourceWidth = static_cast<int32_t>(cinfo.image_width);
    image->sourceHeight = static_cast<int32_t>(cinfo.image_height);
    if (grey) {
        image->palette.resize(256);
        for (uint32_t i = 0; i < 256; ++i) {
            image->palette[i] = (i << 16) | (i << 8) | i;
        }
    }
    jpeg_start_decompress(&cinfo);
    if (static_cast<int>(cinfo.output_components) != (grey ? 1 : cmyk ? 4 : 3)) {
        std::snprintf(err.message, sizeof(err.message), "Unexpected JPEG colour layout");
        longjmp(err.jump, 1);
    }

    const size_t rowBytes = image->RowBytes();
    const size_t width = static_cast<size_t>(image->width);
    // Adobe writes CMYK JPEGs with inverted samples (255 = no ink).
    const bool inverted = cinfo.saw_Adobe_marker;
    JSAMPLE* cmykRow = nullptr;
    if (cmyk) {
        cmykRow = static_cast<JSAMPLE*>((*cinfo.mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, width * 4));
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        const size_t y = cinfo.output_scanline;
        uint8_t* dst = image->bits.data() + (static_cast<size_t>(image->height) - 1 - y) * rowBytes;
        JSAMPROW row = cmyk ? cmykRow : dst;
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) {
            std::snprintf(err.message, sizeof(err.message), "JPEG data ended early");
            longjmp(err.jump, 1);
        }
        if (cmyk) {
            for (size_t x = 0; x < width; ++x) {
                const uint8_t* s = cmykRow + x * 4;
                unsigned c = s[0], m = s[1], yel = s[2], k = s[3];
                if (!inverted) {
                    c = 255 - c;
                    m = 255 - m;
                    yel = 255 - yel;
                    k = 255 - k;
                }
                dst[x * 3 + 0] = static_cast<uint8_t>((yel * k + 127) / 255);
                dst[x * 3 + 1] = static_cast<uint8_t>((m * k + 127) / 255);
                dst[x * 3 + 2] = static_cast<uint8_t>((c * k + 127) / 255);
            }
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    out = std::move(*image);
    delete image;
    return true;
}

}  // namespace

int JpegScaleNumerator(int width, int height, int drawWidth, int drawHeight) {
    if (width <= 0 || height <= 0) {
        return 8;
    }
    // The library rounds a scaled size up: ceil(size * n / 8).
    const auto scaled = [](int size, int n) { return (static_cast<int64_t>(size) * n + 7) / 8; };
    for (int n = 1; n < 8; ++n) {
        if (scaled(width, n) >= drawWidth && scaled(height, n) >= drawHeight) {
            return n;
        }
    }
    return 8;
}

bool DecodeJpeg(const uint8_t* data, size_t size, DibData& out, std::string& error) {
    return DecodeJpegToDraw(data, size, nullptr, out, error);
}

bool DecodeJpegToDraw(const uint8_t* data, size_t size, const DrawSizeFunction& drawSize,
                      DibData& out, std::string& error) {
    if (data == nullptr || size == 0) {
        error = "Empty JPEG file";
        return false;
    }
    return DecodeFrom(data, size, nullptr, drawSize, out, error);
}

bool DecodeJpegFile(std::FILE* file, const DrawSizeFunction& drawSize, DibData& out,
                    std::string& error) {
    if (file == nullptr) {
        error = "No JPEG file";
        return false;
    }
    return DecodeFrom(nullptr, 0, file, drawSize, out, error);
}
