#pragma once
// The picture of a spread's landed copies, kept between frames. At a = 0 a copy's place no
// longer depends on the solid's turn, slide or shrink, so while the development, the lattice,
// the face texture, the line width and OpenGL's state at the spread stay the same, the landed
// copies show the same colours and depths in every frame: they are drawn once and copied aside,
// and following frames copy them back instead of drawing them again. As copies land or leave,
// the kept picture is brought up to date where they lie.
#include <cstddef>
#include <cstdint>
#include <vector>

// Everything the landed spread's picture depends on. Plain data: equal keys, equal pictures.
struct LandedPictureKey {
    uint64_t developmentStamp = 0;
    std::vector<size_t> developmentShape;  // region, outline, triangle and edge counts
    int32_t nx = 0;
    int32_t ny = 0;
    int32_t thickLines = 0;
    int32_t preparation = 0;     // how the copies are drawn (PiecePreparation)
    uint64_t textureUploads = 0;  // any texture's contents changed
    std::vector<double> solidShape;  // the proportions of the solid the copies belong to
    // OpenGL at the spread's entry, as readLandedPictureGlState reads it: matrices, viewport,
    // clear values, the bound texture, switches and settings that the drawing meets.
    std::vector<double> glState;
    // The copies drawn: every copy from this one on, in the spread's order.
    int32_t landedFrom = 0;
};

bool operator==(const LandedPictureKey& a, const LandedPictureKey& b);
inline bool operator!=(const LandedPictureKey& a, const LandedPictureKey& b) { return !(a == b); }

// Fills key.glState from the current context.
void readLandedPictureGlState(LandedPictureKey& key);

// Copies the picture kept under `key`, or under a key that differs from it only in the copies
// landed, into the window's colour and depth buffers (within its box), and gives the kept key's landedFrom; false
// (and nothing changed) when there is no such picture or keeping is off.
bool restoreLandedPicture(const LandedPictureKey& key, int32_t& keptLandedFrom);

// Keeps the window's colour and depth under `key`, replacing what was kept: within `box` (x, y,
// width and height in window pixels), where the picture holds anything; elsewhere it is as
// cleared, and restoring leaves the window's buffers there as they are.
void keepLandedPicture(const LandedPictureKey& key, const int32_t box[4]);

// Whether pictures are being kept: on at start; it switches itself off for good when the context lacks framebuffer
// objects or a copy fails (e.g. the window's depth format cannot be matched). Tests and
// benchmarks switch it to compare.
bool landedPictureKeeping();
void setLandedPictureKeeping(bool on);

struct LandedPictureCounts {
    int64_t kept = 0;      // pictures copied aside
    int64_t restored = 0;  // frames that copied one back instead of drawing
    int64_t grown = 0;     // frames that copied back one with other copies landed, then mended it
    bool unavailable = false;  // switched off for good
};
LandedPictureCounts landedPictureCounts();
