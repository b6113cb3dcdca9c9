#pragma once
// Test helpers for the spreading pipeline: cuts drawn through the capture operations, and one
// invariant checker for a finished development. Console capture and file reading come with it.
#include <string>
#include <vector>

#include "spread/development.h"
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

// Signed area of a triangle of outline points; negative for clockwise.
double triangleArea(const std::vector<Point2d>& outline, const IndexTriple& t);

// Everything a development of a complete cut must satisfy; returns the faults found, one
// line each, empty when there is none. `console` is the pipeline's report.
std::vector<std::string> checkDevelopment(const CutEngine& engine, const std::string& console);

// A region's net point in its centred frame: on the unit triangle centred at the origin.
Point2d centredPoint(const RegionPlacement& placement, Point2d net);

// A region's net point in its parent's centred frame, with the hinge between them flat.
Point2d inParentFrame(const RegionPlacement& child, Point2d net);
