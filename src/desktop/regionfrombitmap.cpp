#include "desktop/regionfrombitmap.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include <QRect>

namespace {

struct ChannelRange {
    int low;
    int high;
};

ChannelRange Range(std::uint32_t key, std::uint32_t tolerance, int shift) {
    const int k = static_cast<int>((key >> shift) & 0xFF);
    const int t = static_cast<int>((tolerance >> shift) & 0xFF);
    return {k, std::min(k + t, 255)};
}

bool Within(int c, const ChannelRange& r) {
    return c >= r.low && c <= r.high;
}

}  // namespace

QRegion RegionFromBitmap(const QImage& bitmap, std::uint32_t key, std::uint32_t tolerance) {
    if (bitmap.isNull()) {
        return QRegion();
    }
    // One fixed layout lets the scan read whole rows instead of going through
    // pixel() for each pixel; alpha takes no part in the test.
    const QImage image =
        bitmap.format() == QImage::Format_RGB32 || bitmap.format() == QImage::Format_ARGB32
            ? bitmap
            : bitmap.convertToFormat(QImage::Format_ARGB32);
    const ChannelRange red = Range(key, tolerance, 0);
    const ChannelRange green = Range(key, tolerance, 8);
    const ChannelRange blue = Range(key, tolerance, 16);

    const int width = image.width();
    const int height = image.height();
    // Each row on its own is one band of separate runs, which setRects takes
    // as it is; the rows are then merged pairwise so that the union work
    // grows with n log n rather than with the square of the rectangle count.
    std::vector<QRegion> rows;
    std::vector<QRect> runs;
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        runs.clear();
        int x = 0;
        while (x < width) {
            while (x < width && Within(qRed(line[x]), red) && Within(qGreen(line[x]), green) &&
                   Within(qBlue(line[x]), blue)) {
                ++x;
            }
            const int start = x;
            while (x < width && !(Within(qRed(line[x]), red) && Within(qGreen(line[x]), green) &&
                                  Within(qBlue(line[x]), blue))) {
                ++x;
            }
            if (x > start) {
                runs.emplace_back(start, y, x - start, 1);
            }
        }
        if (!runs.empty()) {
            QRegion row;
            row.setRects(runs.data(), static_cast<int>(runs.size()));
            rows.push_back(std::move(row));
        }
    }
    if (rows.empty()) {
        return QRegion();
    }
    while (rows.size() > 1) {
        std::vector<QRegion> merged;
        merged.reserve((rows.size() + 1) / 2);
        for (std::size_t i = 0; i + 1 < rows.size(); i += 2) {
            merged.push_back(rows[i].united(rows[i + 1]));
        }
        if (rows.size() % 2 == 1) {
            merged.push_back(std::move(rows.back()));
        }
        rows = std::move(merged);
    }
    return rows.front();
}

int NotifierShapeWidth(int bitmapWidth) {
    if (bitmapWidth <= 0) {
        return 0;
    }
    return bitmapWidth - bitmapWidth % 4;
}

QRegion NotifierShapeRegion(const QImage& skin, std::uint32_t transparent) {
    const int width = NotifierShapeWidth(skin.width());
    if (width == 0 || skin.height() <= 0) {
        return QRegion();
    }
    // An exact colour match is the keyed test with no tolerance.
    return RegionFromBitmap(skin.copy(0, 0, width, skin.height()), transparent, 0);
}
