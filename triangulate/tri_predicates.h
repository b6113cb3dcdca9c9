#pragma once
// Planar predicates of the triangulator: plain doubles with one absolute tolerance, 1e-10.
#include <cmath>
#include <cstdint>
#include <limits>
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

bool inCircumcircle(Point2d p, Point2d a, Point2d b, Point2d c);

// The predicates below run millions of times per large outline: defined here to be inlined.

inline TriCircle circumcircleOf(Point2d a, Point2d b, Point2d c) {
    TriCircle circle;
    if (std::fabs(a.y - b.y) < kTriTolerance && std::fabs(b.y - c.y) < kTriTolerance) {
        circle.flat = true;
        return circle;
    }
    // Bisectors of two sides, avoiding a horizontal side's vertical bisector as a slope.
    if (std::fabs(b.y - a.y) < kTriTolerance) {
        const double m = -(c.x - b.x) / (c.y - b.y);
        circle.cx = (a.x + b.x) * 0.5;
        circle.cy = (b.y + c.y) * 0.5 + (circle.cx - (b.x + c.x) * 0.5) * m;
    } else {
        const double m1 = -(b.x - a.x) / (b.y - a.y);
        if (std::fabs(c.y - b.y) < kTriTolerance) {
            circle.cx = (b.x + c.x) * 0.5;
            circle.cy = (a.y + b.y) * 0.5 + (circle.cx - (a.x + b.x) * 0.5) * m1;
        } else {
            const double m2 = -(c.x - b.x) / (c.y - b.y);
            const double ux = (a.x + b.x) * 0.5;
            const double uy = (a.y + b.y) * 0.5;
            const double vx = (b.x + c.x) * 0.5;
            const double vy = (b.y + c.y) * 0.5;
            circle.cx = (vy + m1 * ux - m2 * vx - uy) / (m1 - m2);
            circle.cy = uy + (circle.cx - ux) * m1;
        }
    }
    circle.r2 = (b.x - circle.cx) * (b.x - circle.cx) + (b.y - circle.cy) * (b.y - circle.cy);
    return circle;
}

// A circle as the in-circle test decides with it: the tolerance already added to the squared
// radius, -infinity where the test never holds (flat corners). Kept per triangle where many
// points are tested against the same circle.
struct CircleBound {
    double cx = 0.0;
    double cy = 0.0;
    double limit = 0.0;
};

inline CircleBound circleBoundOf(const TriCircle& c) {
    return {c.cx, c.cy, c.flat ? -std::numeric_limits<double>::infinity() : c.r2 + kTriTolerance};
}

// A point on the circle counts as inside.
inline bool reaches(Point2d p, const CircleBound& c) {
    const double d2 = (p.x - c.cx) * (p.x - c.cx) + (p.y - c.cy) * (p.y - c.cy);
    return d2 <= c.limit;
}

inline bool insideCircle(Point2d p, const TriCircle& circle) {
    return reaches(p, circleBoundOf(circle));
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

