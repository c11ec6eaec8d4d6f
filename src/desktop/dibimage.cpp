#include "desktop/dibimage.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <utility>

#include "desktop/bmpdecoder.h"
#include "desktop/gifdecoder.h"
#include "desktop/icodecoder.h"
#include "desktop/jpegdecoder.h"
#include "desktop/pngdecoder.h"
#include "desktop/tiffdecoder.h"
#include "model/atomicfile.h"

namespace {

constexpr size_t kInfoHeaderSize = 40;
constexpr size_t kFileHeaderSize = 14;
// No picture file the program shows comes near this; it keeps a stray huge
// file from being read into memory whole.
constexpr std::streamoff kMaxFileSize = 512LL * 1024 * 1024;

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
            return DecodeTiff;
    }
    return nullptr;
}

bool IsDrawable(QImage::Format f) {
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
           f == QImage::Format_ARGB32_Premultiplied;
}

}  // namespace

int CDibImage::LoadByExtension(const std::string& path) {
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
    Load(path, format);
    return 1;
}

bool CDibImage::Load(const std::string& path, DibData::Format format) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        lastError_ = "Unable to open file " + path;
        return false;
    }
    const std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxFileSize) {
        lastError_ = size < 0 ? "Unable to read file " + path : "File too large: " + path;
        return false;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        lastError_ = "Unable to read file " + path;
        return false;
    }
    return LoadFromMemory(bytes.data(), bytes.size(), format);
}

bool CDibImage::LoadFromMemory(const uint8_t* data, size_t size, DibData::Format format) {
    const DecodeFunction decode = DecoderFor(format);
    if (decode == nullptr) {
        lastError_ = "Unknown picture format";
        return false;
    }
    DibData decoded;
    std::string error;
    if (!decode(data, size, decoded, error)) {
        lastError_ = error.empty() ? std::string("Unable to decode picture") : error;
        return false;
    }
    SetPicture(std::move(decoded), format);
    return true;
}

void CDibImage::SetPicture(DibData&& data, DibData::Format format) {
    data_ = std::move(data);
    format_ = format;
    lastError_.clear();
    dib_.clear();
    dib_.reserve(kInfoHeaderSize + 4 * data_.palette.size() + data_.bits.size());
    Put32(dib_, kInfoHeaderSize);
    Put32(dib_, static_cast<uint32_t>(data_.width));
    Put32(dib_, static_cast<uint32_t>(data_.height));
    dib_.push_back(1);  // planes
    dib_.push_back(0);
    dib_.push_back(static_cast<uint8_t>(data_.bitCount));
    dib_.push_back(0);
    Put32(dib_, 0);  // no compression
    Put32(dib_, static_cast<uint32_t>(data_.bits.size()));
    Put32(dib_, 0);  // resolution unknown
    Put32(dib_, 0);
    Put32(dib_, static_cast<uint32_t>(data_.palette.size()));
    Put32(dib_, 0);
    for (uint32_t entry : data_.palette) {
        Put32(dib_, entry & 0xFFFFFF);  // blue, green, red, reserved 0
    }
    dib_.insert(dib_.end(), data_.bits.begin(), data_.bits.end());
}

uint32_t CDibImage::PixelAt(int32_t x, int32_t dibRow) const {
    const uint8_t* row = data_.bits.data() + static_cast<size_t>(dibRow) * data_.RowBytes();
    const size_t ux = static_cast<size_t>(x);
    size_t index = 0;
    switch (data_.bitCount) {
        case 1:
            index = (row[ux >> 3] >> (7 - (ux & 7))) & 1;
            break;
        case 4:
            index = (ux & 1) ? (row[ux >> 1] & 0x0F) : (row[ux >> 1] >> 4);
            break;
        case 8:
            index = row[ux];
            break;
        case 24:
        case 32: {
            const uint8_t* p = row + ux * (data_.bitCount / 8);
            return (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
        }
        default:
            return 0;
    }
    // An index past the palette of a damaged file shows as black.
    return index < data_.palette.size() ? data_.palette[index] & 0xFFFFFF : 0;
}

int CDibImage::Draw(QImage& target, int x, int y, int w, int h) const {
    if (data_.height == 0 || target.isNull() || !IsDrawable(target.format())) {
        return 0;
    }
    if (w <= 0 || h <= 0) {
        return 1;
    }
    const int64_t left = std::max<int64_t>(x, 0);
    const int64_t right = std::min<int64_t>(static_cast<int64_t>(x) + w, target.width());
    const int64_t top = std::max<int64_t>(y, 0);
    const int64_t bottom = std::min<int64_t>(static_cast<int64_t>(y) + h, target.height());
    if (left >= right || top >= bottom) {
        return 1;
    }
    // Each target pixel takes the source pixel its left-top corner falls in.
    std::vector<int32_t> column(static_cast<size_t>(right - left));
    for (int64_t dx = left; dx < right; ++dx) {
        column[static_cast<size_t>(dx - left)] = static_cast<int32_t>((dx - x) * data_.width / w);
    }
    for (int64_t dy = top; dy < bottom; ++dy) {
        const int32_t sy = static_cast<int32_t>((dy - y) * data_.height / h);
        const int32_t dibRow = data_.height - 1 - sy;
        auto* line = reinterpret_cast<uint32_t*>(target.scanLine(static_cast<int>(dy)));
        for (int64_t dx = left; dx < right; ++dx) {
            line[dx] = 0xFF000000u | PixelAt(column[static_cast<size_t>(dx - left)], dibRow);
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
    const QImage rgb = surface.convertToFormat(QImage::Format_RGB32);
    const size_t rowBytes = data.RowBytes();
    const size_t step = static_cast<size_t>(bitCount / 8);
    for (int32_t y = 0; y < data.height; ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(rgb.constScanLine(y));
        uint8_t* row = data.bits.data() + static_cast<size_t>(data.height - 1 - y) * rowBytes;
        for (int32_t x = 0; x < data.width; ++x) {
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
    std::string bytes = "BM";
    Put32(bytes, static_cast<uint32_t>(dib_.size() + kFileHeaderSize));
    Put16(bytes, 0);
    Put16(bytes, 0);
    Put32(bytes,
          static_cast<uint32_t>(kFileHeaderSize + kInfoHeaderSize + 4 * data_.palette.size()));
    bytes.append(dib_.begin(), dib_.end());
    return bytes;
}

bool CDibImage::SaveBmp(const std::string& path) const {
    if (path.empty() || path.size() >= 255) {
        lastError_ = "Invalid file name for the BMP file";
        return false;
    }
    if (data_.height == 0) {
        lastError_ = "No picture to save";
        return false;
    }
    std::string error;
    if (!WriteFileAtomically(path, BmpBytes(), &error)) {
        lastError_ = error;
        return false;
    }
    lastError_.clear();
    return true;
}

QImage CDibImage::ToQImage() const {
    if (data_.height == 0) {
        return {};
    }
    QImage image(data_.width, data_.height, QImage::Format_RGB32);
    if (image.isNull()) {
        return {};
    }
    Draw(image, 0, 0, data_.width, data_.height);
    return image;
}
