#include "triangulate/tri_predicates.h"

#include <cmath>

TriCircle circumcircleOf(Point2d a, Point2d b, Point2d c) {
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

bool inCircumcircle(Point2d p, Point2d a, Point2d b, Point2d c) {
    return insideCircle(p, circumcircleOf(a, b, c));
}
