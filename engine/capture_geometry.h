#pragma once
// Constants and small helpers shared by the stroke capture sources.
#include <algorithm>
#include <cmath>

#include "math/vecmath.h"

namespace capture {

const float kVertexTolerance = 0.1f;
// Picking lands this far outside the strip or beside a lattice point by rounding alone,
// and crossings computed at a vertex land within it.
const double kRounding = 1e-9;

inline double distance(Point2d a, Point2d b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Distance from p to the segment x-y, in net coordinates.
inline double segmentDistance(Point2d p, Point2d x, Point2d y) {
    const Point2d d{y.x - x.x, y.y - x.y};
    const double length2 = d.x * d.x + d.y * d.y;
    const double t =
        length2 > 0.0 ? std::clamp(((p.x - x.x) * d.x + (p.y - x.y) * d.y) / length2, 0.0, 1.0) : 0.0;
    return distance(p, {x.x + t * d.x, x.y + t * d.y});
}

}  // namespace capture
