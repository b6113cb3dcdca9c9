#pragma once
// The picture of a spread whose copies have all landed, kept between frames. At a = 0 a copy's
// place no longer depends on the solid's turn, slide or shrink, so while the development, the
// lattice, the face texture, the line width and OpenGL's state at the spread stay the same,
// every such frame shows the same colours and depths: the first is drawn and copied aside, the
// following ones copy it back instead of drawing every copy again.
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
    // OpenGL at the spread's entry, as readLandedPictureGlState reads it: matrices, viewport,
    // clear values, the bound texture, switches and settings that the drawing meets.
    std::vector<double> glState;
};

bool operator==(const LandedPictureKey& a, const LandedPictureKey& b);
inline bool operator!=(const LandedPictureKey& a, const LandedPictureKey& b) { return !(a == b); }

// Fills key.glState from the current context.
void readLandedPictureGlState(LandedPictureKey& key);

// Copies the picture kept under `key` into the window's colour and depth buffers; false (and
// nothing changed) when none is kept under that key or keeping is off.
bool restoreLandedPicture(const LandedPictureKey& key);

// Keeps the window's colour and depth under `key`, replacing what was kept.
void keepLandedPicture(const LandedPictureKey& key);

// Whether pictures are being kept: on at start; it switches itself off for good when the context lacks framebuffer
// objects or a copy fails (e.g. the window's depth format cannot be matched). Tests and
// benchmarks switch it to compare.
bool landedPictureKeeping();
void setLandedPictureKeeping(bool on);

struct LandedPictureCounts {
    int64_t kept = 0;      // pictures copied aside
    int64_t restored = 0;  // frames that copied one back instead of drawing
    bool unavailable = false;  // switched off for good
};
LandedPictureCounts landedPictureCounts();
