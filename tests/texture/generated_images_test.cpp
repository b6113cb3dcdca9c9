// The seven pictures the build draws load as the program loads them.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/texture/texture_test_support.h"
#include "texture/picture_files.h"
#include "texture/texture.h"

namespace {

std::string imagePath(const char* name) { return std::string(QUORLIN_IMAGE_DIR) + "/" + name; }

TEST(GeneratedImages, FaceTexturesLoadAsTwoToOneAndDiffer) {
    std::vector<std::vector<uint32_t>> buffers;
    for (const char* name : kFacePictureFiles) {
        Velmar::Texture t;
        ASSERT_EQ(t.loadImage(imagePath(name).c_str(), GL_REPEAT, GL_LINEAR, 0, 0), 0) << name;
        EXPECT_EQ(t.texWidth, 2 * t.texHeight) << name;
        EXPECT_EQ(t.pixels[0] >> 24, 255u) << name << " is opaque";
        buffers.push_back(texture_test::bufferOf(t));
    }
    for (size_t i = 0; i < buffers.size(); ++i) {
        for (size_t j = i + 1; j < buffers.size(); ++j)
            EXPECT_NE(buffers[i], buffers[j]) << i << " " << j;
    }
}

// Brightness, 0 to 1, of a pixel word.
double luma(uint32_t word) {
    float r, g, b, a;
    Velmar::Texture::unpackColor(word, r, g, b, a);
    return (0.299 * r + 0.587 * g + 0.114 * b) / 255.0;
}

// Brightness of a texture's pixel at net point (u, v): texture coordinates (u / 2, 1 - v), the
// picture's top row first.
double lumaAt(const Velmar::Texture& t, double u, double v) {
    int32_t column = std::min(t.texWidth - 1, static_cast<int32_t>(u / 2.0 * t.texWidth));
    int32_t row = std::min(t.texHeight - 1, static_cast<int32_t>((1.0 - v) * t.texHeight));
    return luma(t.pixels[row * t.texWidth + column]);
}

// The finished cut lines are grey 0.4: every part of every picture is clearly lighter, so no
// line work in a picture looks like a cut. The edge between faces 0 and 1 (net x + y = 1) is
// lighter on average than a parallel line beside it: the faces' borders are marked.
TEST(GeneratedImages, NothingAsDarkAsACutAndTheFaceBordersMarked) {
    for (const char* name : kFacePictureFiles) {
        SCOPED_TRACE(name);
        Velmar::Texture t;
        ASSERT_EQ(t.loadImage(imagePath(name).c_str(), GL_REPEAT, GL_LINEAR, 0, 0), 0);
        double darkest = 1.0;
        for (int32_t i = 0; i < t.texWidth * t.texHeight; ++i) darkest = std::min(darkest, luma(t.pixels[i]));
        EXPECT_GT(darkest, 0.5);
        double onEdge = 0, beside = 0;
        for (int k = 1; k < 200; ++k) {
            double u = k / 200.0;
            onEdge += lumaAt(t, u, 1.0 - u);
            beside += lumaAt(t, u * 0.9, 0.9 - u * 0.9);
        }
        EXPECT_GT(onEdge / 199, beside / 199 + 0.03);
    }
}

TEST(GeneratedImages, ButtonsLoadWithClearCornersAndASolidMiddle) {
    for (const char* name : kButtonPictureFiles) {
        Velmar::Texture t;
        ASSERT_EQ(t.loadImage(imagePath(name).c_str(), GL_CLAMP, GL_LINEAR, 0, 0), 0) << name;
        EXPECT_GT(t.texWidth, t.texHeight) << name;
        EXPECT_EQ(t.pixels[0] >> 24, 0u) << name;
        EXPECT_EQ(t.pixels[(t.texHeight / 2) * t.texWidth + 3] >> 24, 255u) << name;
    }
}

}  // namespace
