// The pixel budget's arithmetic: how far a picture is shrunk, and the averaging of partial blocks
// at its right and bottom edges whatever order the rows come in.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/texture/texture_test_support.h"
#include "texture/image_load.h"

namespace {

using texture_test::word;

TEST(PixelBudget, FactorFromTheHeader) {
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    ASSERT_GE(limit, 4096) << "these cases assume the budget lies beneath the GL limit";
    struct Case {
        uint32_t w, h;
        int32_t factor;
    } cases[] = {
        {1, 1, 1},          {4096, 4096, 1},   {4097, 1, 2},      {1, 8200, 4},
        {6000, 4000, 2},    {40000, 16, 16},   {65536, 4096, 16}, {16384, 16384, 4},
        {16385, 16384, 0},  {65537, 1, 0},     {0, 5, 0},         {5, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Velmar::decodeFactor(c.w, c.h), c.factor) << c.w << " x " << c.h;
}

// A 5 x 3 picture halved: blocks of 2 x 2, 1 x 2 at the right, 2 x 1 at the bottom, 1 x 1 in
// the corner, each the rounded mean of its pixels; rows given bottom first, as a BMP stores them.
TEST(PixelBudget, PartialBlocksAveragedInAnyRowOrder) {
    const int32_t w = 5, h = 3;
    auto red = [](int32_t x, int32_t y) { return uint32_t(10 * x + 100 * y); };
    Velmar::Texture t;
    Velmar::ShrinkingRows rows = Velmar::shrinkingRows(t, w, h, 2);
    for (int32_t y = h - 1; y >= 0; --y) {
        std::vector<uint32_t> line(w);
        for (int32_t x = 0; x < w; ++x) line[x] = word(red(x, y), 7, 0, 255);
        ASSERT_TRUE(Velmar::putRow(rows, y, line.data()));
    }
    ASSERT_TRUE(Velmar::finishRows(rows));
    ASSERT_EQ(t.width, 3);
    ASSERT_EQ(t.height, 2);
    const uint32_t expected[2][3] = {{55, 75, 90}, {205, 225, 240}};  // e.g. (0+10+100+110)/4 = 55
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 3; ++x)
            EXPECT_EQ(t.pixels[y * t.texWidth + x], word(expected[y][x], 7, 0, 255)) << x << "," << y;
    EXPECT_FALSE(Velmar::putRow(rows, h, std::vector<uint32_t>(w).data())) << "a row past the picture";
}

TEST(PixelBudget, NoRowNoBuffer) {
    Velmar::Texture t;
    Velmar::ShrinkingRows rows = Velmar::shrinkingRows(t, 16384, 16384, 4);
    EXPECT_FALSE(Velmar::finishRows(rows));
    EXPECT_EQ(t.pixels, nullptr);
}

}  // namespace
