#pragma once
// Constants and small helpers shared by the stroke capture sources.
#include <cmath>

#include "math/vecmath.h"

namespace capture {

const float kVertexTolerance = 0.1f;
const double kFarAway = 100000.0;
// Picking lands this far outside the strip or beside a lattice point by rounding alone,
// and crossings computed at a vertex land within it.
const double kRounding = 1e-9;

inline double distance(Point2d a, Point2d b) { return std::hypot(b.x - a.x, b.y - a.y); }

inline bool samePoint(Point2d a, Point2d b) { return a.x == b.x && a.y == b.y; }

}  // namespace capture
