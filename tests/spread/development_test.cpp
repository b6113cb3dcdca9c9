// The pipeline driver's own tables and helpers on hand-built input: face-local copies, the
// edge sort key, the sorted edge points and the face boundary walk.
#include <gtest/gtest.h>

#include <vector>

#include "spread/development.h"
#include "spread/development.h"

namespace {

TEST(FaceLocalCopy, MirrorsOntoTheFacesOwnCopy) {
    struct Case {
        Point2d p;
        int32_t face;
        Point2d want;
    };
    const std::vector<Case> cases = {
        {{0, 0}, 0, {0, 0}},       {{2, 0}, 0, {0, 0}},       {{2, 1}, 0, {0, 1}},
        {{1.5, 0}, 0, {0.5, 0}},   {{0.5, 0}, 0, {0.5, 0}},   {{1, 0}, 0, {1, 0}},
        {{1.75, 1}, 1, {0.25, 1}}, {{0.25, 1}, 1, {0.25, 1}},   {{1, 1}, 1, {1, 1}},
        {{0.5, 0}, 2, {1.5, 0}},   {{0, 0}, 2, {2, 0}},       {{1, 0}, 2, {1, 0}},
        {{0, 0.3}, 3, {2, 0.3}},   {{0, 1}, 3, {2, 1}},       {{0.25, 1}, 3, {1.75, 1}},
        {{1, 1}, 3, {1, 1}},       {{2, 0.3}, 3, {2, 0.3}},   {{0.3, 0.2}, 7, {0.3, 0.2}},
        {{1.5, 0}, -1, {1.5, 0}},
    };
    for (const Case& c : cases) {
        const Point2d got = faceLocalCopy(c.p.x, c.p.y, c.face);
        // Exact equality holds because every mirrored input, such as 2 - 1.75, is exact in binary.
        EXPECT_EQ(got.x, c.want.x) << c.p.x << "," << c.p.y << " face " << c.face;
        EXPECT_EQ(got.y, c.want.y) << c.p.x << "," << c.p.y << " face " << c.face;
    }
}

TEST(EdgeSortKey, SameOnBothCopiesAndMonotonicAlongEveryEdge) {
    for (double t = 0.05; t < 1; t += 0.05) {
        // Points at x = t and x = 2 - t on the two copies of a horizontal edge must share a key.
        // As 2 - t may round, the check is for near-equality.
        EXPECT_DOUBLE_EQ(edgeSortKey({t, 0}), edgeSortKey({2 - t, 0}));
        EXPECT_DOUBLE_EQ(edgeSortKey({t, 1}), edgeSortKey({2 - t, 1}));
        // On the copies at x = 0 and x = 2 only x differs and y is the same double, so the keys
        // must match exactly.
        EXPECT_EQ(edgeSortKey({0, t}), edgeSortKey({2, t}));
    }
    // both net copies of every edge, from one end to the other
    const Point2d ends[][2] = {{{0, 0}, {0, 1}}, {{2, 0}, {2, 1}}, {{1, 0}, {1, 1}}, {{0, 0}, {1, 0}},
                               {{2, 0}, {1, 0}}, {{0, 1}, {1, 1}}, {{2, 1}, {1, 1}}, {{1, 0}, {0, 1}},
                               {{2, 0}, {1, 1}}};
    // Each edge copy is sampled at 21 points from one end to the other.
    for (const auto& e : ends) {
        double last = edgeSortKey(e[0]);
        const double first = last;
        for (int k = 1; k <= 20; ++k) {
            const double t = k / 20.0;
            const double key = edgeSortKey({e[0].x + t * (e[1].x - e[0].x), e[0].y + t * (e[1].y - e[0].y)});
            // Neighbouring samples never share a key, and each step moves the key the same way as
            // the whole edge does, so the key is strictly monotonic along every copy.
            EXPECT_NE(key, last);
            EXPECT_EQ(key > last, edgeSortKey(e[1]) > first);
            last = key;
        }
    }
}

TEST(SortedEdgePoints, OrdersBothNetCopiesAlikeAndKeepsEqualKeysInCreationOrder) {
    // The six default nodes at indices 0 to 5 appear in no list. The second field of each added
    // node picks which of the six per-edge lists it joins.
    std::vector<CutNode> nodes(6);
    nodes.push_back({{0.5, 0}, 2});    // 6: key equal to node 7's
    nodes.push_back({{1.5, 0}, 2});    // 7: the same point in the other copy
    nodes.push_back({{0.25, 0}, 2});   // 8
    nodes.push_back({{1.25, 0}, 2});   // 9: the nearest to (1, 0)
    nodes.push_back({{2, 0.75}, 0});   // 10
    nodes.push_back({{0, 0.25}, 0});   // 11
    nodes.push_back({{0.5, 0.5}, 4});  // 12
    const std::vector<std::vector<int32_t>> lists = sortedEdgePoints(nodes);
    ASSERT_EQ(lists.size(), 6u);
    // On edge 0, the point at y = 0.25 sorts before the point at y = 0.75, though they sit on
    // different copies.
    EXPECT_EQ(lists[0], (std::vector<int32_t>{11, 10}));
    EXPECT_TRUE(lists[1].empty());
    // an exchange sort would give 9, 7, 6, 8
    EXPECT_EQ(lists[2], (std::vector<int32_t>{9, 6, 7, 8}));
    EXPECT_TRUE(lists[3].empty());
    // Node 12 lies on the diagonal x + y = 1 and is the only point listed for edge 4.
    EXPECT_EQ(lists[4], (std::vector<int32_t>{12}));
    EXPECT_TRUE(lists[5].empty());
}

TEST(FaceBoundaryTable, WalksEachFaceCounterClockwiseOverEveryEdgeTwice) {
    int plus[6] = {0, 0, 0, 0, 0, 0};
    int minus[6] = {0, 0, 0, 0, 0, 0};
    for (int f = 0; f < 4; ++f) {
        for (int k = 0; k < 3; ++k) {
            const FaceBoundaryEntry& e = faceBoundaryTable[f][k];
            (e.direction > 0 ? plus : minus)[e.edge] += 1;
            // Corner numbers 0..3 encode unit-square corners as (corner % 2, corner / 2), so
            // corner 3 is (1, 1); faceLocalCopy then moves each corner onto the face's own copy.
            const Point2d a = faceLocalCopy(e.corner % 2, e.corner / 2, f);
            const int next = faceBoundaryTable[f][(k + 1) % 3].corner;
            const Point2d b = faceLocalCopy(next % 2, next / 2, f);
            const int other = faceBoundaryTable[f][(k + 2) % 3].corner;
            const Point2d c = faceLocalCopy(other % 2, other / 2, f);
            // A positive doubled area means this entry and the two after it list the face's
            // corners counterclockwise.
            EXPECT_GT(twiceSignedArea(a, b, c), 0) << "face " << f << " entry " << k;
            // the edge's points run from this corner to the next in the entry's direction
            const Point2d lowEnd = edgeSortKey(a) < edgeSortKey(b) ? a : b;
            EXPECT_EQ(e.direction > 0, samePoint(lowEnd, a)) << "face " << f << " entry " << k;
        }
    }
    // Over the twelve entries, each of the six edges must appear once forward and once backward,
    // because the two faces sharing it walk it in opposite senses.
    for (int e = 0; e < 6; ++e) {
        EXPECT_EQ(plus[e], 1) << "edge " << e;
        EXPECT_EQ(minus[e], 1) << "edge " << e;
    }
}

// The four parity combinations of the two arguments give four shades, with -1 counted as odd:
// even/even 1.0, odd/even 0.55, odd/odd 0.85, even/odd 0.7.
TEST(LandedShade, ByParity) {
    EXPECT_EQ(landedShade(0, 0), 1.0);
    EXPECT_EQ(landedShade(-1, 2), 0.55);
    EXPECT_EQ(landedShade(1, -1), 0.85);
    EXPECT_EQ(landedShade(0, -1), 0.7);
}

}  // namespace
