/*
 * Checks that triangles tile a clockwise outline whose points are numbered in outline order.
 * outlineTilingFault runs tilingFault on the identity cycle 0..n-1, then compares the summed
 * signed triangle areas with the outline's, then tests sampled triangle centroids with
 * windingAround. It returns the first failing test's message, or an empty string when every test
 * passes.
 */
#include "outline_check.h"

#include <cmath>
#include <numeric>
#include <sstream>

namespace {

// Winding number of the outline around p (p on no edge).
int windingAround(const std::vector<Point2d>& outline, Point2d p) {
    int winding = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Point2d a = outline[i], b = outline[(i + 1) % outline.size()];
        const double side = twiceSignedArea(a, b, p);
        // Upward crossings with positive signed area count +1 and downward ones with negative area
        // count -1; the half-open y bounds count a vertex at p's height once.
        if (a.y <= p.y && b.y > p.y && side > 0) ++winding;
        if (a.y > p.y && b.y <= p.y && side < 0) --winding;
    }
    return winding;
}

std::string describe(const char* what, size_t i) {
    std::ostringstream text;
    text << what << " " << i;
    return text.str();
}

}  // namespace

std::string outlineTilingFault(const std::vector<Point2d>& outline,
                               const std::vector<IndexTriple>& triangles) {
    const size_t n = outline.size();
    if (n < 3) return triangles.empty() ? "" : "triangles for fewer than three points";
    std::vector<int32_t> cycle(n);
    std::iota(cycle.begin(), cycle.end(), 0);
    if (const char* fault = tilingFault(outline, cycle, triangles)) return fault;
    double area = 0.0;
    for (const IndexTriple& t : triangles) area += twiceSignedArea(outline[t.a], outline[t.b], outline[t.c]);
    const double outlineArea = twiceSignedArea(outline);
    // The tolerance is relative: for a twice-area of 2, sums differing by more than 2e-9 fail.
    if (std::fabs(area - outlineArea) > 1e-9 * std::fabs(outlineArea)) return "area differs";
    // Above 400 triangles only every step-th one is sampled, about 200 in all; 1000 triangles give
    // step 5.
    const size_t step = triangles.size() > 400 ? triangles.size() / 200 : 1;
    for (size_t i = 0; i < triangles.size(); i += step) {
        const IndexTriple& t = triangles[i];
        const Point2d centre{(outline[t.a].x + outline[t.b].x + outline[t.c].x) / 3,
                             (outline[t.a].y + outline[t.b].y + outline[t.c].y) / 3};
        if (windingAround(outline, centre) == 0) return describe("outside the outline: triangle", i);
    }
    return "";
}
