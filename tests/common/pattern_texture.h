#pragma once
// A 64 x 32 test texture whose colour changes across it, so that wrong texture coordinates or
// another picture show: red grows to the right, green downwards up to `green`, and blue is
// `blueOn` and `blueOff` on a checkerboard of 8-pixel squares.
#include <gtest/gtest.h>

#include <cstdint>

#include "texture/texture.h"

inline void patternTexture(Velmar::Texture& t, float green, float blueOn, float blueOff) {
    uint32_t* pixels = t.allocate(64, 32);
    ASSERT_NE(pixels, nullptr);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            pixels[y * 64 + x] = Velmar::Texture::packColor(255.0f * x / 63.0f, green * y / 31.0f,
                                                            ((x / 8 + y / 8) & 1) ? blueOn : blueOff, 255.0f);
    t.upload(GL_REPEAT, GL_LINEAR);
}
