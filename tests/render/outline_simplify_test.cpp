#include <gtest/gtest.h>

#include <cmath>

#include "developments.h"
#include "render/outline_simplify.h"
#include "triangulate/region_outline.h"

namespace {

double distanceToSegment(Point2d p, Point2d a, Point2d b) {
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::fmax(0.0, std::fmin(1.0, ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2)) : 0.0;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// Simplified regions of real developments: fewer points, every dropped point within the
// tolerance of the kept outline, every node kept, triangles covering the kept outline.
TEST(OutlineSimplify, StaysWithinToleranceOfTheFullOutline) {
    const double tolerance = 2e-3;
    const std::vector<DrawnStroke> dense = denseCut(kDenseRowStep);
    CutEngine engine;
    drawCut(engine, dense);
    {
        ConsoleCapture quiet;
        ASSERT_EQ(engine.buildDevelopment(), 1);
    }
    const std::vector<Point2d> nodes = sortedNodePoints(engine);
    size_t before = 0, after = 0;
    for (size_t r = 0; r < engine.regions.size(); ++r) {
        const CutRegion& full = engine.regions[r];
        const CutRegion small = simplifiedRegion(full, tolerance, nodes);
        before += full.outline.size();
        after += small.outline.size();
        const size_t m = small.outline.size();
        ASSERT_GE(m, 3u) << "region " << r;
        EXPECT_EQ(small.triangles.size(), m - 2) << "region " << r;
        for (const Point2d& p : full.outline) {
            double nearest = 1e9;
            for (size_t k = 0; k < m; ++k)
                nearest = std::fmin(nearest, distanceToSegment(p, small.outline[k], small.outline[(k + 1) % m]));
            EXPECT_LE(nearest, tolerance) << "region " << r;
            for (const Point2d& n : nodes) {
                if (samePoint(p, n)) {
                    EXPECT_EQ(nearest, 0.0) << "node dropped, region " << r;
                }
            }
        }
        EXPECT_NEAR(twiceSignedArea(small.outline), twiceSignedArea(full.outline), 4 * tolerance) << "region " << r;
    }
    EXPECT_LT(after * 5, before) << "the zig-zag strokes' straight runs should shrink to their corners";
}

}  // namespace
