/*
 * Loads picture files into a DibData, draws it stretched into 32-bit QImages and writes it as BMP
 * files. Loading picks a decoder from the format and reads the whole file into memory, except
 * JPEG, which is streamed from a C file handle; every decoder result passes through Keep, which
 * fills in the source size, shrinks the picture for the draw size and hands it to SetPicture.
 * SetPicture clears the failure text and drops the cached DIB block, which DibBlock rebuilds on
 * demand and BmpBytes prefixes with a file header. CaptureBitmap and SaveSurfaceBmp go the other
 * way, turning a QImage into bottom-up blue, green, red rows.
 */
#include "desktop/dibimage.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string_view>
#include <utility>

#include "desktop/bmpdecoder.h"
#include "desktop/gifdecoder.h"
#include "desktop/icodecoder.h"
#include "desktop/jpegdecoder.h"
#include "desktop/loadedtiffdecoder.h"
#include "desktop/pngdecoder.h"
#include "model/atomicfile.h"

namespace {

constexpr size_t kInfoHeaderSize = 40;
constexpr size_t kFileHeaderSize = 14;
// No picture file the program shows comes near this; it keeps a stray huge
// file from being read into memory whole.
constexpr std::streamoff kMaxFileSize = 512LL * 1024 * 1024;

// BMP headers are little-endian, so each value is written low byte first.
void Put16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
    }
}

// The 40-byte info header and the palette, as a BMP file holds them before the rows.
std::vector<uint8_t> InfoHeader(int32_t width, int32_t height, uint16_t bitCount, size_t bitsSize,
                                const std::vector<uint32_t>& palette) {
    std::vector<uint8_t> header;
    header.reserve(kInfoHeaderSize + 4 * palette.size());
    // The first field of the info header is its own size.
    Put32(header, kInfoHeaderSize);
    Put32(header, static_cast<uint32_t>(width));
    Put32(header, static_cast<uint32_t>(height));
    header.push_back(1);  // planes
    header.push_back(0);
    header.push_back(static_cast<uint8_t>(bitCount));
    header.push_back(0);
    Put32(header, 0);  // no compression
    // The size of the rows in bytes, which for uncompressed rows equals height times RowBytes.
    Put32(header, static_cast<uint32_t>(bitsSize));
    Put32(header, 0);  // resolution unknown
    Put32(header, 0);
    // Number of palette entries used; 0 for 24 and 32 bits, whose palette is empty.
    Put32(header, static_cast<uint32_t>(palette.size()));
    Put32(header, 0);
    for (uint32_t entry : palette) {
        // Only the low three bytes are kept, so the reserved byte is written as 0 whatever the
        // stored entry holds.
        Put32(header, entry & 0xFFFFFF);  // blue, green, red, reserved 0
    }
    return header;
}

// The 14-byte file header followed by the info header, for a BMP file whose
// rows take bitsSize bytes.
std::string BmpFileHeaders(const std::vector<uint8_t>& infoHeader, size_t bitsSize) {
    std::string bytes = "BM";
    // Total file size: for a 2 x 2 picture at 24 bits the rows take 8 bytes each, 16 in all, so 14
    // + 40 + 16 = 70.
    Put32(bytes, static_cast<uint32_t>(kFileHeaderSize + infoHeader.size() + bitsSize));
    Put16(bytes, 0);
    Put16(bytes, 0);
    // Offset of the rows from the start of the file, past both headers and the palette.
    Put32(bytes, static_cast<uint32_t>(kFileHeaderSize + infoHeader.size()));
    bytes.append(infoHeader.begin(), infoHeader.end());
    return bytes;
}

DecodeFunction DecoderFor(DibData::Format format) {
    switch (format) {
        case DibData::Bmp:
            return DecodeBmp;
        case DibData::Gif:
            return DecodeGif;
        case DibData::Jpeg:
            return DecodeJpeg;
        case DibData::Png:
            return DecodePng;
        case DibData::Ico:
            return DecodeIco;
        case DibData::Tiff:
            // libtiff is loaded with the first TIFF, not with the program.
            return LoadedTiffDecoder::DecodeShared;
    }
    // Reached only for a value outside the enumeration, such as an out-of-range integer cast to
    // Format.
    return nullptr;
}

// Draw writes one 32-bit word per pixel, so only formats that store four bytes per pixel in that
// layout can be targets.
bool IsDrawable(QImage::Format f) {
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
           f == QImage::Format_ARGB32_Premultiplied;
}

}  // namespace

int CDibImage::LoadByExtension(const std::string& path, const DrawSizeFunction& drawSize) {
    // "photo.JPG" gives "jpg"; a path without a dot gives an empty extension, and a dot in a
    // folder name, as in "dir.v2/file", gives "v2/file"; either way the result is 0.
    const size_t dot = path.rfind('.');
    std::string ext = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    DibData::Format format;
    if (ext == "bmp") {
        format = DibData::Bmp;
    } else if (ext == "jpg" || ext == "jpeg") {
        format = DibData::Jpeg;
    } else if (ext == "gif") {
        format = DibData::Gif;
    } else if (ext == "png") {
        format = DibData::Png;
    } else if (ext == "ico") {
        format = DibData::Ico;
    } else if (ext == "tif" || ext == "tiff") {
        format = DibData::Tiff;
    } else {
        return 0;
    }
    // The outcome of Load is not passed on; 1 means only that the extension named a format.
    Load(path, format, drawSize);
    return 1;
}

bool CDibImage::Load(const std::string& path, DibData::Format format,
                     const DrawSizeFunction& drawSize) {
    // Opening at the end lets tellg report the file size without a separate seek.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        lastError_ = "Unable to open file " + path;
        return false;
    }
    const std::streamoff size = in.tellg();
    // A negative position means the size could not be read; over kMaxFileSize the file is refused
    // before any memory is allocated.
    if (size < 0 || size > kMaxFileSize) {
        lastError_ = size < 0 ? "Unable to read file " + path : "File too large: " + path;
        return false;
    }
    if (format == DibData::Jpeg) {
        in.close();
        return LoadJpegFile(path, drawSize);
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    // A short read also fails here, so a file that shrank after its size was taken is not decoded
    // from a partly filled buffer.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        lastError_ = "Unable to read file " + path;
        return false;
    }
    in.close();
    return LoadFromMemory(bytes.data(), bytes.size(), format, drawSize);
}

bool CDibImage::LoadJpegFile(const std::string& path, const DrawSizeFunction& drawSize) {
    // A JPEG is read as it is decoded: a photo's compressed bytes are
    // megabytes that need not be in memory all at once.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    if (!file) {
        lastError_ = "Unable to open file " + path;
        return false;
    }
    // Fewer, larger reads than the library's own 4 KiB.
    std::setvbuf(file.get(), nullptr, _IOFBF, 64 * 1024);
    DibData decoded;
    std::string error;
    const bool ok = DecodeJpegFile(file.get(), drawSize, decoded, error);
    return Keep(ok, std::move(decoded), error, DibData::Jpeg, drawSize);
}

bool CDibImage::LoadFromMemory(const uint8_t* data, size_t size, DibData::Format format,
                               const DrawSizeFunction& drawSize) {
    const DecodeFunction decode = DecoderFor(format);
    if (decode == nullptr) {
        lastError_ = "Unknown picture format";
        return false;
    }
    DibData decoded;
    std::string error;
    // JPEG in memory with a draw size is decoded directly at a reduced scale; without one it goes
    // through the table like every other format.
    const bool ok = format == DibData::Jpeg && drawSize
                        ? DecodeJpegToDraw(data, size, drawSize, decoded, error)
                        : decode(data, size, decoded, error);
    return Keep(ok, std::move(decoded), error, format, drawSize);
}

bool CDibImage::Keep(bool decodedOk, DibData&& decoded, const std::string& error,
                     DibData::Format format, const DrawSizeFunction& drawSize) {
    if (!decodedOk) {
        lastError_ = error.empty() ? std::string("Unable to decode picture") : error;
        return false;
    }
    // A decoder that leaves the source size unset gets the decoded size, so SourceWidth and
    // SourceHeight are never 0 for a loaded picture.
    if (decoded.sourceWidth <= 0 || decoded.sourceHeight <= 0) {
        decoded.sourceWidth = decoded.width;
        decoded.sourceHeight = decoded.height;
    }
    // JPEG was decoded at its size already; the rest is shrunk now.
    if (drawSize && format != DibData::Jpeg) {
        // drawSize receives the full size; ShrinkTo then ignores any direction the answer does not
        // reduce, and any answer below 1.
        const PictureSize target = drawSize({decoded.sourceWidth, decoded.sourceHeight});
        decoded.ShrinkTo(target.width, target.height);
    }
    SetPicture(std::move(decoded), format);
    return true;
}

// Called only on success, which is why a failed load leaves the earlier picture in place.
void CDibImage::SetPicture(DibData&& data, DibData::Format format) {
    data_ = std::move(data);
    format_ = format;
    lastError_.clear();
    dib_.clear();
    // shrink_to_fit releases the old cached block, which would otherwise hold a second copy of the
    // previous picture's rows.
    dib_.shrink_to_fit();
}

std::vector<uint8_t> CDibImage::HeaderBlock() const {
    return InfoHeader(data_.width, data_.height, data_.bitCount, data_.bits.size(), data_.palette);
}

const std::vector<uint8_t>& CDibImage::DibBlock() const {
    // An empty picture yields an empty block, and the block is rebuilt on the next call after
    // SetPicture cleared it.
    if (dib_.empty() && data_.height != 0) {
        dib_ = HeaderBlock();
        dib_.insert(dib_.end(), data_.bits.begin(), data_.bits.end());
    }
    return dib_;
}

uint32_t CDibImage::PixelAt(int32_t x, int32_t dibRow) const {
    // dibRow indexes stored rows, 0 being the bottom row of the picture.
    const uint8_t* row = data_.bits.data() + static_cast<size_t>(dibRow) * data_.RowBytes();
    const size_t ux = static_cast<size_t>(x);
    size_t index = 0;
    switch (data_.bitCount) {
        case 1:
            // For 1 bit, the leftmost pixel is the top bit: x 10 reads byte 1 shifted right by 5.
            index = (row[ux >> 3] >> (7 - (ux & 7))) & 1;
            break;
        case 4:
            // For 4 bits, even x is the high nibble and odd x the low nibble of byte x / 2.
            index = (ux & 1) ? (row[ux >> 1] & 0x0F) : (row[ux >> 1] >> 4);
            break;
        case 8:
            index = row[ux];
            break;
        case 24:
        case 32: {
            const uint8_t* p = row + ux * (data_.bitCount / 8);
            // Stored blue, green, red becomes 0x00RRGGBB, the same layout as a palette entry.
            return (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
        }
        default:
            return 0;
    }
    // An index past the palette of a damaged file shows as black.
    return index < data_.palette.size() ? data_.palette[index] & 0xFFFFFF : 0;
}

int CDibImage::Draw(QImage& target, int x, int y, int w, int h) const {
    // 0 for no picture or an unusable target; an empty or fully clipped rectangle still counts as
    // drawn and gives 1.
    if (data_.height == 0 || target.isNull() || !IsDrawable(target.format())) {
        return 0;
    }
    if (w <= 0 || h <= 0) {
        return 1;
    }
    // 64-bit bounds keep x + w from overflowing before clipping to the target.
    const int64_t left = std::max<int64_t>(x, 0);
    const int64_t right = std::min<int64_t>(static_cast<int64_t>(x) + w, target.width());
    const int64_t top = std::max<int64_t>(y, 0);
    const int64_t bottom = std::min<int64_t>(static_cast<int64_t>(y) + h, target.height());
    if (left >= right || top >= bottom) {
        return 1;
    }
    // Each target pixel takes the source pixel its left-top corner falls in.
    // 24 and 32 bits are read straight from the rows, at byte offsets
    // worked out once per column; the rest through the palette.
    const bool direct = data_.bitCount == 24 || data_.bitCount == 32;
    const size_t step = direct ? data_.bitCount / 8u : 1u;
    std::vector<size_t> column(static_cast<size_t>(right - left));
    for (int64_t dx = left; dx < right; ++dx) {
        column[static_cast<size_t>(dx - left)] =
            static_cast<size_t>((dx - x) * data_.width / w) * step;
    }
    const size_t rowBytes = data_.RowBytes();
    for (int64_t dy = top; dy < bottom; ++dy) {
        // sy counts from the top of the picture, so it is turned into the bottom-up stored row.
        const int32_t sy = static_cast<int32_t>((dy - y) * data_.height / h);
        const int32_t dibRow = data_.height - 1 - sy;
        // Points straight at the first clipped pixel of the target row; this relies on the 32-bit
        // formats checked above.
        auto* line = reinterpret_cast<uint32_t*>(target.scanLine(static_cast<int>(dy))) + left;
        const size_t count = static_cast<size_t>(right - left);
        if (direct) {
            const uint8_t* row = data_.bits.data() + static_cast<size_t>(dibRow) * rowBytes;
            for (size_t i = 0; i < count; ++i) {
                const uint8_t* p = row + column[i];
                // Alpha is forced to 0xFF, so every drawn pixel is opaque whatever the target's
                // alpha handling.
                line[i] = 0xFF000000u | (static_cast<uint32_t>(p[2]) << 16) |
                          (static_cast<uint32_t>(p[1]) << 8) | p[0];
            }
        } else {
            for (size_t i = 0; i < count; ++i) {
                // Palette pixels are looked up one by one; a bad index gives black.
                line[i] = 0xFF000000u | PixelAt(static_cast<int32_t>(column[i]), dibRow);
            }
        }
    }
    return 1;
}

CDibImage CDibImage::CaptureBitmap(const QImage& surface, int bitCount) {
    CDibImage image;
    DibData data;
    if (surface.isNull() || (bitCount != 24 && bitCount != 32) ||
        !data.Allocate(surface.width(), surface.height(), bitCount)) {
        image.lastError_ = "GetDIBits failed";
        return image;
    }
    // After conversion every scanline pixel is a 0xFFRRGGBB word, whatever the surface's own
    // format.
    const QImage rgb = surface.convertToFormat(QImage::Format_RGB32);
    const size_t rowBytes = data.RowBytes();
    const size_t step = static_cast<size_t>(bitCount / 8);
    for (int32_t y = 0; y < data.height; ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(rgb.constScanLine(y));
        // The top surface row goes into the last stored row, keeping the bottom-up order.
        uint8_t* row = data.bits.data() + static_cast<size_t>(data.height - 1 - y) * rowBytes;
        for (int32_t x = 0; x < data.width; ++x) {
            // At 32 bits the fourth byte of each pixel stays 0 from Allocate.
            uint8_t* p = row + static_cast<size_t>(x) * step;
            p[0] = static_cast<uint8_t>(line[x] & 0xFF);
            p[1] = static_cast<uint8_t>((line[x] >> 8) & 0xFF);
            p[2] = static_cast<uint8_t>((line[x] >> 16) & 0xFF);
        }
    }
    image.SetPicture(std::move(data), DibData::Bmp);
    return image;
}

std::string CDibImage::BmpBytes() const {
    if (data_.height == 0) {
        return {};
    }
    std::string bytes = BmpFileHeaders(HeaderBlock(), data_.bits.size());
    bytes.reserve(bytes.size() + data_.bits.size());
    bytes.append(data_.bits.begin(), data_.bits.end());
    return bytes;
}

bool CDibImage::SaveSurfaceBmp(const QImage& surface, const std::string& path, std::string* error) {
    // Stores the text only when the caller gave a place for it, and returns false so every failure
    // can return it directly.
    const auto fail = [error](const std::string& text) {
        if (error != nullptr) {
            *error = text;
        }
        return false;
    };
    // Empty paths and paths of 255 characters or more are refused before any work.
    if (path.empty() || path.size() >= 255) {
        return fail("Invalid file name for the BMP file");
    }
    if (surface.isNull()) {
        return fail("GetDIBits failed");
    }
    const QImage rgb = surface.convertToFormat(QImage::Format_RGB32);
    const int32_t width = rgb.width();
    const int32_t height = rgb.height();
    const size_t rowBytes = DibData::RowBytes(width, 24);
    const size_t bitsSize = rowBytes * static_cast<size_t>(height);
    const std::string headers =
        BmpFileHeaders(InfoHeader(width, height, 24, bitsSize, {}), bitsSize);
    // Every byte is written below, so the buffer is left uncleared rather
    // than filled twice.
    const size_t total = headers.size() + bitsSize;
    // Headers and rows are built in one buffer so the whole file goes to the writer in a single
    // call.
    const std::unique_ptr<char[]> bytes(new char[total]);
    std::copy(headers.begin(), headers.end(), bytes.get());
    const size_t pixelBytes = static_cast<size_t>(width) * 3;
    for (int32_t y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(rgb.constScanLine(y));
        auto* row = reinterpret_cast<uint8_t*>(bytes.get()) + headers.size() +
                    static_cast<size_t>(height - 1 - y) * rowBytes;
        // Only the padding after the pixels is zeroed: width 3 has 9 pixel bytes in a 12-byte row,
        // so 3 bytes are cleared.
        std::fill(row + pixelBytes, row + rowBytes, uint8_t{0});
        for (int32_t x = 0; x < width; ++x) {
            row[0] = static_cast<uint8_t>(line[x] & 0xFF);
            row[1] = static_cast<uint8_t>((line[x] >> 8) & 0xFF);
            row[2] = static_cast<uint8_t>((line[x] >> 16) & 0xFF);
            row += 3;
        }
    }
    std::string why;
    // The bytes are written with WriteFileAtomically, and its failure text becomes the reason
    // returned.
    if (!WriteFileAtomically(path, std::string_view(bytes.get(), total), &why)) {
        return fail(why);
    }
    return true;
}

bool CDibImage::SaveBmp(const std::string& path) const {
    if (path.empty() || path.size() >= 255) {
        // lastError_ is mutable, so this const method can still record why saving failed.
        lastError_ = "Invalid file name for the BMP file";
        return false;
    }
    if (data_.height == 0) {
        lastError_ = "No picture to save";
        return false;
    }
    std::string error;
    // BmpBytes is not empty here because the height was checked just above.
    if (!WriteFileAtomically(path, BmpBytes(), &error)) {
        lastError_ = error;
        return false;
    }
    // A successful save clears any earlier failure text.
    lastError_.clear();
    return true;
}

QImage CDibImage::ToQImage() const {
    if (data_.height == 0) {
        return {};
    }
    QImage image(data_.width, data_.height, QImage::Format_RGB32);
    // A failed allocation of the QImage gives a null image, returned as an empty one.
    if (image.isNull()) {
        return {};
    }
    // Drawing at the picture's own size maps each column and row to itself, copying pixels one to
    // one.
    Draw(image, 0, 0, data_.width, data_.height);
    return image;
}
