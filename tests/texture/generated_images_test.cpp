// The seven pictures the build draws load as the program loads them.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/texture/texture_test_support.h"
#include "texture/texture.h"

namespace {

std::string imagePath(const char* name) { return std::string(QUORLIN_IMAGE_DIR) + "/" + name; }

TEST(GeneratedImages, FaceTexturesLoadAsTwoToOneAndDiffer) {
    const char* names[] = {"tex1.png", "tex2.png", "tex3.png", "tex4.png"};
    std::vector<std::vector<uint32_t>> buffers;
    for (const char* name : names) {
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

TEST(GeneratedImages, ButtonsLoadWithClearCornersAndASolidMiddle) {
    for (const char* name : {"recut.png", "reset.png", "texturebutton.png"}) {
        Velmar::Texture t;
        ASSERT_EQ(t.loadImage(imagePath(name).c_str(), GL_CLAMP, GL_LINEAR, 0, 0), 0) << name;
        EXPECT_GT(t.texWidth, t.texHeight) << name;
        EXPECT_EQ(t.pixels[0] >> 24, 0u) << name;
        EXPECT_EQ(t.pixels[(t.texHeight / 2) * t.texWidth + 3] >> 24, 255u) << name;
    }
}

}  // namespace
