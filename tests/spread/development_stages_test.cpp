// The pipeline's stages on hand-built input: chaining, outlines and linkage, placement,
// and the driver's tables.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/cut_engine.h"
#include "spread/development.h"
#include "spread/placement.h"
#include "tests/spread/development_check.h"
#include "triangulate/region_outline.h"

namespace {

// A side-1 equilateral triangle centred on its centroid has corners at y = −√3/6 and y = √3/3; the
// placement checks compare against these.
const double kSqrt3 = std::sqrt(3.0);

// Every point is appended on the one given face. The two node indices and the face-edge flag are
// set afterwards, so each case controls all four.
CutStroke piece(std::vector<Point2d> points, int32_t startNode, int32_t endNode, int32_t isFaceEdge,
                int32_t face = 0) {
    CutStroke s;
    for (Point2d p : points) s.appendPoint(p, face);
    s.startNode = startNode;
    s.endNode = endNode;
    s.isFaceEdge = isFaceEdge;
    return s;
}

// Lets a braced list be compared with a region's edges in EXPECT_EQ.
std::vector<IndexPair> pairs(std::vector<IndexPair> list) { return list; }

// The comparison is exact, since the expected outline points are the pieces' own points with no
// arithmetic done on them.
void expectPoints(const std::vector<Point2d>& got, const std::vector<Point2d>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].x, want[i].x) << "point " << i;
        EXPECT_EQ(got[i].y, want[i].y) << "point " << i;
    }
}

// Face 0 cut by one stroke piece from node 1 to E = (0, 0.5) on edge 0 (node 6), with the
// face's boundary pieces after it.
CutEngine workedExampleEngine() {
    CutEngine engine;
    // There are four faces, and only face 0 is given pieces.
    engine.facePieces.assign(4, {});
    engine.facePieces[0] = {
        piece({{1, 0}, {0, 0.5}}, 1, 6, 0), piece({{0, 0}, {1, 0}}, 0, 1, 1),
        piece({{1, 0}, {0, 1}}, 1, 2, 1),   piece({{0, 1}, {0, 0.5}}, 2, 6, 1),
        piece({{0, 0.5}, {0, 0}}, 6, 0, 1),
    };
    // Each loop pairs a face with piece indices of that face. Region A is pieces 1, 4 and 0, and
    // region B is pieces 2, 3 and 0. The cut piece 0 therefore bounds both regions, run 1→6 in one
    // and 6→1 in the other.
    engine.regionLoops = {{0, {1, 4, 0}}, {0, {2, 3, 0}}};
    return engine;
}

// ---- chaining --------------------------------------------------------------------------

TEST(ChainLoopPieces, WalksForwardAndBackwardPieces) {
    // Links are {from, to, piece, flag}. In the input, flag 1 marks a boundary piece. In the
    // output chain, flag 1 marks a piece walked against its own direction.
    struct Case {
        std::vector<LoopLink> links;
        int32_t result;
        std::vector<LoopLink> chain;
        std::vector<uint32_t> boundary;
    };
    const std::vector<Case> cases = {
        // the two loops of the worked example
        {{{0, 1, 1, 1}, {6, 0, 4, 1}, {1, 6, 0, 0}}, 0, {{0, 1, 1, 0}, {1, 6, 0, 0}, {6, 0, 4, 0}}, {1, 4}},
        {{{1, 2, 2, 1}, {2, 6, 3, 1}, {1, 6, 0, 0}}, 0, {{1, 2, 2, 0}, {2, 6, 3, 0}, {6, 1, 0, 1}}, {2, 3}},
        // a broken loop: the chain stops where nothing continues it
        {{{0, 1, 5, 1}, {1, 2, 6, 0}, {7, 8, 9, 1}}, -1, {{0, 1, 5, 0}, {1, 2, 6, 0}}, {5}},
        // a flag other than 1 is no boundary piece
        {{{3, 4, 0, 2}, {4, 3, 1, 1}}, 0, {{3, 4, 0, 0}, {4, 3, 1, 0}}, {1}},
        // a loop without pieces is an empty outline
        {{}, 0, {}, {}},
    };
    // Trace of the first case: the chain starts with the first link, 0→1 (piece 1). It then takes
    // the link leaving node 1, piece 0 to node 6, then piece 4 back to node 0. Pieces 1 and 4
    // carry flag 1, so they make the boundary list. In the second case piece 0 is only reached
    // from node 6, so it is reversed to 6→1 with flag 1.
    for (size_t c = 0; c < cases.size(); ++c) {
        std::vector<LoopLink> chain;
        std::vector<uint32_t> boundary;
        // The result is 0 for a closed chain and −1 when no link continues it; the partial chain
        // and boundary are still filled in.
        EXPECT_EQ(chainLoopPieces(cases[c].links, chain, boundary), cases[c].result) << "case " << c;
        ASSERT_EQ(chain.size(), cases[c].chain.size()) << "case " << c;
        for (size_t i = 0; i < chain.size(); ++i) {
            const LoopLink& got = chain[i];
            const LoopLink& want = cases[c].chain[i];
            EXPECT_TRUE(got.from == want.from && got.to == want.to && got.piece == want.piece &&
                        got.flag == want.flag)
                << "case " << c << " step " << i;
        }
        EXPECT_EQ(boundary, cases[c].boundary) << "case " << c;
    }
}

// In these cases a segment counts as on a net line when both ends lie on x = 0, 1 or 2, on y = 0
// or 1, or on the diagonal x + y = 1 or x + y = 2. An offset of 1e-11 is tolerated, but 1e-9 is
// not.
TEST(LiesOnNetLine, AllThreeCrossProductsWithinTolerance) {
    struct Case {
        Point2d a, b;
        bool on;
    };
    const std::vector<Case> cases = {
        {{0, 0.5}, {0, 1}, true},        {{1, 0.2}, {1, 0.7}, true},    {{2, 0}, {2, 1}, true},
        {{0.3, 0}, {1.7, 0}, true},      {{0, 1}, {1, 1}, true},        {{1, 0}, {0, 1}, true},
        {{1.5, 0.5}, {2, 0}, true},      {{0, 0.5}, {1, 0}, false},     {{0, 0}, {1, 1}, false},
        {{0, 0}, {0, 1e-11}, true},      {{1e-11, 0.2}, {0, 0.9}, true}, {{1e-9, 0.2}, {0, 0.9}, false},
        {{0.5, 0.5}, {0.5, 0.5}, true},  {{0.4, 0.4}, {0.4, 0.4}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(liesOnNetLine(c.a, c.b), c.on) << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y;
    }
}

// ---- outlines and linkage --------------------------------------------------------------

TEST(BuildRegions, WorkedExampleOfFaceZero) {
    // The outline is the chain's start points in reverse. Region A's chain (0,0)→(1,0)→(0,0.5)
    // gives (0,0.5), (1,0), (0,0).
    CutEngine engine = workedExampleEngine();
    ConsoleCapture console;
    EXPECT_EQ(engine.buildRegions(), 1);
    ASSERT_EQ(engine.regions.size(), 2u);
    const CutRegion& a = engine.regions[0];
    expectPoints(a.outline, {{0, 0.5}, {1, 0}, {0, 0}});
    ASSERT_EQ(a.triangles.size(), 1u);
    EXPECT_EQ(a.triangles[0], (IndexTriple{0, 1, 2}));
    // Edge {0, 1} joins outline points (0,0.5) and (1,0), which is the cut. Region B's {2, 0} is
    // the same cut seen from its side. Boundary pieces add no edges.
    EXPECT_EQ(a.edges, pairs({{0, 1}}));
    EXPECT_EQ(a.boundaryPieces, (std::vector<uint32_t>{1, 4}));
    const CutRegion& b = engine.regions[1];
    expectPoints(b.outline, {{0, 0.5}, {0, 1}, {1, 0}});
    ASSERT_EQ(b.triangles.size(), 1u);
    EXPECT_EQ(b.triangles[0], (IndexTriple{0, 1, 2}));
    EXPECT_EQ(b.edges, pairs({{2, 0}}));
    EXPECT_EQ(b.boundaryPieces, (std::vector<uint32_t>{2, 3}));
    for (const CutRegion& r : engine.regions) {
        EXPECT_EQ(r.face, 0);
        // There is one neighbour per boundary piece; with no twins set here, each stays 0.
        EXPECT_EQ(r.neighbours, (std::vector<uint32_t>{0, 0}));
    }
    // The console shows each outline, then the word linkage, then each region's neighbours in
    // brackets.
    EXPECT_EQ(console.text(),
              "(0,0.5),(1,0),(0,0)\n(0,0.5),(0,1),(1,0)\nlinkage\n0:(0),(0)\n1:(0),(0)\n");
}

TEST(BuildRegions, UncutFaceIsItsClockwiseTriangleWithoutEdges) {
    CutEngine engine;
    engine.facePieces.assign(4, {});
    engine.facePieces[2] = {piece({{1, 1}, {1, 0}}, 3, 1, 1, 2), piece({{1, 0}, {2, 0}}, 1, 0, 1, 2),
                            piece({{2, 0}, {1, 1}}, 0, 3, 1, 2)};
    engine.regionLoops = {{2, {0, 1, 2}}};
    ConsoleCapture console;
    engine.buildRegions();
    ASSERT_EQ(engine.regions.size(), 1u);
    const CutRegion& r = engine.regions[0];
    EXPECT_EQ(r.face, 2);
    // The chain (1,1)→(1,0)→(2,0), reversed, gives (2,0), (1,0), (1,1). That order is clockwise,
    // hence the negative outline and triangle areas.
    expectPoints(r.outline, {{2, 0}, {1, 0}, {1, 1}});
    EXPECT_LT(twiceSignedArea(r.outline), 0);
    ASSERT_EQ(r.triangles.size(), 1u);
    EXPECT_LT(triangleArea(r.outline, r.triangles[0]), 0);
    // With no cut piece there are no edges, and all three pieces are boundary pieces.
    EXPECT_TRUE(r.edges.empty());
    EXPECT_EQ(r.boundaryPieces, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(console.text(), "(2,0),(1,0),(1,1)\nlinkage\n0:(0),(0),(0)\n");
}

TEST(BuildRegions, LinksThroughTwinsAndLeavesEmptyLoopsEmpty) {
    // Faces 0 and 1 uncut, sharing edge 4: piece 1 of face 0 (1 -> 2) is the twin of
    // piece 0 of face 1 (2 -> 1); the other twins lie in faces without regions. Face 0's
    // loop is there twice, so the later match overwrites the earlier one.
    CutEngine engine;
    engine.facePieces.assign(4, {});
    engine.facePieces[0] = {piece({{0, 0}, {1, 0}}, 0, 1, 1), piece({{1, 0}, {0, 1}}, 1, 2, 1),
                            piece({{0, 1}, {0, 0}}, 2, 0, 1)};
    engine.facePieces[1] = {piece({{0, 1}, {1, 0}}, 2, 1, 1, 1), piece({{1, 0}, {1, 1}}, 1, 3, 1, 1),
                            piece({{1, 1}, {0, 1}}, 3, 2, 1, 1)};
    // A twin is encoded as face + 4 × piece. So 1 + 4·0 names face 1's piece 0, and 0 + 4·1 names
    // face 0's piece 1.
    const int32_t twins[2][3] = {{2 + 4 * 0, 1 + 4 * 0, 3 + 4 * 1}, {0 + 4 * 1, 2 + 4 * 1, 3 + 4 * 2}};
    for (int f = 0; f < 2; ++f) {
        for (int k = 0; k < 3; ++k) engine.facePieces[f][k].twin = twins[f][k];
    }
    // Region 0 is face 3 with an empty loop, and regions 2 and 3 repeat face 0's loop.
    engine.regionLoops = {{3, {}}, {1, {0, 1, 2}}, {0, {0, 1, 2}}, {0, {0, 1, 2}}};
    ConsoleCapture console;
    engine.buildRegions();
    ASSERT_EQ(engine.regions.size(), 4u);
    EXPECT_EQ(engine.regions[0].face, 3);
    // An empty loop leaves every list empty. It prints no outline line and only a bare "0:" under
    // linkage.
    EXPECT_TRUE(engine.regions[0].outline.empty());
    EXPECT_TRUE(engine.regions[0].triangles.empty());
    EXPECT_TRUE(engine.regions[0].edges.empty());
    EXPECT_TRUE(engine.regions[0].neighbours.empty());
    // Region 1's piece 0 reaches face 0's piece 1. Regions 2 and 3 both hold that piece, and the
    // later one, 3, is kept. Twins in faces 2 and 3 match no region piece, so those entries stay
    // 0.
    EXPECT_EQ(engine.regions[1].neighbours, (std::vector<uint32_t>{3, 0, 0}));
    EXPECT_EQ(engine.regions[2].neighbours, (std::vector<uint32_t>{0, 1, 0}));
    // Both face-0 regions link their piece 1 to region 1.
    EXPECT_EQ(engine.regions[3].neighbours, (std::vector<uint32_t>{0, 1, 0}));
    EXPECT_EQ(console.text(),
              "(1,1),(1,0),(0,1)\n(0,1),(1,0),(0,0)\n(0,1),(1,0),(0,0)\nlinkage\n0:\n"
              "1:(3),(0),(0)\n2:(0),(1),(0)\n3:(0),(1),(0)\n");
}

// ---- placement ---------------------------------------------------------------------------

CutRegion regionOf(int32_t face, std::vector<uint32_t> neighbours) {
    CutRegion r;
    r.face = face;
    r.neighbours = neighbours;
    // boundaryPieces is zero-filled to the neighbour count, so the two lists have equal length.
    r.boundaryPieces.assign(neighbours.size(), 0);
    return r;
}

TEST(PlaceRegions, TwoRegionsAcrossTheBottomEdge) {
    CutEngine engine;
    // Region 0 lies on face 0 and region 1 on face 2, each naming the other as its neighbour.
    engine.regions = {regionOf(0, {1}), regionOf(2, {0})};
    ConsoleCapture console;
    EXPECT_EQ(engine.placeRegions(), 1);
    // Region 1 lands one tile row down, at (0, −1). The printed range (0,−1),(0,0) matches
    // tileRange {0, −1, 0, 0}.
    EXPECT_EQ(console.text(), "offset\n0:0,0\n1:0,-1\nregion:(0,-1),(0,0)\ndiag:0,1\n");
    EXPECT_EQ(engine.placements[0].children, (std::vector<uint32_t>{1}));
    EXPECT_TRUE(engine.placements[1].children.empty());
    // Hanging face 2 on face 0 gives a parent turn of π and no child turn.
    EXPECT_EQ(engine.placements[1].parentTurn, 3.141592653589793);
    EXPECT_EQ(engine.placements[1].childTurn, 0.0);
    const int32_t range[4] = {0, -1, 0, 0};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(engine.tileRange[k], range[k]);
}

TEST(PlaceRegions, SingleRegion) {
    CutEngine engine;
    engine.regions = {regionOf(1, {0, 0, 0})};
    // The stale tileX and tileRange values are overwritten: the range is all zero afterwards.
    engine.regions[0].tileX = 5;
    engine.tileRange[2] = 3;
    ConsoleCapture console;
    engine.placeRegions();
    EXPECT_EQ(console.text(), "offset\n0:0,0\nregion:(0,0),(0,0)\ndiag:0,0\n");
    ASSERT_EQ(engine.placements.size(), 1u);
    const RegionPlacement& p = engine.placements[0];
    EXPECT_EQ(p.parentTurn, 0.0);
    EXPECT_EQ(p.childTurn, 0.0);
    EXPECT_TRUE(p.children.empty());
    EXPECT_EQ(p.matrix.m00, 0.5);
    EXPECT_EQ(p.netShift.y, -1.0);
    for (int32_t t : engine.tileRange) EXPECT_EQ(t, 0);
}

TEST(PlaceRegions, NoRegionsLeavesNothingPlaced) {
    CutEngine engine;
    // Stale placements and a stale range are cleared even when there are no regions, and nothing
    // is printed.
    engine.placements.resize(2);
    engine.tileRange[0] = -2;
    ConsoleCapture console;
    EXPECT_EQ(engine.placeRegions(), 1);
    EXPECT_TRUE(engine.placements.empty());
    for (int32_t t : engine.tileRange) EXPECT_EQ(t, 0);
    EXPECT_EQ(console.text(), "");
}

TEST(PlaceRegions, ChildrenFollowNeighboursAndTheLastPushedGoesFirst) {
    // A triangle of links is no tree: region 3 (last pushed) is taken first, then region 1,
    // which adopts region 2 a second time, as region 2 is only marked when it is taken.
    CutEngine engine;
    engine.regions = {regionOf(0, {2, 1, 3}), regionOf(1, {0, 2}), regionOf(2, {0, 1}), regionOf(3, {0})};
    ConsoleCapture console;
    engine.placeRegions();
    // Region 0's children keep its neighbour order: 2, 1, 3.
    EXPECT_EQ(engine.placements[0].children, (std::vector<uint32_t>{2, 1, 3}));
    EXPECT_TRUE(engine.placements[3].children.empty());
    EXPECT_EQ(engine.placements[1].children, (std::vector<uint32_t>{2}));
    EXPECT_TRUE(engine.placements[2].children.empty());
    // region 2 hangs on region 1 (face 1) last
    EXPECT_EQ(engine.placements[2].parentTurn, 3.141592653589793 / 3);
    EXPECT_EQ(engine.placements[2].childTurn, 4 * 3.141592653589793 / 3);
    EXPECT_EQ(engine.regions[3].tileX, -1);  // edge 0 from face 0 in an even row
}

// Crossing between faces 0 and 2 moves y by one: down from an even row (0 → −1) and up from an odd
// one (−1 → 0, 3 → 4). Faces 0 and 3 move x instead. Going 0→3, x moves −1 from an even row and +1
// from an odd one, and 3→0 does the opposite. 1→3 goes from row 0 to row 1, and 3→1 from row 1
// back to 0. The pairs 1–2, 0–1 and 2–3 stay in the same tile.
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
// Each face lists its three net corners with the solid vertex each stands for. Vertex 0 sits at
// both (0,0) and (2,0), its two net copies. Two faces share an edge where they share two vertices.
const FaceCorner kFaceCorners[4][3] = {
    {{{0, 0}, 0}, {{1, 0}, 1}, {{0, 1}, 2}},
    {{{1, 0}, 1}, {{1, 1}, 3}, {{0, 1}, 2}},
    {{{1, 0}, 1}, {{2, 0}, 0}, {{1, 1}, 3}},
    {{{2, 0}, 0}, {{2, 1}, 2}, {{1, 1}, 3}},
};

// Twice the signed area of a, b, p: it is positive when p lies left of a→b and zero when p is on
// the line.
double side(Point2d a, Point2d b, Point2d p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

TEST(SetPlacement, FlatHingeLaysTheSharedEdgeOnTheParentsCopy) {
    RegionPlacement parent;
    parent.setPlacement(0, 0);
    RegionPlacement child;
    child.setPlacement(0, 1);
    // The child's net (0,1) lands on the parent's top corner, (0, √3/3), and (1,0) on its
    // bottom-right corner, (0.5, −√3/6).
    const Point2d top = inParentFrame(child, {0, 1});
    const Point2d right = inParentFrame(child, {1, 0});
    EXPECT_NEAR(top.x, 0, 1e-12);
    EXPECT_NEAR(top.y, kSqrt3 / 3, 1e-12);
    EXPECT_NEAR(right.x, 0.5, 1e-12);
    EXPECT_NEAR(right.y, -kSqrt3 / 6, 1e-12);
    // √3/6 is the distance from the unit triangle's centre to each of its sides.
    EXPECT_EQ(child.hingeOffset, kSqrt3 / 6);
    EXPECT_EQ(child.centreShift.x, -0.5);
    EXPECT_EQ(child.centreShift.y, -kSqrt3 / 6);
}

TEST(SetPlacement, EveryFacePairHingesOnItsSharedEdge) {
    for (int32_t pf = 0; pf < 4; ++pf) {
        RegionPlacement parent;
        // A face placed on itself has no turns, and its corners give the reference points for
        // every child.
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
                    // A child corner with the same solid vertex as a parent corner must land on
                    // that parent corner; exactly two such corners make the hinge.
                    if (kFaceCorners[pf][m].vertex != c.vertex) continue;
                    onEdge = true;
                    EXPECT_NEAR(placed.x, parentCorner[m].x, 1e-12) << pf << "->" << cf << " vertex " << c.vertex;
                    EXPECT_NEAR(placed.y, parentCorner[m].y, 1e-12) << pf << "->" << cf << " vertex " << c.vertex;
                    // edge keeps both hinge ends, and shared counts them for the check below.
                    edge[shared++ % 2] = parentCorner[m];
                }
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
            EXPECT_LT(side(edge[0], edge[1], parentApex) * side(edge[0], edge[1], childApex), 0) << pf << "->" << cf;
        }
    }
}

TEST(SetPlacement, FaceMatricesMapEachNetTriangleOntoTheUnitTriangle) {
    const Point2d unit[3] = {{-0.5, -kSqrt3 / 6}, {0.5, -kSqrt3 / 6}, {0, kSqrt3 / 3}};
    for (int32_t f = 0; f < 4; ++f) {
        RegionPlacement p;
        p.setPlacement(f, f);
        for (int k = 0; k < 3; ++k) {
            // Corners may land in any order; each only has to hit one of the three unit corners.
            const Point2d q = centredPoint(p, kFaceCorners[f][k].net);
            bool hit = false;
            for (const Point2d& u : unit) hit = hit || (std::fabs(q.x - u.x) < 1e-12 && std::fabs(q.y - u.y) < 1e-12);
            EXPECT_TRUE(hit) << "face " << f << " corner " << k;
        }
    }
}

// ---- driver tables -------------------------------------------------------------------------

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
    // Faces 0 and 1 keep x ≤ 1 and faces 2 and 3 keep x ≥ 1, mirroring x to 2 − x otherwise. For
    // example, (1.5, 0) on face 0 gives (0.5, 0). Points with x = 1 stay fixed, and faces 7 and −1
    // leave the point as it is.
    for (const Case& c : cases) {
        const Point2d got = faceLocalCopy(c.p.x, c.p.y, c.face);
        EXPECT_EQ(got.x, c.want.x) << c.p.x << "," << c.p.y << " face " << c.face;
        EXPECT_EQ(got.y, c.want.y) << c.p.x << "," << c.p.y << " face " << c.face;
    }
}

TEST(EdgeSortKey, SameOnBothCopiesAndMonotonicAlongEveryEdge) {
    // Points on y = 0, on y = 1, and on x = 0 against x = 2 have mirror copies, and both copies
    // must get the same key.
    for (double t = 0.05; t < 1; t += 0.05) {
        EXPECT_DOUBLE_EQ(edgeSortKey({t, 0}), edgeSortKey({2 - t, 0}));
        EXPECT_DOUBLE_EQ(edgeSortKey({t, 1}), edgeSortKey({2 - t, 1}));
        EXPECT_EQ(edgeSortKey({0, t}), edgeSortKey({2, t}));
    }
    // both net copies of every edge, from one end to the other
    const Point2d ends[][2] = {{{0, 0}, {0, 1}}, {{2, 0}, {2, 1}}, {{1, 0}, {1, 1}}, {{0, 0}, {1, 0}},
                               {{2, 0}, {1, 0}}, {{0, 1}, {1, 1}}, {{2, 1}, {1, 1}}, {{1, 0}, {0, 1}},
                               {{2, 0}, {1, 1}}};
    for (const auto& e : ends) {
        double last = edgeSortKey(e[0]);
        const double first = last;
        // Along every edge copy the key changes strictly, in one direction all the way. Each step
        // moves the same way as the far end's key compared with the start's.
        for (int k = 1; k <= 20; ++k) {
            const double t = k / 20.0;
            const double key = edgeSortKey({e[0].x + t * (e[1].x - e[0].x), e[0].y + t * (e[1].y - e[0].y)});
            EXPECT_NE(key, last);
            EXPECT_EQ(key > last, edgeSortKey(e[1]) > first);
            last = key;
        }
    }
}

TEST(SortedEdgePoints, OrdersBothNetCopiesAlikeAndKeepsEqualKeysInCreationOrder) {
    // Nodes are {point, edge}. The six default nodes come first, and none of indices 0 to 5 appear
    // in the expected lists.
    std::vector<CutNode> nodes(6);
    nodes.push_back({{0.5, 0}, 2});    // 6: key equal to node 7's
    nodes.push_back({{1.5, 0}, 2});    // 7: the same point in the other copy
    nodes.push_back({{0.25, 0}, 2});   // 8
    nodes.push_back({{1.25, 0}, 2});   // 9: the nearest to (1, 0)
    nodes.push_back({{2, 0.75}, 0});   // 10
    nodes.push_back({{0, 0.25}, 0});   // 11
    nodes.push_back({{0.5, 0.5}, 4});  // 12
    // There is one list per edge, indexed by the node's edge number.
    const std::vector<std::vector<int32_t>> lists = sortedEdgePoints(nodes);
    ASSERT_EQ(lists.size(), 6u);
    EXPECT_EQ(lists[0], (std::vector<int32_t>{11, 10}));
    EXPECT_TRUE(lists[1].empty());
    // an exchange sort would give 9, 7, 6, 8
    EXPECT_EQ(lists[2], (std::vector<int32_t>{9, 6, 7, 8}));
    EXPECT_TRUE(lists[3].empty());
    EXPECT_EQ(lists[4], (std::vector<int32_t>{12}));
    EXPECT_TRUE(lists[5].empty());
}

TEST(FaceBoundaryTable, WalksEachFaceCounterClockwiseOverEveryEdgeTwice) {
    int plus[6] = {0, 0, 0, 0, 0, 0};
    int minus[6] = {0, 0, 0, 0, 0, 0};
    for (int f = 0; f < 4; ++f) {
        for (int k = 0; k < 3; ++k) {
            // A corner is encoded as x = corner % 2, y = corner / 2, taken on the face's own copy;
            // the edge runs from this corner to the next entry's corner.
            const FaceBoundaryEntry& e = faceBoundaryTable[f][k];
            (e.direction > 0 ? plus : minus)[e.edge] += 1;
            const Point2d a = faceLocalCopy(e.corner % 2, e.corner / 2, f);
            const int next = faceBoundaryTable[f][(k + 1) % 3].corner;
            const Point2d b = faceLocalCopy(next % 2, next / 2, f);
            const int other = faceBoundaryTable[f][(k + 2) % 3].corner;
            const Point2d c = faceLocalCopy(other % 2, other / 2, f);
            // Corners taken in table order must turn left, which means the walk runs
            // counter-clockwise on the face.
            EXPECT_GT(side(a, b, c), 0) << "face " << f << " entry " << k;
            // the edge's points run from this corner to the next in the entry's direction
            const Point2d lowEnd = edgeSortKey(a) < edgeSortKey(b) ? a : b;
            // The direction is positive exactly when this corner is the edge's low-key end.
            EXPECT_EQ(e.direction > 0, samePoint(lowEnd, a)) << "face " << f << " entry " << k;
        }
    }
    // Each of the six edges is walked once in each direction, by the two faces that share it.
    for (int e = 0; e < 6; ++e) {
        EXPECT_EQ(plus[e], 1) << "edge " << e;
        EXPECT_EQ(minus[e], 1) << "edge " << e;
    }
}

}  // namespace
