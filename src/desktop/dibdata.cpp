#include "desktop/dibdata.h"

namespace {
// Large enough for any real picture, small enough that a hostile header cannot
// make the program allocate gigabytes.
constexpr int64_t kMaxPixels = 256LL * 1024 * 1024;
}  // namespace

bool DibData::Allocate(int32_t w, int32_t h, int bits) {
    if (w <= 0 || h <= 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) ||
        static_cast<int64_t>(w) * h > kMaxPixels) {
        return false;
    }
    width = w;
    height = h;
    bitCount = static_cast<uint16_t>(bits);
    this->bits.assign(RowBytes() * static_cast<size_t>(h), 0);
    palette.clear();
    transparentIndex = -1;
    return true;
}
