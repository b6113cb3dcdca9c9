#pragma once
// Orientation of three points: a fast double test, exact when the double result is in doubt.
#include "math/vecmath.h"

// Exact sign of twiceSignedArea's determinant: -1 clockwise, 0 collinear, 1 counter-clockwise.
int orientationSign(Point2d a, Point2d b, Point2d c);
