#pragma once
// Feeding drawn points to an engine the way input handling does.
#include <initializer_list>
#include <vector>

#include "engine/cut_engine.h"

// Feeds the points in order; returns every result.
inline std::vector<int32_t> feedPoints(CutEngine& engine, std::initializer_list<Point2d> points) {
    std::vector<int32_t> results;
    for (Point2d p : points) results.push_back(engine.addStrokePoint(p));
    return results;
}

// Feeds the points, then releases; returns finishStroke's result.
inline int32_t drawStroke(CutEngine& engine, std::initializer_list<Point2d> points) {
    feedPoints(engine, points);
    return engine.finishStroke();
}
