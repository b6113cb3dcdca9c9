/*
 * Loads raw bytes as an image under three file endings, with a capped picture size, for the fuzz
 * target and its replay test.
 */
#include "tests/texture/fuzz/load_every_ending.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>

namespace texture_fuzz {

namespace {
constexpr int64_t kLargestPicture = int64_t(1) << 20;
}

uint32_t* BoundedTexture::allocate(int32_t w, int32_t h) {
    // The 64-bit product avoids overflow (65536 by 65536 would overflow 32 bits). Pictures over
    // 1,048,576 pixels release the pixels and return nullptr.
    if (int64_t(w) * int64_t(h) > kLargestPicture) {
        releasePixels();
        return nullptr;
    }
    return Velmar::Texture::allocate(w, h);
}

void boundDecoderMemory() { setenv("JPEGMEM", "64M", 1); }

bool loadUnderEveryEnding(const uint8_t* data, size_t size, const std::string& stem,
                          Velmar::Texture& texture) {
    // Stops at the first failed write or close, or at a load result other than 0 or -1.
    for (const char* ending : {".bmp", ".png", ".jpg"}) {
        const std::string name = stem + ending;
        FILE* file = std::fopen(name.c_str(), "wb");
        if (file == nullptr) return false;
        const bool written = std::fwrite(data, 1, size, file) == size;
        if (std::fclose(file) != 0 || !written) return false;
        const int32_t result = texture.loadImage(name.c_str(), GL_REPEAT, GL_LINEAR, 0, 0);
        if (result != 0 && result != -1) return false;
    }
    return true;
}

}  // namespace texture_fuzz
