#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <QImage>

#include "desktop/dibdata.h"

// A loaded picture as one device-independent bitmap block (40-byte info
// header, palette, bottom-up rows) with its format and the last failure text.
// Pictures are read by the project's BMP, GIF and ICO decoders and through
// libjpeg, libpng and libtiff; they are drawn stretched into a surface and
// saved as BMP files.
class CDibImage {
public:
    CDibImage() = default;

    // Loads by the lower-cased text after the last "." of the path: 1 when it
    // names a known format (the load itself may have failed, see Height() and
    // LastError()), 0 otherwise.
    // With drawSize the picture is kept only as large as it will be drawn:
    // JPEG is decoded at the smallest of its built-in scales that still
    // covers that size, other formats are shrunk once decoded (see
    // DibData::ShrinkTo). SourceWidth() and SourceHeight() keep the full size.
    int LoadByExtension(const std::string& path, const DrawSizeFunction& drawSize = nullptr);
    // Reads the file and decodes it; on failure LastError() says why and the
    // previous picture stays.
    bool Load(const std::string& path, DibData::Format format,
              const DrawSizeFunction& drawSize = nullptr);
    bool LoadFromMemory(const uint8_t* data, size_t size, DibData::Format format,
                        const DrawSizeFunction& drawSize = nullptr);

    int Width() const { return data_.width; }
    int Height() const { return data_.height; }
    // The size in the file, before any shrinking for drawing.
    int SourceWidth() const { return data_.sourceWidth; }
    int SourceHeight() const { return data_.sourceHeight; }
    bool IsEmpty() const { return data_.height == 0; }
    DibData::Format Format() const { return format_; }
    int TransparentIndex() const { return data_.transparentIndex; }
    int Frame() const { return frame_; }
    const std::string& LastError() const { return lastError_; }
    const DibData& Data() const { return data_; }
    // Info header, palette and rows in one block, as a BMP file holds them.
    // Made on first use: most pictures are only drawn, and the block would be
    // a second copy of every row.
    const std::vector<uint8_t>& DibBlock() const;

    // Stretches the whole picture into the rectangle of a 32-bit target,
    // repeating or dropping rows and columns (no averaging), clipped to the
    // target. 0 without a picture or a usable target, else 1.
    int Draw(QImage& target, int x, int y, int w, int h) const;

    // The surface as a 24- or 32-bit picture; on failure the image is empty
    // with the text "GetDIBits failed".
    static CDibImage CaptureBitmap(const QImage& surface, int bitCount = 24);

    // The picture as a BMP file: the 14-byte file header, then the block.
    // Empty without a picture.
    std::string BmpBytes() const;
    // Writes BmpBytes() to the path (shorter than 255 characters), replacing
    // any file there only once the new one is complete.
    bool SaveBmp(const std::string& path) const;
    // Writes the surface as the 24-bit BMP file CaptureBitmap(surface).SaveBmp(path)
    // writes, building the file's bytes straight from the surface instead of
    // through a captured copy. False, with the reason, when it could not.
    static bool SaveSurfaceBmp(const QImage& surface, const std::string& path, std::string* error);

    // The picture as a 32-bit image (palette pictures through their palette).
    QImage ToQImage() const;

private:
    bool LoadJpegFile(const std::string& path, const DrawSizeFunction& drawSize);
    // Takes a decoder's result: on success shrinks it for drawSize and keeps
    // it; otherwise records the failure and keeps the previous picture.
    bool Keep(bool decodedOk, DibData&& decoded, const std::string& error, DibData::Format format,
              const DrawSizeFunction& drawSize);
    void SetPicture(DibData&& data, DibData::Format format);
    uint32_t PixelAt(int32_t x, int32_t dibRow) const;

    // The info header and palette of this picture.
    std::vector<uint8_t> HeaderBlock() const;

    DibData data_;
    mutable std::vector<uint8_t> dib_;
    DibData::Format format_ = DibData::Bmp;
    int frame_ = 0;
    mutable std::string lastError_;
};
