// The pixel budget: how far a picture is shrunk, and the rows that shrink it while it decodes.
#include <algorithm>
#include <cstring>

#include "texture/image_load.h"

namespace Velmar {

namespace {

// Rounds up, so an odd side keeps its last partial block: ceilDiv(4097, 2) is 2049.
int64_t ceilDiv(int64_t a, int64_t b) { return (a + b - 1) / b; }

// Writes the averages for pendingRow into the buffer and clears the sums for the next target row;
// with no pending row it does nothing.
void flushPending(ShrinkingRows& rows) {
    if (rows.pendingRow < 0) return;
    Texture& t = *rows.texture;
    uint32_t* out = t.pixels + size_t(rows.pendingRow) * size_t(t.texWidth);
    for (int32_t x = 0; x < t.width; ++x) {
        // The last block may cover fewer source columns: with sourceWidth 10 and factor 4, column
        // x = 2 averages only 10 - 8 = 2 columns.
        const int64_t columns = std::min<int64_t>(rows.factor, rows.sourceWidth - int64_t(x) * rows.factor);
        const uint64_t count = uint64_t(columns) * uint64_t(rows.pendingCount);
        uint64_t* sum = rows.sums.data() + size_t(x) * 4;
        // Adding count / 2 before dividing rounds each channel to the nearest value instead of
        // down.
        out[x] = rgbaWord(uint32_t((sum[0] + count / 2) / count), uint32_t((sum[1] + count / 2) / count),
                          uint32_t((sum[2] + count / 2) / count), uint32_t((sum[3] + count / 2) / count));
        std::fill(sum, sum + 4, 0);
    }
    rows.pendingRow = -1;
    rows.pendingCount = 0;
}

}  // namespace

int32_t decodeFactor(uint32_t w, uint32_t h) {
    if (w < 1 || h < 1 || w > kLargestPictureSide || h > kLargestPictureSide) return 0;
    if (uint64_t(w) * uint64_t(h) > kLargestPicturePixels) return 0;
    const int64_t limit = std::min<int64_t>(kBudgetSide, textureSideLimit());
    if (limit < 1) return 0;
    int32_t factor = 1;
    while (ceilDiv(w, factor) > limit || ceilDiv(h, factor) > limit) factor *= 2;
    return factor;
}

ShrinkingRows shrinkingRows(Texture& texture, int32_t sourceWidth, int32_t sourceHeight,
                            int32_t factor) {
    ShrinkingRows rows;
    rows.texture = &texture;
    rows.sourceWidth = sourceWidth;
    rows.sourceHeight = sourceHeight;
    rows.factor = factor;
    return rows;
}

bool putRow(ShrinkingRows& rows, int32_t y, const uint32_t* words) {
    Texture& t = *rows.texture;
    if (y < 0 || y >= rows.sourceHeight) return false;
    // A non-empty sums vector is the marker that the buffer exists, even at factor 1, where the
    // sums are never added to; finishRows relies on it.
    if (rows.sums.empty()) {
        const int64_t width = ceilDiv(rows.sourceWidth, rows.factor);
        if (t.allocate(int32_t(width), int32_t(ceilDiv(rows.sourceHeight, rows.factor))) == nullptr)
            return false;
        // Target rows that never receive a source row stay opaque black.
        t.fill(kOpaqueBlack);
        rows.sums.assign(size_t(width) * 4, 0);
    }
    if (rows.factor == 1) {
        std::memcpy(t.pixels + size_t(y) * size_t(t.texWidth), words, size_t(t.width) * 4);
        return true;
    }
    const int32_t target = y / rows.factor;
    // A new target row first writes out the previous one's average.
    if (target != rows.pendingRow) flushPending(rows);
    rows.pendingRow = target;
    for (int32_t x = 0; x < rows.sourceWidth; ++x) {
        uint64_t* sum = rows.sums.data() + size_t(x / rows.factor) * 4;
        for (int c = 0; c < 4; ++c) sum[c] += (words[x] >> (8 * c)) & 0xFF;
    }
    ++rows.pendingCount;
    return true;
}

bool finishRows(ShrinkingRows& rows) {
    if (rows.sums.empty()) return false;
    flushPending(rows);
    return true;
}

}  // namespace Velmar
