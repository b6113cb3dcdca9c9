#pragma once
// Planar predicates of the triangulator: plain doubles with one absolute tolerance, 1e-10.
#include <cmath>
#include <cstdint>
#include <vector>

#include "math/vecmath.h"

// The one tolerance of the predicates, absolute.
constexpr double kTriTolerance = 1e-10;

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
bool inCircumcircle(Point2d p, Point2d a, Point2d b, Point2d c);

// The predicates below run millions of times per large outline: defined here to be inlined.

// A point on the circle counts as inside.
inline bool insideCircle(Point2d p, const TriCircle& circle) {
    if (circle.flat) return false;
    const double d2 = (p.x - circle.cx) * (p.x - circle.cx) + (p.y - circle.cy) * (p.y - circle.cy);
    return d2 <= circle.r2 + kTriTolerance;
}

// Closed segments p-q and r-s; touching at an end counts.
inline bool segmentsIntersect(Point2d p, Point2d q, Point2d r, Point2d s) {
    const double px = p.x - r.x, py = p.y - r.y;
    const double qx = q.x - r.x, qy = q.y - r.y;
    const double sx = s.x - r.x, sy = s.y - r.y;
    const double dP = sx * py - sy * px;
    const double dQ = sx * qy - sy * qx;
    if ((dP < 0 && dQ < 0) || (dP > 0 && dQ > 0)) return false;
    const double den = (py - qy) * sx - (px - qx) * sy;
    if (std::fabs(den) < kTriTolerance) {
        // Parallel, and after the side test collinear: compare positions along r->s.
        const double f = sx * sx + sy * sy;
        const double tP = (px * sx + py * sy) / f;
        const double tQ = (qx * sx + qy * sy) / f;
        return (0 <= tP && tP <= 1) || (0 <= tQ && tQ <= 1) || (tQ < 0 && tP > 1) ||
               (tP < 0 && tQ > 1);
    }
    const double t = (py * qx - px * qy) / den;
    return 0 <= t && t <= 1;
}

// Constraint a-b against triangle (c, d, e), all positions in `vertices`. A triangle sharing a
// corner with the segment is crossed only when the segment meets the side opposite that corner.
inline bool segmentCrossesTriangle(const std::vector<TriVertex>& vertices, int32_t a, int32_t b,
                                   int32_t c, int32_t d, int32_t e) {
    const auto isSide = [a, b](int32_t u, int32_t v) {
        return (a == u && b == v) || (a == v && b == u);
    };
    if (isSide(c, d) || isSide(d, e) || isSide(e, c)) return false;
    const Point2d A = pointOf(vertices[a]), B = pointOf(vertices[b]);
    const Point2d C = pointOf(vertices[c]), D = pointOf(vertices[d]), E = pointOf(vertices[e]);
    const auto touches = [a, b](int32_t corner) { return corner == a || corner == b; };
    if (touches(c)) return segmentsIntersect(A, B, D, E);
    if (touches(d)) return segmentsIntersect(A, B, E, C);
    if (touches(e)) return segmentsIntersect(A, B, C, D);
    return segmentsIntersect(A, B, C, D) || segmentsIntersect(A, B, D, E) ||
           segmentsIntersect(A, B, E, C);
}

