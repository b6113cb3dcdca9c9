#pragma once
// What the fuzz target does with one input, shared with the test that replays its files.
#include <cstddef>
#include <cstdint>
#include <string>

#include "texture/texture.h"

namespace texture_fuzz {

// A Texture that turns down pictures of more than a million pixels, so that one input stays
// quick and small; everything past the size check is the real code.
class BoundedTexture : public Velmar::Texture {
public:
    uint32_t* allocate(int32_t w, int32_t h) override;
};

// Caps the JPEG library's own working memory (its buffers for multi-scan files), for the same
// reason. Call before the first load.
void boundDecoderMemory();

// Writes the bytes under each of the names "<stem>.bmp", "<stem>.png", "<stem>.jpg" and loads
// them into texture; false when a load gave anything but 0 or -1.
bool loadUnderEveryEnding(const uint8_t* data, size_t size, const std::string& stem,
                          Velmar::Texture& texture);

}  // namespace texture_fuzz
