#pragma once
// Planar predicates of the triangulator: plain doubles with one absolute tolerance, 1e-10.
#include <cstdint>
#include <vector>

#include "math/vecmath.h"

struct TriVertex {
    double x = 0.0;
    double y = 0.0;
    int32_t index = 0;  // position in the point list the triangulator was given
};

inline Point2d pointOf(const TriVertex& v) { return Point2d{v.x, v.y}; }

// The circumcircle exactly as the in-circle test computes it, so it can be cached per triangle.
struct TriCircle {
    bool flat = false;  // all corners on one horizontal line: nothing is ever inside
    double cx = 0.0;
    double cy = 0.0;
    double r2 = 0.0;
};

TriCircle circumcircleOf(Point2d a, Point2d b, Point2d c);
// A point on the circle counts as inside.
bool insideCircle(Point2d p, const TriCircle& circle);
bool inCircumcircle(Point2d p, Point2d a, Point2d b, Point2d c);
// Closed segments p-q and r-s; touching at an end counts.
bool segmentsIntersect(Point2d p, Point2d q, Point2d r, Point2d s);
// Constraint a-b against triangle (c, d, e), all positions in `vertices`. A triangle sharing a
// corner with the segment is crossed only when the segment meets the side opposite that corner.
bool segmentCrossesTriangle(const std::vector<TriVertex>& vertices, int32_t a, int32_t b,
                            int32_t c, int32_t d, int32_t e);
