#pragma once
// Shared by the image readers of Velmar::Texture; not part of its public face.
#include <cstdint>
#include <cstdio>

#include "texture/texture.h"

namespace Velmar {

constexpr uint32_t kOpaqueBlack = 0xFF000000u;

// The pixel word whose bytes in memory are r, g, b, a.
inline uint32_t rgbaWord(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return (a << 24) | (b << 16) | (g << 8) | r;
}

// Longest texture side the current GL context accepts; 0 when there is no context to ask.
int32_t textureSideLimit();

// What every reader does once the picture sits in the buffer and the file is closed.
int32_t finishImageLoad(Texture& texture, int32_t wrap, int32_t filter, int32_t maxWidth,
                        int32_t maxHeight);

// Decoders on an open stream (positioned at its start), filling texture's buffer without the
// common tail. 0 on success, -1 on failure; nothing of the decoder outlives the call.
int32_t decodeBmp(FILE* file, Texture& texture);
int32_t decodePng(FILE* file, Texture& texture);
int32_t decodeJpeg(FILE* file, Texture& texture);

}  // namespace Velmar
