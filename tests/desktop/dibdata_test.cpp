/*
 * Checks DibData's row size, where each row of pixels is rounded up to a multiple of four bytes,
 * and that Allocate refuses sizes and bit depths that no picture can have.
 */
#include "desktop/dibdata.h"

#include <gtest/gtest.h>

namespace {

TEST(DibData, RowsArePaddedToFourBytes) {
    struct Case {
        int width, bits;
        size_t rowBytes;
    } cases[] = {{1, 1, 4},  {33, 1, 8},  {3, 4, 4},   {9, 4, 8},  {5, 8, 8},
                 {1, 24, 4}, {3, 24, 12}, {5, 24, 16}, {7, 32, 28}};
    // For example, 33 pixels at 1 bit need 33 bits, which is 5 bytes, padded to 8. Five pixels at
    // 24 bits take 15 bytes, padded to 16.
    for (const auto& c : cases) {
        EXPECT_EQ(DibData::RowBytes(c.width, c.bits), c.rowBytes) << c.width << "x" << c.bits;
    }
}

TEST(DibData, AllocateRefusesWhatNoPictureHas) {
    DibData d;
    // A 3 x 2 picture at 24 bits has 9-byte rows padded to 12, so two rows take 24 bytes.
    EXPECT_TRUE(d.Allocate(3, 2, 24));
    EXPECT_EQ(d.bits.size(), 24u);
    // Refused: a zero or negative width or height, depths of 16 and 2 bits, and 100000 x 100000 at
    // 32 bits, which would need about 40 GB.
    for (auto [w, h, bits] : {std::tuple{0, 1, 24},
                              {1, 0, 8},
                              {-1, 5, 8},
                              {4, 4, 16},
                              {4, 4, 2},
                              {100000, 100000, 32}}) {
        DibData other;
        EXPECT_FALSE(other.Allocate(w, h, bits)) << w << "x" << h << "x" << bits;
    }
}

}  // namespace
