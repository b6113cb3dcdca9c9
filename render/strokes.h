#pragma once
// The cut drawn so far, on the solid's surface: strokes and the vertex rings.
#include "app/app_state.h"
#include "engine/cut_engine.h"

// The point of the rotated solid's surface that carries net point p.
Vec3d netToSurface(const AppState& state, Point2d p);

void drawStrokes(const AppState& state, const CutEngine& engine);
// Also steps the hover pulse (hoverFrames, lastHoverVertex).
void drawVertexRings(AppState& state, const CutEngine& engine);
// One frame of the hover pulse: counts on while the same vertex (or none, -1) stays hovered.
void stepHoverPulse(AppState& state, int32_t hovered);

// Dots on the branch points and on the end of a waiting stroke, as the frame's markPendingEnd
// and markBranches ask; draws nothing, not even a state change, when neither is set.
void drawMarkers(const AppState& state, const CutEngine& engine);

// Radius factor of a pulsing ring after `frames` frames.
double ringPulse(int64_t frames);
