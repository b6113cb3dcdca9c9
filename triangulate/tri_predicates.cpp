/*
 * Tests a point against a triangle's circumcircle, boundary counting as inside.
 */
#include "triangulate/tri_predicates.h"

#include <cmath>

bool inCircumcircle(Point2d p, Point2d a, Point2d b, Point2d c) {
    return insideCircle(p, circumcircleOf(a, b, c));
}
