// The Texture buffer, its colour words, the stretch to texture size, halving and upload.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "tests/texture/texture_test_support.h"
#include "texture/texture.h"

namespace {

using texture_test::bufferOf;
using texture_test::word;
using Velmar::Texture;

// Starts at 0 so that a query which writes nothing fails the ASSERT_GT in the test that uses it.
int32_t glTextureSideLimit() {
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    return limit;
}

// Fills the picture corner of the buffer with value(x, y); the rest stays black.
template <typename ValueOf>
void paintPicture(Texture& t, ValueOf value) {
    // Opaque black (alpha in the top byte) covers the padding right of `width` and below `height`.
    // Rows are then written at a stride of `texWidth`, not `width`, because the buffer is laid out
    // at texture size.
    t.fill(0xFF000000u);
    for (int32_t y = 0; y < t.height; ++y) {
        for (int32_t x = 0; x < t.width; ++x) t.pixels[y * t.texWidth + x] = value(x, y);
    }
}

// `word()` puts red in the lowest byte, so masking it out reads red back.
uint32_t redOf(uint32_t w) { return w & 0xFF; }

struct SizeCase {
    int32_t w, h, texWidth, texHeight;
};

// A side that is already a power of two stays as it is; otherwise it rounds up, e.g. 3x5 becomes
// 4x8 and 256x257 becomes 256x512. The picture size stays in `width` and `height`.
TEST(TextureAllocate, RoundsEachSideUpToAPowerOfTwo) {
    const SizeCase cases[] = {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 5, 4, 8}, {256, 257, 256, 512}};
    for (const SizeCase& c : cases) {
        Texture t;
        ASSERT_NE(t.allocate(c.w, c.h), nullptr) << c.w << "x" << c.h;
        EXPECT_EQ(t.texWidth, c.texWidth) << c.w << "x" << c.h;
        EXPECT_EQ(t.texHeight, c.texHeight) << c.w << "x" << c.h;
        EXPECT_EQ(t.width, c.w);
        EXPECT_EQ(t.height, c.h);
        EXPECT_NE(t.glName, 0u);
    }
}

// Each bad size follows a good 2x2 allocation, so a refusal must also free that earlier buffer:
// `pixels` becomes null and `fill` reports -1. A side of exactly the GL limit is still accepted.
TEST(TextureAllocate, RefusesSidesItCannotHoldAndDropsTheOldBuffer) {
    const int32_t limit = glTextureSideLimit();
    ASSERT_GT(limit, 0);
    const int32_t big = std::numeric_limits<int32_t>::max();
    const int32_t bad[][2] = {
        {0, 5},         {5, 0},         {-1, 5},    {5, -3},
        {limit + 1, 1}, {1, limit + 1}, {big, big}, {std::numeric_limits<int32_t>::min(), 1}};
    for (const auto& side : bad) {
        Texture t;
        ASSERT_NE(t.allocate(2, 2), nullptr);
        EXPECT_EQ(t.allocate(side[0], side[1]), nullptr) << side[0] << "x" << side[1];
        EXPECT_EQ(t.pixels, nullptr);
        EXPECT_EQ(t.fill(0), -1);
    }
    Texture widest;
    ASSERT_NE(widest.allocate(limit, 1), nullptr);
    EXPECT_EQ(widest.texWidth, limit);
}

// Reallocating keeps the GL texture name, and two live textures never share one.
TEST(TextureAllocate, KeepsItsTextureNameAcrossAllocations) {
    Texture t;
    Texture other;
    ASSERT_NE(t.allocate(4, 4), nullptr);
    ASSERT_NE(other.allocate(4, 4), nullptr);
    const uint32_t name = t.glName;
    ASSERT_NE(t.allocate(8, 2), nullptr);
    EXPECT_EQ(t.glName, name);
    EXPECT_NE(other.glName, name);
}

// A 3x5 picture lives in a 4x8 buffer, so 32 words are expected; fill covers the padding too. With
// no buffer, fill returns -1.
TEST(TextureFill, WritesEveryWordOfTheBuffer) {
    Texture t;
    EXPECT_EQ(t.fill(7), -1);
    ASSERT_NE(t.allocate(3, 5), nullptr);
    EXPECT_EQ(t.fill(0x12345678u), 0);
    EXPECT_EQ(bufferOf(t), std::vector<uint32_t>(32, 0x12345678u));
}

// Arguments run blue, green, red, alpha. Values truncate toward zero (12.9 gives 12, 254.99 gives
// 254, 0.99 gives 0), clamp to 0..255, and NaN becomes 0.
TEST(TexturePackColor, TruncatesAndClampsEachChannel) {
    struct Case {
        float c0, c1, c2, c3;
        uint32_t expected;
    };
    const float nan = std::nanf("");
    const Case cases[] = {
        {-3.5f, 300.0f, 12.9f, 255.0f, word(12, 255, 0, 255)},  // c0 blue, c1 green, c2 red
        {0.99f, 254.99f, 1e20f, -1e20f, word(255, 254, 0, 0)},
        {nan, 1.0f, 2.0f, 3.0f, word(2, 1, 0, 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Texture::packColor(c.c0, c.c1, c.c2, c.c3), c.expected) << c.c0 << " " << c.c1;
    }
}

// `unpackColor` gives blue from bits 16..23 as `c0` and alpha from the top byte as `c3`. Its
// floats pack back to exactly the same word.
TEST(TexturePackColor, PacksWhatWasUnpacked) {
    for (uint32_t w : {0u, 0xFF000000u, 0x01020304u, 0xFFFFFFFFu, 0x80FF007Fu}) {
        float c0, c1, c2, c3;
        Texture::unpackColor(w, c0, c1, c2, c3);
        EXPECT_EQ(c0, float((w >> 16) & 0xFF));
        EXPECT_EQ(c3, float(w >> 24));
        EXPECT_EQ(Texture::packColor(c0, c1, c2, c3), w);
    }
}

// Corner-aligned stretch from 3 to 4 columns: texture column x samples picture column x*2/3,
// giving 0, 0.67, 1.33 and 2. Red is therefore 0, 66.7, 133.3 and 200, truncated to 0, 66, 133 and
// 200. After the stretch, `width` and `height` equal the texture size.
TEST(TextureResample, StretchesCornerAligned) {
    Texture t;
    ASSERT_NE(t.allocate(3, 5), nullptr);
    // red runs 0, 100, 200 across; alpha marks the row
    paintPicture(
        t, [](int32_t x, int32_t y) { return word(uint32_t(x) * 100, 0, 0, uint32_t(y) * 50); });
    EXPECT_EQ(t.resampleToTextureSize(), 0);
    ASSERT_EQ(t.width, 4);
    ASSERT_EQ(t.height, 8);
    const uint32_t reds[] = {0, 66, 133, 200};
    for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(redOf(t.pixels[y * 4 + x]), reds[x]) << x << "," << y;
    }
    EXPECT_EQ(t.pixels[0] >> 24, 0u);
    EXPECT_EQ(t.pixels[7 * 4] >> 24, 200u);  // last picture row on the last texture row
}

// For the tall 1x3 case the texture is 1 wide, so `pixels[0..3]` are its four rows. Both
// orientations must give the same run of reds.
TEST(TextureResample, StretchesAlongOneSideWhenTheOtherIsOne) {
    for (const bool wide : {true, false}) {
        Texture t;
        ASSERT_NE(wide ? t.allocate(3, 1) : t.allocate(1, 3), nullptr);
        paintPicture(t,
                     [](int32_t x, int32_t y) { return word(uint32_t(x + y) * 100, 0, 0, 255); });
        t.resampleToTextureSize();
        EXPECT_EQ(std::vector<uint32_t>({0, 66, 133, 200}),
                  std::vector<uint32_t>({redOf(t.pixels[0]), redOf(t.pixels[1]), redOf(t.pixels[2]),
                                         redOf(t.pixels[3])}));
    }
}

// A picture whose sides are already powers of two is left bit for bit unchanged.
TEST(TextureResample, LeavesPowerOfTwoPicturesAlone) {
    Texture t;
    ASSERT_NE(t.allocate(4, 2), nullptr);
    paintPicture(
        t, [](int32_t x, int32_t y) { return word(uint32_t(x) * 7, uint32_t(y) * 9, 1, 33); });
    const std::vector<uint32_t> before = bufferOf(t);
    t.resampleToTextureSize();
    EXPECT_EQ(bufferOf(t), before);
}

// Both sides halve together until each fits its limit, and a limit of 0 sets no bound. For
// example, 8x4 with a height limit of 1 goes 4x2 then 2x1, while a side already at 1 stays 1. Each
// halving averages neighbours, so black (0) and 200 give 100, and further halvings keep 100.
TEST(TextureShrink, HalvesUntilBothSidesFit) {
    struct Case {
        int32_t w, h, maxWidth, maxHeight, texWidth, texHeight;
    };
    const Case cases[] = {
        {8, 4, 4, 0, 4, 2}, {8, 4, 0, 1, 2, 1}, {8, 4, 0, 0, 8, 4},
        {8, 4, 8, 4, 8, 4}, {8, 1, 2, 0, 2, 1},  // a side at 1 stays 1
    };
    for (const Case& c : cases) {
        Texture t;
        ASSERT_NE(t.allocate(c.w, c.h), nullptr);
        // columns alternate black and white: halving gives the grey between
        paintPicture(t, [](int32_t x, int32_t) {
            return x % 2 ? word(200, 200, 200, 255) : word(0, 0, 0, 255);
        });
        EXPECT_EQ(t.shrinkTo(c.maxWidth, c.maxHeight), 0);
        EXPECT_EQ(t.texWidth, c.texWidth) << c.maxWidth << " " << c.maxHeight;
        EXPECT_EQ(t.texHeight, c.texHeight);
        EXPECT_EQ(t.width, c.texWidth);
        EXPECT_EQ(t.height, c.texHeight);
        if (c.texWidth < c.w) {
            EXPECT_EQ(redOf(t.pixels[0]), 100u);
        }
    }
}

// Reading level 0 back as RGBA bytes must equal the buffer, so each word's bytes sit in memory as
// R, G, B, A. Upload also keeps the CPU buffer.
TEST(TextureUpload, SendsTheBufferWithItsWrapAndFilter) {
    Texture t;
    ASSERT_NE(t.allocate(4, 2), nullptr);
    paintPicture(
        t, [](int32_t x, int32_t y) { return word(uint32_t(x) * 60, uint32_t(y) * 90, 5, 200); });
    t.upload(GL_CLAMP, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, t.glName);
    std::vector<uint32_t> sent(8, 0);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, sent.data());
    EXPECT_EQ(sent, bufferOf(t));
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &value);
    EXPECT_EQ(value, GL_CLAMP);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_NEAREST);
    EXPECT_NE(t.pixels, nullptr);
}

}  // namespace
