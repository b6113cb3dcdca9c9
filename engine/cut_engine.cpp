/*
 * Clears an engine to an empty cut (no strokes, branch nodes, node degrees or development) and
 * gives read access to the finished strokes.
 */
#include "engine/cut_engine.h"

CutEngine::CutEngine() { resetEngine(); }

int32_t CutEngine::resetEngine() {
    currentStroke.clearStroke();
    for (int32_t& d : nodeDegree) d = 0;
    branchCount = 0;
    strokes.clear();
    development.reset();
    branchPoints[0] = {-1.0, -1.0};
    branchPoints[1] = {-1.0, -1.0};
    return 0;
}

int32_t CutEngine::strokeCount() const { return static_cast<int32_t>(strokes.size()); }

// The index must lie within 0..strokeCount()-1.
const CutStroke& CutEngine::strokeAt(int32_t index) const { return strokes[index]; }

int32_t CutStroke::clearStroke() {
    points.clear();
    segments.clear();
    return 1;
}
