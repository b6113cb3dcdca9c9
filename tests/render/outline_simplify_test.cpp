#include <gtest/gtest.h>

#include <cmath>

#include "developments.h"
#include "render/outline_simplify.h"
#include "tests/render/landing_check.h"
#include "triangulate/outline_completion.h"
#include "spread/region_outline.h"
#include "spread/development.h"
#include "tests/common/hand_built_development.h"

namespace {

// Distance from p to the closed outline.
double distanceToOutline(Point2d p, const std::vector<Point2d>& outline) {
    double nearest = 1e9;
    for (size_t k = 0; k < outline.size(); ++k)
        nearest = std::fmin(nearest, distanceToSegment(p, outline[k], outline[(k + 1) % outline.size()]));
    return nearest;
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
        ASSERT_EQ(buildDevelopment(engine), 1);
    }
    const std::vector<Point2d> nodes = sortedNodePoints(currentDevelopment(engine));
    const std::vector<CutRegion> simplified = simplifiedRegions(currentDevelopment(engine), tolerance);
    ASSERT_EQ(simplified.size(), currentDevelopment(engine).regions.size());
    size_t before = 0, after = 0;
    for (size_t r = 0; r < currentDevelopment(engine).regions.size(); ++r) {
        const CutRegion& full = currentDevelopment(engine).regions[r];
        const CutRegion& small = simplified[r];
        before += full.outline.size();
        after += small.outline.size();
        const size_t m = small.outline.size();
        ASSERT_GE(m, 3u) << "region " << r;
        EXPECT_EQ(small.triangles.size(), m - 2) << "region " << r;
        for (const Point2d& p : full.outline) {
            const double nearest = distanceToOutline(p, small.outline);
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

// Every region of a development simplified as the drawing simplifies it: each simplified
// outline is tiled by its new triangles and strays at most the tolerance from the full one, and
// the copies of the simplified piece still tile the plane (no gap or overlap where the two sides
// of a cut were simplified apart, the total area kept). Random cuts with branches or a wide tile range, and the dense zig-zag cut, from the
// coarsest tolerance drawing uses to far finer ones.
TEST(OutlineSimplify, SimplifiedDevelopmentsStillTile) {
    struct Case {
        const char* name;
        unsigned seed;  // 0: the dense cut
        bool (*wanted)(const CutEngine&);
    };
    const Case cases[] = {{"dense", 0, anyDevelopment},       {"branches 3", 3, withBranches},
                          {"branches 11", 11, withBranches},  {"wide 5", 5, wideTileRange},
                          {"wide 17", 17, wideTileRange},     {"any 29", 29, anyDevelopment}};
    for (const Case& c : cases) {
        CutEngine engine;
        if (c.seed == 0) {
            drawCut(engine, denseCut(kDenseRowStep));
            ConsoleCapture quiet;
            ASSERT_EQ(buildDevelopment(engine), 1);
        } else {
            ASSERT_TRUE(developRandomCut(engine, c.seed, c.wanted)) << c.name;
        }
        for (int shift = 7; shift <= 15; shift += 2) {
            const double tolerance = std::ldexp(1.0, -shift);
            SCOPED_TRACE(std::string(c.name) + ", tolerance 2^-" + std::to_string(shift));
            CutEngine simplified = engine;
            handBuiltDevelopment(simplified).regions = simplifiedRegions(currentDevelopment(engine), tolerance);
            ASSERT_EQ(currentDevelopment(simplified).regions.size(), currentDevelopment(engine).regions.size());
            for (size_t r = 0; r < currentDevelopment(engine).regions.size(); ++r) {
                const CutRegion& small = currentDevelopment(simplified).regions[r];
                std::vector<int32_t> cycle(small.outline.size());
                for (size_t k = 0; k < cycle.size(); ++k) cycle[k] = static_cast<int32_t>(k);
                const char* fault = tilingFault(small.outline, cycle, small.triangles);
                EXPECT_EQ(fault ? fault : "", std::string()) << "region " << r;
                for (const Point2d& p : currentDevelopment(engine).regions[r].outline)
                    EXPECT_LE(distanceToOutline(p, small.outline), tolerance) << "region " << r;
            }
            EXPECT_EQ(tilingFault(simplified, c.seed + 1, LandedCopies::spread), "");
        }
    }
}

}  // namespace
