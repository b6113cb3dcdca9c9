/*
 * Checks that crossing queries on a long stroke, which go through its segment grid, agree exactly
 * with a brute-force scan over two-point copies of each of its segments. A 400-point zigzag is
 * built, and each segment is copied with its face into a stroke of its own. Then 3000 seeded
 * random moves compare selfCrosses with the OR over the copies, and nearestCrossing with the copy
 * whose hit lies closest to the move's start.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/cut_engine.h"
#include "engine/net_topology.h"

namespace {

// Moves tested against a long stroke through its grid give what testing them against each of
// its segments alone gives (a stroke of one segment is scanned without a grid).
TEST(SegmentGrid, LongStrokeAnswersAsEverySegmentAlone) {
    const unsigned seed = 1515;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    CutStroke stroke;
    for (int k = 0; k < 400; ++k) {
        // Even k sit on y = 0.05 and odd k rise to between 0.1 and 0.6, so the stroke zigzags
        // across x from 0.05 to 0.848 and moves often meet it.
        const double x = 0.05 + 0.002 * k, y = (k % 2) ? 0.1 + 0.5 * unit(rng) : 0.05;
        stroke.appendPoint({x, y}, faceOfPoint({x, y}));
    }
    std::vector<CutStroke> alone(stroke.segments.size());
    for (size_t i = 0; i < stroke.segments.size(); ++i) {
        alone[i].appendPoint(stroke.points[stroke.segments[i].from], stroke.segments[i].face);
        alone[i].appendPoint(stroke.points[stroke.segments[i].to], stroke.segments[i].face);
    }
    int crossings = 0;
    for (int m = 0; m < 3000; ++m) {
        const Point2d a{0.02 + 0.9 * unit(rng), 0.02 + 0.7 * unit(rng)};
        // Every third move is 0.3 long so it spans many grid cells; the rest are 0.01.
        const double len = m % 3 == 0 ? 0.3 : 0.01;
        const Point2d b{a.x + len * (unit(rng) - 0.5), a.y + len * (unit(rng) - 0.5)};
        int32_t anyAlone = 0;
        SegmentHit nearest;
        double best = 1e300;
        for (size_t i = 0; i < alone.size(); ++i) {
            anyAlone |= alone[i].selfCrosses(a, b);
            const SegmentHit h = alone[i].nearestCrossing(a, b);
            const double d = std::hypot(h.point.x - a.x, h.point.y - a.y);
            // Strict < keeps the lowest index on a tie, and copy i stands for segment i, so i is
            // stored as the expected segment.
            if (h.segment >= 0 && d < best) {
                best = d;
                nearest = {static_cast<int32_t>(i), h.point};
            }
        }
        ASSERT_EQ(stroke.selfCrosses(a, b), anyAlone) << "seed " << seed << " move " << m;
        const SegmentHit got = stroke.nearestCrossing(a, b);
        ASSERT_EQ(got.segment, nearest.segment) << "seed " << seed << " move " << m;
        if (got.segment >= 0) {
            // Exact equality: the grid must give the very same point as the scan, bit for bit.
            ASSERT_EQ(got.point.x, nearest.point.x);
            ASSERT_EQ(got.point.y, nearest.point.y);
        }
        crossings += anyAlone;
    }
    EXPECT_GT(crossings, 100) << "the moves should often meet the stroke";
}

}  // namespace
