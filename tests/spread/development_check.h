#pragma once
// Test helpers for the spreading pipeline: cuts drawn through the capture operations; the
// development checker comes with them from spread/. Console capture and file reading come with it.
#include <string>
#include <vector>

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
