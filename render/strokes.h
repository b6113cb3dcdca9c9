#pragma once
// The cut drawn so far, on the solid's surface: strokes and the vertex rings.
#include "engine/cut_engine.h"
#include "render/scene.h"

// The finished strokes and the one in progress on the scene's rotated solid.
void drawStrokes(const FrameScene& scene, const CutEngine& engine);
// Rings around the scene's rotated vertices; also steps the hover pulse (hoverFrames,
// lastHoverVertex) from pickedPoint.
void drawVertexRings(FrameScene& scene, const CutEngine& engine);
// One frame of the hover pulse: counts on while the same vertex (or none, -1) stays hovered.
void stepHoverPulse(FrameScene& scene, int32_t hovered);

// Dots on the branch points and on the end of a waiting stroke, as the frame's markPendingEnd
// and markBranches ask; draws nothing, not even a state change, when neither is set.
void drawMarkers(const FrameScene& scene, const CutEngine& engine);

// Radius factor of a pulsing ring after `frames` frames.
double ringPulse(int64_t frames);
