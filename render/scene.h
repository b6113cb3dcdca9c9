#pragma once
// What a frame draws and steps forward: the turned solid, the pick under the mouse, the
// buttons, the textures, the animation clock and the ring pulse. The shell's state holds
// these fields; the renderer reads nothing else of it.
#include <cstdint>

#include "engine/solid.h"
#include "math/vecmath.h"
#include "texture/texture.h"

struct ScreenButton {
    double x0, y0, x1, y1;  // world units on the plane z = 0
    int32_t enabled;
    int32_t visible;
    int32_t hover;
};

constexpr int32_t kButtonCount = 3;
// The buttons as the program starts: recut, reset, texture.
constexpr ScreenButton kStartButtons[kButtonCount] = {{0.5, 1.75, 1.5, 2.05, 1, 1, 0},
                                                      {1.6, 1.75, 2.6, 2.05, 1, 1, 0},
                                                      {-0.6, 1.75, 0.4, 2.05, 1, 1, 0}};
constexpr int32_t kFaceTextureCount = 4;

// How the animation clock runs: paused, at 2^speedStep times normal speed, held on the
// landed tiling.
struct Pace {
    int32_t paused = 0;
    int32_t speedStep = 0;
    int32_t hold = 0;
    double carry = 0.0;  // milliseconds of a scaled step not yet added to the clock
};

struct FrameScene {
    int32_t buttonCount = kButtonCount;
    ScreenButton buttons[kButtonCount] = {kStartButtons[0], kStartButtons[1], kStartButtons[2]};
    Quatd orientation{0, 0, 0, 1};
    int32_t lastHoverVertex = -1;
    int32_t faceTextureIndex = 0;
    int64_t animClock = 0;  // milliseconds; 64 bits, so weeks of running never turn it negative
    Point2d pickedPoint{0, 0};
    Velmar::Texture buttonTextures[kButtonCount];
    Vec3d rotatedVertices[kSolidVertexCount];
    Velmar::Texture faceTextures[kFaceTextureCount];
    int64_t hoverFrames = 0;  // frames; 64 bits, so it never overflows at any frame rate
    uint32_t lastTick = 0;

    Pace pace;
    int32_t thickLines = 0;
    int32_t markBranches = 0;    // dots on the branch points in this frame
    int32_t markPendingEnd = 0;  // a dot on the end of a waiting stroke in this frame
    int32_t markHalfTurns = 0;   // dots on the landed tiling's half-turn centres
    Solid solid = regularSolid();  // the solid shown, whose vertices rotatedVertices turns
};
