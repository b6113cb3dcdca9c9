#pragma once
// Orientation of three points: a fast double test, exact when the double result is in doubt.
#include "math/vecmath.h"

// Twice the signed area of (a, b, c) in plain doubles: negative for clockwise.
inline double twiceSignedArea(Point2d a, Point2d b, Point2d c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Exact sign of the same determinant: -1 clockwise, 0 collinear, 1 counter-clockwise.
int orientationSign(Point2d a, Point2d b, Point2d c);
