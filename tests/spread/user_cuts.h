#pragma once
// Cuts drawn through the capture operations: given strokes, replayed engine calls, and random
// cuts drawn the way a user draws them on the solid (a drag is a continuous path in the plane
// of the unfolded net, and every sample is folded back into the net strip the way picking
// reports it, so strokes wander over faces and glued edges). The development checker, console
// capture and file reading come with them.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/cut_engine.h"
#include "spread/development_check.h"
#include "tests/common/console_capture.h"
#include "tests/common/test_files.h"

// One stroke as the mouse gives it: the net points of the press and the drag samples; the
// release follows the last one.
using DrawnStroke = std::vector<Point2d>;

struct DrawResult {
    std::vector<int32_t> pointResults;   // addStrokePoint per point, stroke after stroke
    std::vector<int32_t> finishResults;  // finishStroke per stroke
};

// Feeds every stroke to addStrokePoint, then releases it with finishStroke; a stroke whose
// release is refused is abandoned, as with the recut button.
DrawResult drawCut(CutEngine& engine, const std::vector<DrawnStroke>& strokes);

// One engine call as input handling makes it: 'a' a picked point fed to addStrokePoint, 'f' a
// left release (finishStroke, then buildDevelopment, while there are no regions), 'c' Escape.
struct EngineCall {
    char kind;
    Point2d p;
};

// Makes the calls in order; returns the pipeline's console report.
std::string replayCalls(CutEngine& engine, const std::vector<EngineCall>& calls);

// The calls as a brace list to paste into a test.
std::string callsAsFixture(const std::vector<EngineCall>& calls);

// The net point of a point of the plane: the plane covers the solid's surface, glued by
// half-turns about the lattice points.
Point2d foldIntoNet(Point2d p);

// Draws strokes into `engine` until the cut is complete; returns the strokes as fed (every
// drag's samples), or an empty list when the cut could not be completed in a few tries.
std::vector<DrawnStroke> drawRandomCut(CutEngine& engine, std::mt19937& rng);

// Three strokes between corners: 20 points, 7 regions.
std::vector<DrawnStroke> simpleCut();

// Drag samples 0.01 apart along a path of the plane, folded into the net.
DrawnStroke dragAlong(const std::vector<Point2d>& path);

// Long zig-zag strokes with two branch nodes: vertex 0 to 2 across edge 4 again and again;
// vertex 1 over faces 2 and 3 into the first stroke; vertex 3 down into the second. Rows
// `rowStep` apart; 0.04 gives about 2,000 drag samples, and the count goes as 1 / rowStep.
std::vector<DrawnStroke> denseCut(double rowStep);
constexpr double kDenseRowStep = 0.04;

// One long stroke of about `points` drag samples in columns up and down face 0, from vertex 0
// to vertex 1, closed by two short strokes: nearly all points in one region.
std::vector<DrawnStroke> oneRegionCut(int32_t points);
