#pragma once

#include <cstdint>
#include <string>

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include "desktop/dibimage.h"

// Pictures and folders for the wallpaper tests: real BMP files written with
// the program's own writer into a fresh temporary folder.
namespace wallpapertest {

// QRgb of a 0x00BBGGRR colour.
inline QRgb Rgb(std::uint32_t colorref) {
    return qRgb(static_cast<int>(colorref & 0xFF), static_cast<int>((colorref >> 8) & 0xFF),
                static_cast<int>((colorref >> 16) & 0xFF));
}

// A w x h picture of one colour with 4 x 4 blocks of other colours in its
// corners, so placement and scaling can be read off the corners (a block
// survives shrinking by up to four).
struct TestPicture {
    static constexpr QRgb kFill = 0xFF3366CC;
    static constexpr QRgb kTopLeft = 0xFFFF0000;
    static constexpr QRgb kTopRight = 0xFF00FF00;
    static constexpr QRgb kBottomLeft = 0xFF0000FF;
    static constexpr QRgb kBottomRight = 0xFFFFFF00;

    static QImage Make(int w, int h, QRgb fill = kFill) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(fill);
        for (int dy = 0; dy < 4; ++dy) {
            for (int dx = 0; dx < 4; ++dx) {
                image.setPixel(dx, dy, kTopLeft);
                image.setPixel(w - 1 - dx, dy, kTopRight);
                image.setPixel(dx, h - 1 - dy, kBottomLeft);
                image.setPixel(w - 1 - dx, h - 1 - dy, kBottomRight);
            }
        }
        return image;
    }
};

// Writes the image as a 24-bit BMP; false when that failed.
inline bool WriteBmp(const QImage& image, const std::string& path) {
    return CDibImage::CaptureBitmap(image, 24).SaveBmp(path);
}

// A QGuiApplication for text drawing, made once for the whole test program.
inline void EnsureGuiApplication() {
    if (QGuiApplication::instance() == nullptr) {
        // Text drawing needs no display; never reach for one.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        static int argc = 1;
        static char name[] = "zrv_desktop_tests";
        static char* argv[] = {name, nullptr};
        static QGuiApplication app(argc, argv);
    }
}

}  // namespace wallpapertest
