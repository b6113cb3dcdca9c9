#pragma once
// The shell's one global record: the solid, its net, the buttons, the textures and the
// interaction state that every callback reads and writes.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/cut_engine.h"
#include "engine/solid.h"
#include "render/scene.h"

struct FaceRecord {
    int32_t vertex[3];  // indices into solidVertices / rotatedVertices
    Point2d uv[3];      // net coordinates of the same corners
};

enum class ButtonIndex { recut = 0, reset = 1, texture = 2 };
// A button's place in the buttons array.
constexpr int buttonSlot(ButtonIndex button) { return static_cast<int>(button); }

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

// A smooth change of the solid's proportions, from `from` at startedAt to `to`.
struct ShapeMorph {
    double from[3] = {1.0, 1.0, 1.0};
    double to[3] = {1.0, 1.0, 1.0};
    uint32_t startedAt = 0;
    int32_t running = 0;
};

// What the frame draws (the buttons, the turned solid, the textures, the clock and its
// pace, the line width and markers) is the renderer's FrameScene; the rest is the shell's.
struct AppState : FrameScene {
    int32_t faceTextureCount = kFaceTextureCount;
    double pi = kPi;
    int32_t mouseX = 320;
    int32_t mouseY = 240;
    int32_t anchorX = 320;
    int32_t anchorY = 240;
    int32_t windowWidth = 640;
    int32_t windowHeight = 480;
    Vec3d solidVertices[kSolidVertexCount];
    Point2d netPoints[kNetPointCount];
    FaceRecord faces[kFaceCount];
    int32_t drawing = 0;
    int32_t rotating = 0;
    int32_t dumpRegion = 0;
    double foldAngle = 0.0;

    // Classroom controls; all idle at start, and idle they change nothing that is drawn.
    StatusLine status;
    std::vector<CutSnapshot> undoHistory;  // one entry per change of the finished strokes
    int32_t helpShown = 0;
    int32_t fullScreen = 0;
    int32_t leftRotating = 0;   // a left drag that started off the solid turns it
    int32_t galleryIndex = -1;  // the gallery cut shown last, -1 before any
    int32_t startHint = 0;      // what to do first, shown from a start without a cut until the first action
    int32_t strokeEndedInDrag = 0;  // a stroke ended while the left button stayed down
    ShapeMorph shapeMorph;
    int32_t shapePreset = 0;  // the named shape the preset keys went to last

    // Copies the solid's tables: the vertices, the net, the faces' corners and uv corners,
    // and the fold angle.
    AppState() {
        for (int32_t v = 0; v < kSolidVertexCount; ++v) solidVertices[v] = regularSolid().vertices[v];
        for (int32_t p = 0; p < kNetPointCount; ++p) netPoints[p] = kNetPoints[p];
        for (int32_t f = 0; f < kFaceCount; ++f)
            for (int32_t c = 0; c < 3; ++c) {
                faces[f].vertex[c] = kFaceVertices[f][c];
                faces[f].uv[c] = netPoints[kFaceNetCorners[f][c]];
            }
        foldAngle = regularSolid().hingeTurns[0];
    }
};

// The one application state, constructed before main.
extern AppState appState;
// The one engine of the program, constructed before main.
extern CutEngine cutEngine;
