#pragma once
// Shared by the image readers of Velmar::Texture; not part of its public face.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "texture/texture.h"

namespace Velmar {

constexpr uint32_t kOpaqueBlack = 0xFF000000u;

// The pixel word whose bytes in memory are r, g, b, a.
inline uint32_t rgbaWord(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return (a << 24) | (b << 16) | (g << 8) | r;
}

// Longest texture side the current GL context accepts; 0 when there is no context to ask.
int32_t textureSideLimit();

// Pictures are decoded no larger than this on either side (nor than the GL limit): a bigger one
// is shrunk by a power of two while it is decoded, so one buffer holds at most 4096 x 4096 words.
constexpr int32_t kBudgetSide = 4096;
// Headers beyond anything a camera or scanner makes are refused before anything is allocated.
constexpr uint64_t kLargestPicturePixels = uint64_t(1) << 28;
constexpr uint32_t kLargestPictureSide = uint32_t(1) << 16;

// The power of two a w x h picture is shrunk by while decoding; 0 when it is refused (an empty or
// impossibly large header, or no GL context to hold any texture).
int32_t decodeFactor(uint32_t w, uint32_t h);

// Takes a picture's decoded rows, in any row order, and stores each block of factor x factor
// pixels as their average. The buffer is allocated when the first row arrives, so a file whose
// data never yields a row allocates nothing of the picture's size.
struct ShrinkingRows {
    Texture* texture = nullptr;
    int32_t sourceWidth = 0;
    int32_t sourceHeight = 0;
    int32_t factor = 1;
    int32_t pendingRow = -1;          // target row the sums belong to
    int32_t pendingCount = 0;         // source rows added into them
    std::vector<uint64_t> sums;       // four channels per target column
};

ShrinkingRows shrinkingRows(Texture& texture, int32_t sourceWidth, int32_t sourceHeight,
                            int32_t factor);
// Source row y as sourceWidth pixel words; false when the buffer could not be made.
bool putRow(ShrinkingRows& rows, int32_t y, const uint32_t* words);
// Writes out the last target row; false when no row ever arrived.
bool finishRows(ShrinkingRows& rows);

// What every reader does once the picture sits in the buffer and the file is closed.
int32_t finishImageLoad(Texture& texture, int32_t wrap, int32_t filter, int32_t maxWidth,
                        int32_t maxHeight);

// Decoders on an open stream (positioned at its start), filling texture's buffer without the
// common tail. 0 on success, -1 on failure; nothing of the decoder outlives the call.
int32_t decodeBmp(FILE* file, Texture& texture);
int32_t decodePng(FILE* file, Texture& texture);
int32_t decodeJpeg(FILE* file, Texture& texture);

}  // namespace Velmar
