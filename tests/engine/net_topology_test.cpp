/*
 * Unit tests for the net's topology functions: which face owns each boundary point, which edge two
 * faces share, vertex snapping measured on the solid, lattice and vertex points, directed segment
 * crossings, boundary crossings between faces and net lines. The net spans x 0..2 and y 0..1 and
 * holds four triangular faces. Several tests draw random points in a face from a fixed seed and
 * require exact equality. That exactness is what lets checkStrokeShape in cut_invariants.cpp
 * demand exact mirror copies.
 */
#include "engine/net_topology.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

struct FaceCase {
    Point2d p;
    int32_t face;
};

TEST(NetTopology, FaceOfPointSplitsBoundariesAsDocumented) {
    // Many cases lie on shared boundaries or corners, so the expectations fix which face owns
    // them. For example, (1,0) belongs to face 2, (1,1) to face 3 and (0,0) to face 0.
    const FaceCase cases[] = {
        {{1, 0}, 2},     {{0.5, 0.5}, 1}, {{1.5, 0.5}, 3}, {{0, 0}, 0},     {{0.2, 0.2}, 0},
        {{0.9, 0.9}, 1}, {{1.2, 0.1}, 2}, {{1.9, 0.9}, 3}, {{1, 0.5}, 2},   {{1, 1}, 3},
        {{0, 1}, 1},     {{2, 0}, 3},     {{2, 1}, 3},     {{0.999, 0}, 0},
    };
    for (const FaceCase& c : cases) {
        EXPECT_EQ(faceOfPoint(c.p), c.face) << c.p.x << ", " << c.p.y;
    }
}

// The shared edge of two faces joins the two vertices the faces have in common.
TEST(NetTopology, EdgeBetweenFacesJoinsTheirCommonVertices) {
    // faceVertices lists each face's three solid vertices, and edgeVertices gives each edge's two
    // ends by edge number. Each end of the edge between faces a and b must appear once in each
    // face, for a count of 2. Example: faces 0 {0,1,2} and 1 {1,3,2} share vertices 1 and 2, so
    // their edge must be 4.
    const int32_t faceVertices[4][3] = {{0, 1, 2}, {1, 3, 2}, {1, 0, 3}, {0, 2, 3}};
    const int32_t edgeVertices[6][2] = {{0, 2}, {1, 3}, {0, 1}, {2, 3}, {1, 2}, {0, 3}};
    for (int32_t a = 0; a < 4; ++a) {
        EXPECT_EQ(edgeBetweenFaces(a, a), -1);
        for (int32_t b = 0; b < 4; ++b) {
            if (a == b) continue;
            const int32_t e = edgeBetweenFaces(a, b);
            ASSERT_GE(e, 0);
            EXPECT_EQ(e, edgeBetweenFaces(b, a));
            for (int32_t v : edgeVertices[e]) {
                int32_t shared = 0;
                for (int32_t k = 0; k < 3; ++k)
                    shared += (faceVertices[a][k] == v) + (faceVertices[b][k] == v);
                EXPECT_EQ(shared, 2) << "faces " << a << ", " << b << " edge " << e << " vertex " << v;
            }
        }
    }
    // Face indices outside 0..3 yield -1.
    EXPECT_EQ(edgeBetweenFaces(-1, 0), -1);
    EXPECT_EQ(edgeBetweenFaces(0, 4), -1);
}

struct SnapCase {
    Point2d p;
    float tolerance;
    int32_t vertex;
};

TEST(NetTopology, SnapToVertexMeasuresInTheEquilateralImage) {
    // Tolerances are float and distances are measured on the solid, so net distance alone does not
    // decide a case. (2.05,0) snaps to vertex 0 because (2,0) is another net image of vertex 0.
    const SnapCase cases[] = {
        {{2.05, 0}, 0.1f, 0},
        {{0.5, 0.5}, 0.1f, -1},
        {{1, 0.99}, 0.1f, 3},
        {{0, 0}, 0.001f, 0},
        {{2, 1}, 0.1f, 2},
        {{0.95, 0.02}, 0.1f, 1},
        {{0.02, 0.97}, 0.1f, 2},
        // Net distance 0.085, but 0.104 on the solid.
        {{0.06, 0.06}, 0.1f, -1},
        // Net distance 0.085, but 0.06 on the solid.
        {{1.06, 0.94}, 0.1f, 3},
        // The single-precision 0.1 lies just above 0.1.
        {{0.1, 0}, 0.1f, 0},
        {{0.0011, 0}, 0.001f, -1},
    };
    for (const SnapCase& c : cases) {
        EXPECT_EQ(snapToVertex(c.p, c.tolerance), c.vertex) << c.p.x << ", " << c.p.y;
    }
}

TEST(NetTopology, LatticeCarriesTheVertices) {
    const Point2d lattice[6] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
    for (int32_t i = 0; i < 6; ++i) {
        // Each lattice point must snap, at a tight tolerance, to the vertex kLatticeVertex gives
        // for it. vertexPoint(v) sits at (v%2, v/2), so vertex 3 is at (1,1).
        EXPECT_EQ(snapToVertex(lattice[i], 0.001f), kLatticeVertex[i]);
        EXPECT_TRUE(isLatticePoint(lattice[i]));
    }
    for (int32_t v = 0; v < 4; ++v) {
        const Point2d p = vertexPoint(v);
        EXPECT_EQ(p.x, v % 2);
        EXPECT_EQ(p.y, v / 2);
    }
    // Being 1e-12 off a lattice point is already enough to fail, so isLatticePoint is exact.
    EXPECT_FALSE(isLatticePoint({1e-12, 0}));
    EXPECT_FALSE(isLatticePoint({0.5, 1}));
}

struct CrossingCase {
    const char* name;
    Point2d a, b, s0, s1;
    int32_t found;
    Point2d point;
};

TEST(NetTopology, SegmentCrossingIsDirectedAndInclusive) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The move a→b counts only in one direction across s0→s1. The segment's ends count as hits, a
    // move along the segment's line is not a crossing, and non-finite input finds nothing.
    const CrossingCase cases[] = {
        {"left to right", {0.5, 1}, {0.5, -1}, {0, 0}, {1, 0}, 1, {0.5, 0}},
        {"right to left", {0.5, -1}, {0.5, 1}, {0, 0}, {1, 0}, 0, {}},
        {"starts on the segment", {0.25, 0}, {0.5, -1}, {0, 0}, {1, 0}, 1, {0.25, 0}},
        {"ends on the segment", {0.5, 1}, {0.75, 0}, {0, 0}, {1, 0}, 1, {0.75, 0}},
        {"through an end point", {1, 1}, {1, -1}, {0, 0}, {1, 0}, 1, {1, 0}},
        {"misses beyond the end", {1.5, 1}, {1.5, -1}, {0, 0}, {1, 0}, 0, {}},
        {"stops short", {0.5, 1}, {0.5, 0.5}, {0, 0}, {1, 0}, 0, {}},
        {"along the segment's line", {0.2, 0}, {0.8, 0}, {0, 0}, {1, 0}, 0, {}},
        // Both side tests pass by rounding; the formula would put the crossing at s0, far away.
        {"nearly along the line, far from the segment", {0.13192084247160765, 0.3123171487798276},
         {0.15786378230023174, 0.373735987883939}, {0.5138767418398903, 1.216581973165034},
         {0.8926178780699174, 2.113235978527776}, 0, {}},
        {"non-finite", {nan, 1}, {0.5, -1}, {0, 0}, {1, 0}, 0, {}},
    };
    for (const CrossingCase& c : cases) {
        const SegmentCrossing hit = segmentCrossing(c.a, c.b, c.s0, c.s1);
        EXPECT_EQ(hit.found, c.found) << c.name;
        // The point is compared only when both the result and the expectation report a crossing.
        if (hit.found && c.found) {
            EXPECT_NEAR(hit.point.x, c.point.x, 1e-15) << c.name;
            EXPECT_NEAR(hit.point.y, c.point.y, 1e-15) << c.name;
        }
    }
}

struct BoundaryCase {
    Point2d p, q;
    int32_t edge;
    Point2d fromSide, toSide;
};

TEST(NetTopology, CrossBoundaryGoesThroughTheSharedEdge) {
    // fromSide lies in p's net copy and toSide in q's. Across edges 1, 4 and 5 the faces touch in
    // the net and both sides coincide. Across edges 0, 2 and 3 the copies are apart: (0,0.5) with
    // (2,0.5), (0.5,0) with (1.5,0), and (0.5,1) with (1.5,1).
    const BoundaryCase cases[] = {
        {{0.2, 0.3}, {1.9, 0.6}, 0, {0, 0.5}, {2, 0.5}},
        {{1.9, 0.6}, {0.2, 0.3}, 0, {2, 0.5}, {0, 0.5}},
        {{0.5, 0.1}, {1.5, 0.1}, 2, {0.5, 0}, {1.5, 0}},
        {{1.5, 0.1}, {0.5, 0.1}, 2, {1.5, 0}, {0.5, 0}},
        {{0.5, 0.9}, {1.5, 0.9}, 3, {0.5, 1}, {1.5, 1}},
        {{0.8, 0.5}, {1.2, 0.5}, 1, {1, 0.5}, {1, 0.5}},
        {{0.2, 0.2}, {0.6, 0.6}, 4, {0.5, 0.5}, {0.5, 0.5}},
        {{1.6, 0.2}, {1.8, 0.4}, 5, {1.7, 0.3}, {1.7, 0.3}},
    };
    for (const BoundaryCase& c : cases) {
        const BoundaryCrossing r = crossBoundary(c.p, c.q);
        EXPECT_EQ(r.edge, c.edge);
        EXPECT_EQ(r.found, 1);
        EXPECT_NEAR(r.fromSide.x, c.fromSide.x, 1e-12);
        EXPECT_NEAR(r.fromSide.y, c.fromSide.y, 1e-12);
        EXPECT_NEAR(r.toSide.x, c.toSide.x, 1e-12);
        EXPECT_NEAR(r.toSide.y, c.toSide.y, 1e-12);
    }
    // same is preset to junk and then reassigned, so the checks see only what crossBoundary
    // returns for a move that stays in one face: edge -1 and found 0.
    BoundaryCrossing same;
    same.fromSide = {7, 7};
    same = crossBoundary({0.1, 0.1}, {0.3, 0.2});
    EXPECT_EQ(same.edge, -1);
    EXPECT_EQ(same.found, 0);
}

// Moves ending exactly on a corner of the shared edge used to miss it by a rounding step.
TEST(NetTopology, CrossBoundaryHitsEdgeCornersExactly) {
    std::mt19937_64 rng(20240611);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    struct CornerCase {
        int32_t fromFace;
        Point2d corner;
        Point2d fromSide;
    };
    const CornerCase cases[] = {
        {0, {0, 1}, {0, 1}}, {2, {1, 1}, {1, 1}}, {3, {0, 0}, {2, 0}},
        {2, {0, 0}, {2, 0}}, {3, {0, 1}, {2, 1}}, {0, {1, 0}, {1, 0}},
    };
    const Point2d corners[4][3] = {{{0, 0}, {1, 0}, {0, 1}},
                                   {{1, 0}, {1, 1}, {0, 1}},
                                   {{1, 0}, {2, 0}, {1, 1}},
                                   {{2, 0}, {2, 1}, {1, 1}}};
    for (const CornerCase& c : cases) {
        for (int32_t i = 0; i < 2000; ++i) {
            double s = unit(rng), t = unit(rng);
            // Reflecting (s,t) when s+t > 1 folds a uniform sample of the parallelogram into the
            // triangle.
            if (s + t > 1.0) s = 1.0 - s, t = 1.0 - t;
            const Point2d* k = corners[c.fromFace];
            const Point2d p{k[0].x + s * (k[1].x - k[0].x) + t * (k[2].x - k[0].x),
                            k[0].y + s * (k[1].y - k[0].y) + t * (k[2].y - k[0].y)};
            // Samples that faceOfPoint assigns to another face are skipped.
            if (faceOfPoint(p) != c.fromFace) continue;
            const BoundaryCrossing r = crossBoundary(p, c.corner);
            ASSERT_EQ(r.found, 1) << p.x << ", " << p.y;
            // fromSide must equal, exactly, the corner's image in the starting face's copy. From
            // face 3 toward corner (0,0) that image is (2,0).
            EXPECT_EQ(r.fromSide.x, c.fromSide.x);
            EXPECT_EQ(r.fromSide.y, c.fromSide.y);
            EXPECT_EQ(r.toSide.x, c.corner.x);
            EXPECT_EQ(r.toSide.y, c.corner.y);
        }
    }
}

// The pipeline maps one copy of an edge point onto the other by x -> 2 - x; both ways
// must land exactly on the copy that capture stored.
TEST(NetTopology, CrossBoundaryCopiesMirrorExactly) {
    std::mt19937_64 rng(77);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int32_t facePairs[4][2] = {{0, 2}, {2, 0}, {1, 3}, {3, 1}};
    const Point2d corners[4][3] = {{{0, 0}, {1, 0}, {0, 1}},
                                   {{1, 0}, {1, 1}, {0, 1}},
                                   {{1, 0}, {2, 0}, {1, 1}},
                                   {{2, 0}, {2, 1}, {1, 1}}};
    const auto inFace = [&](int32_t f) {
        double s = unit(rng), t = unit(rng);
        if (s + t > 1.0) s = 1.0 - s, t = 1.0 - t;
        const Point2d* k = corners[f];
        return Point2d{k[0].x + s * (k[1].x - k[0].x) + t * (k[2].x - k[0].x),
                       k[0].y + s * (k[1].y - k[0].y) + t * (k[2].y - k[0].y)};
    };
    for (const auto& pair : facePairs) {
        for (int32_t i = 0; i < 3000; ++i) {
            const Point2d p = inFace(pair[0]);
            const Point2d q = inFace(pair[1]);
            if (faceOfPoint(p) != pair[0] || faceOfPoint(q) != pair[1]) continue;
            const BoundaryCrossing r = crossBoundary(p, q);
            ASSERT_EQ(r.found, 1);
            // Both copies share y, and their x values mirror exactly under x → 2 − x in both
            // directions.
            EXPECT_EQ(r.fromSide.y, r.toSide.y);
            ASSERT_EQ(r.toSide.x, 2.0 - r.fromSide.x) << p.x << ", " << p.y << " -> " << q.x << ", " << q.y;
            ASSERT_EQ(r.fromSide.x, 2.0 - r.toSide.x) << p.x << ", " << p.y << " -> " << q.x << ", " << q.y;
        }
    }
}

TEST(NetTopology, CrossBoundaryReportsMovesWithoutACrossing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // From outside face 0's triangle the unfolded move never meets the edge.
    const BoundaryCrossing outside = crossBoundary({-1, 1.5}, {0.05, 0.99});
    EXPECT_EQ(outside.edge, 4);
    EXPECT_EQ(outside.found, 0);
    const BoundaryCrossing notFinite = crossBoundary({0.2, 0.2}, {nan, 0.5});
    EXPECT_EQ(notFinite.found, 0);
}

TEST(NetTopology, SegmentOnNetLine) {
    // Points along y = 0, y = 1, x = 2 or x+y = 2 count as on a net line, and so does a point
    // 1e-11 off x+y = 1. Segments that only touch a line, such as (1,0.2)→(1.1,0.2) leaving x = 1
    // or (0,0)→(0.5,0.5) ending on x+y = 1, do not.
    EXPECT_TRUE(segmentOnNetLine({0, 1}, {1, 1}));
    EXPECT_TRUE(segmentOnNetLine({0.5, 0}, {0.2, 0}));
    EXPECT_TRUE(segmentOnNetLine({2, 0.1}, {2, 0.7}));
    EXPECT_TRUE(segmentOnNetLine({1.2, 0.8}, {1.6, 0.4}));
    EXPECT_TRUE(segmentOnNetLine({0.3, 0.7}, {0.3 + 1e-11, 0.7}));
    EXPECT_FALSE(segmentOnNetLine({0, 0}, {0.5, 0.5}));
    EXPECT_FALSE(segmentOnNetLine({0.5, 0}, {0.6, 1e-9}));
    EXPECT_FALSE(segmentOnNetLine({1, 0.2}, {1.1, 0.2}));
}

}  // namespace
