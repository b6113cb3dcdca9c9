// Placement on hand-built input: the regions hung on a tree, the tile steps and the hinge
// of every pair of faces.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "spread/development.h"
#include "spread/development_geometry.h"
#include "spread/placement.h"
#include "tests/spread/user_cuts.h"

namespace {

// With side 1 and centroid at the origin, the unit triangle's corners are (-0.5, -√3/6), (0.5,
// -√3/6) and (0, √3/3), so √3/6 and √3/3 recur in the expectations below.
const double kSqrt3 = std::sqrt(3.0);

CutRegion regionOf(int32_t face, std::vector<uint32_t> neighbours) {
    CutRegion r;
    r.face = face;
    r.neighbours = neighbours;
    // boundaryPieces gets one zero entry per neighbour so the two lists stay the same length, and
    // every link names boundary piece 0 of its face.
    r.boundaryPieces.assign(neighbours.size(), 0);
    return r;
}

TEST(PlaceRegions, TwoRegionsAcrossTheBottomEdge) {
    Development development;
    // Face 0 and face 2 link to each other, and region 1 lands one tile row below region 0, at (0,
    // -1).
    development.regions = {regionOf(0, {1}), regionOf(2, {0})};
    ConsoleCapture console;
    EXPECT_EQ(placeRegions(development), 1);
    // The printout lists each region's tile offset and then the lowest and highest offsets, which
    // tileRange repeats as {0, -1, 0, 0}.
    EXPECT_EQ(console.text(), "offset\n0:0,0\n1:0,-1\nregion:(0,-1),(0,0)\ndiag:0,1\n");
    EXPECT_EQ(development.placements[0].children, (std::vector<uint32_t>{1}));
    EXPECT_TRUE(development.placements[1].children.empty());
    // Hanging face 2 on face 0 turns the parent side by π and leaves the child side unturned.
    EXPECT_EQ(development.placements[1].parentTurn, 3.141592653589793);
    EXPECT_EQ(development.placements[1].childTurn, 0.0);
    const int32_t range[4] = {0, -1, 0, 0};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(development.tileRange[k], range[k]);
}

TEST(PlaceRegions, SingleRegion) {
    Development development;
    // A lone region whose three links all point back at itself.
    development.regions = {regionOf(1, {0, 0, 0})};
    // The stale tileX and tileRange values set here must be reset to zero by placeRegions.
    development.regions[0].tileX = 5;
    development.tileRange[2] = 3;
    ConsoleCapture console;
    placeRegions(development);
    EXPECT_EQ(console.text(), "offset\n0:0,0\nregion:(0,0),(0,0)\ndiag:0,0\n");
    ASSERT_EQ(development.placements.size(), 1u);
    const RegionPlacement& p = development.placements[0];
    EXPECT_EQ(p.parentTurn, 0.0);
    EXPECT_EQ(p.childTurn, 0.0);
    // The self-links add no children, since the root is marked when it is taken, before its links
    // are followed.
    EXPECT_TRUE(p.children.empty());
    // Face 1's own matrix has m00 = 0.5 and shifts the net by -1 in y.
    EXPECT_EQ(p.matrix.m00, 0.5);
    EXPECT_EQ(p.netShift.y, -1.0);
    for (int32_t t : development.tileRange) EXPECT_EQ(t, 0);
}

TEST(PlaceRegions, NoRegionsLeavesNothingPlaced) {
    Development development;
    // A stale placement list and a stale tileRange entry must be cleared even when there is
    // nothing to place, and nothing is printed.
    development.placements.resize(2);
    development.tileRange[0] = -2;
    ConsoleCapture console;
    EXPECT_EQ(placeRegions(development), 1);
    EXPECT_TRUE(development.placements.empty());
    for (int32_t t : development.tileRange) EXPECT_EQ(t, 0);
    EXPECT_EQ(console.text(), "");
}

TEST(PlaceRegions, ChildrenFollowNeighboursAndTheLastPushedGoesFirst) {
    // A triangle of links is no tree: region 3 (last pushed) is taken first, then region 1,
    // which adopts region 2 a second time, as region 2 is only marked when it is taken.
    Development development;
    // Regions 0, 1 and 2 link to one another in a triangle, while region 3 hangs only on region 0.
    development.regions = {regionOf(0, {2, 1, 3}), regionOf(1, {0, 2}), regionOf(2, {0, 1}), regionOf(3, {0})};
    ConsoleCapture console;
    placeRegions(development);
    // The root adopts its neighbours in list order, whatever order they are later taken in.
    EXPECT_EQ(development.placements[0].children, (std::vector<uint32_t>{2, 1, 3}));
    EXPECT_TRUE(development.placements[3].children.empty());
    EXPECT_EQ(development.placements[1].children, (std::vector<uint32_t>{2}));
    EXPECT_TRUE(development.placements[2].children.empty());
    // region 2 hangs on region 1 (face 1) last
    EXPECT_EQ(development.placements[2].parentTurn, 3.141592653589793 / 3);
    EXPECT_EQ(development.placements[2].childTurn, 4 * 3.141592653589793 / 3);
    EXPECT_EQ(development.regions[3].tileX, -1);  // edge 0 from face 0 in an even row
}

// The step between tiles depends on which faces meet and on the parity of the parent's row y, with
// -1 counting as odd. From face 0 to face 3 the step is x - 1 in row 0 but x + 1 in row 1. From
// face 0 to face 2 it is y - 1 in an even row but y + 1 in an odd one. The pairs 0-1, 1-2 and 2-3
// share an edge inside one tile and give no step.
TEST(TileStep, RowParityDecidesTheSign) {
    struct Case {
        int32_t parentFace, face;
        TileOffset parent, child;
    };
    const std::vector<Case> cases = {
        {0, 2, {0, -1}, {0, 0}},  {0, 2, {0, 0}, {0, -1}},  {2, 0, {4, 3}, {4, 4}},
        {0, 3, {0, 0}, {-1, 0}},  {0, 3, {0, 1}, {1, 1}},   {3, 0, {0, 0}, {1, 0}},
        {3, 0, {2, -3}, {1, -3}}, {1, 3, {0, 0}, {0, 1}},   {3, 1, {0, 1}, {0, 0}},
        {1, 2, {3, 1}, {3, 1}},   {0, 1, {-1, 2}, {-1, 2}}, {2, 3, {0, -1}, {0, -1}},
    };
    for (const Case& c : cases) {
        const TileOffset got = tileStep(c.parentFace, c.face, c.parent);
        EXPECT_EQ(got.x, c.child.x) << c.parentFace << "->" << c.face << " from " << c.parent.x << "," << c.parent.y;
        EXPECT_EQ(got.y, c.child.y) << c.parentFace << "->" << c.face << " from " << c.parent.x << "," << c.parent.y;
    }
}

// Net corners of each face and the solid's vertex at each.
struct FaceCorner {
    Point2d net;
    int32_t vertex;
};
// Corners are listed counterclockwise. Net points (0, 0) and (2, 0) are both vertex 0, and (0, 1)
// and (2, 1) are both vertex 2, since the net's left and right edges are one edge of the solid.
const FaceCorner kFaceCorners[4][3] = {
    {{{0, 0}, 0}, {{1, 0}, 1}, {{0, 1}, 2}},
    {{{1, 0}, 1}, {{1, 1}, 3}, {{0, 1}, 2}},
    {{{1, 0}, 1}, {{2, 0}, 0}, {{1, 1}, 3}},
    {{{2, 0}, 0}, {{2, 1}, 2}, {{1, 1}, 3}},
};

// For child face 1 on parent face 0, the child's corners (0, 1) and (1, 0), which it shares with
// face 0, must land on face 0's centred apex (0, √3/3) and right corner (0.5, -√3/6).
TEST(SetPlacement, FlatHingeLaysTheSharedEdgeOnTheParentsCopy) {
    RegionPlacement parent;
    parent.setPlacement(0, 0);
    RegionPlacement child;
    child.setPlacement(0, 1);
    const Point2d top = inParentFrame(child, {0, 1});
    const Point2d right = inParentFrame(child, {1, 0});
    EXPECT_NEAR(top.x, 0, 1e-12);
    EXPECT_NEAR(top.y, kSqrt3 / 3, 1e-12);
    EXPECT_NEAR(right.x, 0.5, 1e-12);
    EXPECT_NEAR(right.y, -kSqrt3 / 6, 1e-12);
    // The hinge offset equals the unit triangle's inradius, √3/6, the distance from its centre to
    // each side.
    EXPECT_EQ(child.hingeOffset, kSqrt3 / 6);
    EXPECT_EQ(child.centreShift.x, -0.5);
    EXPECT_EQ(child.centreShift.y, -kSqrt3 / 6);
}

// For every ordered pair of the four faces, the child's two corners on the shared edge must land
// on the parent's matching corners, and its third corner must fall on the far side of that edge.
TEST(SetPlacement, EveryFacePairHingesOnItsSharedEdge) {
    for (int32_t pf = 0; pf < 4; ++pf) {
        RegionPlacement parent;
        parent.setPlacement(pf, pf);
        EXPECT_EQ(parent.parentTurn, 0.0);
        EXPECT_EQ(parent.childTurn, 0.0);
        // the parent's own corners land on the unit triangle, centred
        Point2d parentCorner[3];
        for (int k = 0; k < 3; ++k) parentCorner[k] = centredPoint(parent, kFaceCorners[pf][k].net);
        for (int32_t cf = 0; cf < 4; ++cf) {
            if (cf == pf) continue;
            RegionPlacement child;
            child.setPlacement(pf, cf);
            int shared = 0;
            Point2d edge[2];
            Point2d parentApex{}, childApex{};
            for (int k = 0; k < 3; ++k) {
                const FaceCorner& c = kFaceCorners[cf][k];
                const Point2d placed = inParentFrame(child, c.net);
                bool onEdge = false;
                for (int m = 0; m < 3; ++m) {
                    if (kFaceCorners[pf][m].vertex != c.vertex) continue;
                    onEdge = true;
                    EXPECT_NEAR(placed.x, parentCorner[m].x, 1e-12) << pf << "->" << cf << " vertex " << c.vertex;
                    EXPECT_NEAR(placed.y, parentCorner[m].y, 1e-12) << pf << "->" << cf << " vertex " << c.vertex;
                    // The modulo keeps the index inside edge[] even if more than two corners
                    // match, and the ASSERT below then reports it.
                    edge[shared++ % 2] = parentCorner[m];
                }
                // A child corner with no matching parent vertex is the child's apex.
                if (!onEdge) childApex = placed;
            }
            ASSERT_EQ(shared, 2) << pf << "->" << cf;
            // The parent's apex is its one corner whose vertex the child lacks.
            for (int m = 0; m < 3; ++m) {
                bool isShared = false;
                for (int k = 0; k < 3; ++k) isShared = isShared || kFaceCorners[cf][k].vertex == kFaceCorners[pf][m].vertex;
                if (!isShared) parentApex = parentCorner[m];
            }
            // flat unfolding: the child lies on the other side of the hinge
            EXPECT_LT(twiceSignedArea(edge[0], edge[1], parentApex) * twiceSignedArea(edge[0], edge[1], childApex), 0)
                << pf << "->" << cf;
        }
    }
}

TEST(SetPlacement, FaceMatricesMapEachNetTriangleOntoTheUnitTriangle) {
    // Each face's own matrix is checked only for landing each corner on some unit-triangle corner,
    // not on a particular one.
    const Point2d unit[3] = {{-0.5, -kSqrt3 / 6}, {0.5, -kSqrt3 / 6}, {0, kSqrt3 / 3}};
    for (int32_t f = 0; f < 4; ++f) {
        RegionPlacement p;
        p.setPlacement(f, f);
        for (int k = 0; k < 3; ++k) {
            const Point2d q = centredPoint(p, kFaceCorners[f][k].net);
            bool hit = false;
            for (const Point2d& u : unit) hit = hit || (std::fabs(q.x - u.x) < 1e-12 && std::fabs(q.y - u.y) < 1e-12);
            EXPECT_TRUE(hit) << "face " << f << " corner " << k;
        }
    }
}

}  // namespace
