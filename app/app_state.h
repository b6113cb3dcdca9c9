#pragma once
// The shell's one global record: the solid, its net, the buttons, the textures and the
// interaction state that every callback reads and writes.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/cut_engine.h"
#include "math/vecmath.h"
#include "texture/texture.h"

struct FaceRecord {
    int32_t vertex[3];  // indices into solidVertices / rotatedVertices
    Point2d uv[3];      // net coordinates of the same corners
};

struct ScreenButton {
    double x0, y0, x1, y1;  // world units on the plane z = 0
    int32_t enabled;
    int32_t visible;
    int32_t hover;
};

enum ButtonIndex { RecutButton = 0, ResetButton = 1, TextureButton = 2 };

// A message for the bottom of the window and the tick at which it was given.
struct StatusLine {
    std::string text;
    uint32_t shownAt = 0;
};

// The finished strokes after one change of the cut, for undo.
struct CutSnapshot {
    std::vector<CutStroke> strokes;
    int32_t branchCount = 0;
    Point2d branchPoints[2];
};

// How the animation clock runs: paused, at 2^speedStep times normal speed, held on the
// landed tiling.
struct Pace {
    int32_t paused = 0;
    int32_t speedStep = 0;
    int32_t hold = 0;
    double carry = 0.0;  // milliseconds of a scaled step not yet added to the clock
};

struct AppState {
    int32_t faceTextureCount = 4;
    double pi = 3.141592653589793;
    int32_t buttonCount = 3;
    int32_t mouseX = 320;
    int32_t mouseY = 240;
    int32_t anchorX = 320;
    int32_t anchorY = 240;
    int32_t windowWidth = 640;
    int32_t windowHeight = 480;
    Vec3d solidVertices[4] = {{1, 1, 1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, -1}};
    Point2d netPoints[6] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
    FaceRecord faces[4] = {{{0, 1, 2}, {}}, {{2, 1, 3}, {}}, {{3, 1, 0}, {}}, {{3, 0, 2}, {}}};
    ScreenButton buttons[3] = {{0.5, 1.75, 1.5, 2.05, 1, 1, 0},
                               {1.6, 1.75, 2.6, 2.05, 1, 1, 0},
                               {-0.6, 1.75, 0.4, 2.05, 1, 1, 0}};
    Quatd orientation{0, 0, 0, 1};
    int32_t lastHoverVertex = -1;
    int32_t faceTextureIndex = 0;
    int32_t drawing = 0;
    int32_t rotating = 0;
    int64_t animClock = 0;  // milliseconds; 64 bits, so weeks of running never turn it negative
    int32_t dumpRegion = 0;
    Point2d pickedPoint{0, 0};
    Velmar::Texture buttonTextures[3];
    double foldAngle = 0.0;
    Vec3d rotatedVertices[4];
    Velmar::Texture faceTextures[4];
    int64_t hoverFrames = 0;  // frames; 64 bits, so it never overflows at any frame rate
    uint32_t lastTick = 0;

    // Classroom controls; all idle at start, and idle they change nothing that is drawn.
    StatusLine status;
    std::vector<CutSnapshot> undoHistory;  // one entry per change of the finished strokes
    Pace pace;
    int32_t helpShown = 0;
    int32_t fullScreen = 0;
    int32_t thickLines = 0;
    int32_t leftRotating = 0;    // a left drag that started off the solid turns it
    int32_t markBranches = 0;    // dots on the branch points in this frame
    int32_t markPendingEnd = 0;  // a dot on the end of a waiting stroke in this frame
    int32_t galleryIndex = -1;   // the gallery cut shown last, -1 before any

    // Copies the faces' uv corners from netPoints and computes foldAngle from pi.
    AppState() {
        static const int32_t faceNetCorners[4][3] = {{0, 1, 3}, {3, 1, 4}, {4, 1, 2}, {4, 2, 5}};
        for (int f = 0; f < 4; ++f)
            for (int c = 0; c < 3; ++c) faces[f].uv[c] = netPoints[faceNetCorners[f][c]];
        foldAngle = pi - 2.0 * std::asin(1.0 / std::sqrt(3.0));
    }
};

// The one application state, constructed before main.
extern AppState appState;

// Texture coordinates of a net point: one face texture covers the whole strip.
inline void netTexCoord(Point2d p, double& s, double& t) {
    s = p.x / 2.0;
    t = 1.0 - p.y;
}
