// Region outlines on hand-built input: chaining a loop's pieces, the net lines, outlines and
// linkage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "spread/development.h"
#include "tests/spread/user_cuts.h"
#include "spread/region_outline.h"

namespace {

CutStroke piece(std::vector<Point2d> points, int32_t startNode, int32_t endNode, int32_t isFaceEdge,
                int32_t face = 0) {
    CutStroke s;
    // Each point is appended tagged with the face. In these tests isFaceEdge is 1 for a
    // face-boundary piece and 0 for a stroke piece.
    for (Point2d p : points) s.appendPoint(p, face);
    s.startNode = startNode;
    s.endNode = endNode;
    s.isFaceEdge = isFaceEdge;
    return s;
}

// Wrapping the brace list in a call keeps its commas from splitting the EXPECT_EQ macro arguments.
std::vector<IndexPair> pairs(std::vector<IndexPair> list) { return list; }

void expectPoints(const std::vector<Point2d>& got, const std::vector<Point2d>& want) {
    // Sizes must match before coordinates are compared exactly, point by point.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].x, want[i].x) << "point " << i;
        EXPECT_EQ(got[i].y, want[i].y) << "point " << i;
    }
}

// Face 0 cut by one stroke piece from node 1 to E = (0, 0.5) on edge 0 (node 6), with the
// face's boundary pieces after it.
Development workedExampleDevelopment() {
    Development development;
    development.facePieces.assign(4, {});
    // Piece 0 is the stroke from corner (1, 0), node 1, to E. Pieces 1 to 4 walk the boundary 0 →
    // 1 → 2 → 6 → 0, with edge 0 split at E.
    development.facePieces[0] = {
        piece({{1, 0}, {0, 0.5}}, 1, 6, 0), piece({{0, 0}, {1, 0}}, 0, 1, 1),
        piece({{1, 0}, {0, 1}}, 1, 2, 1),   piece({{0, 1}, {0, 0.5}}, 2, 6, 1),
        piece({{0, 0.5}, {0, 0}}, 6, 0, 1),
    };
    // Each loop names its face and indices into that face's pieces, in no particular order: {1, 4,
    // 0} is the triangle below the stroke and {2, 3, 0} the one above.
    development.regionLoops = {{0, {1, 4, 0}}, {0, {2, 3, 0}}};
    return development;
}

// ---- chaining --------------------------------------------------------------------------

TEST(ChainLoopPieces, WalksForwardAndBackwardPieces) {
    // Each LoopLink holds a from node, a to node, a piece and a flag. On input the flag marks a
    // boundary piece; on output it marks a piece walked backward, as the second case's last step 6
    // → 1 over piece 0 shows. The walk starts with the first link and moves on through a link that
    // begins or ends where the chain stands. boundary collects the input-flagged pieces in walk
    // order, and -1 reports a chain that cannot continue.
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
    for (size_t c = 0; c < cases.size(); ++c) {
        std::vector<LoopLink> chain;
        std::vector<uint32_t> boundary;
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

// Net lines are x = 0, 1 and 2, y = 0 and 1, and the diagonals x + y = 1 and x + y = 2, and both
// ends must lie on the same one. An end moved off a line by 1e-11 still counts as on it, but 1e-9
// does not. A zero-length segment counts only if its point is on a line, as (0.5, 0.5) is and
// (0.4, 0.4) is not.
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
    Development development = workedExampleDevelopment();
    ConsoleCapture console;
    EXPECT_EQ(buildRegions(development), 1);
    ASSERT_EQ(development.regions.size(), 2u);
    const CutRegion& a = development.regions[0];
    // The outline lists the chain's start nodes backward: the chain 0 → 1 → 6 becomes E, (1, 0),
    // (0, 0), which runs clockwise.
    expectPoints(a.outline, {{0, 0.5}, {1, 0}, {0, 0}});
    ASSERT_EQ(a.triangles.size(), 1u);
    EXPECT_EQ(a.triangles[0], (IndexTriple{0, 1, 2}));
    // The stroke side is stored as a pair of consecutive outline indices in outline order: here 0
    // → 1, and in region b 2 → 0 across the wrap.
    EXPECT_EQ(a.edges, pairs({{0, 1}}));
    EXPECT_EQ(a.boundaryPieces, (std::vector<uint32_t>{1, 4}));
    const CutRegion& b = development.regions[1];
    expectPoints(b.outline, {{0, 0.5}, {0, 1}, {1, 0}});
    ASSERT_EQ(b.triangles.size(), 1u);
    EXPECT_EQ(b.triangles[0], (IndexTriple{0, 1, 2}));
    EXPECT_EQ(b.edges, pairs({{2, 0}}));
    EXPECT_EQ(b.boundaryPieces, (std::vector<uint32_t>{2, 3}));
    // neighbours has one entry per boundary piece. No other face has regions here, and both
    // entries read 0.
    for (const CutRegion& r : development.regions) {
        EXPECT_EQ(r.face, 0);
        EXPECT_EQ(r.neighbours, (std::vector<uint32_t>{0, 0}));
    }
    // Each region's outline is printed as it is built, and then linkage lists every region's
    // neighbours.
    EXPECT_EQ(console.text(),
              "(0,0.5),(1,0),(0,0)\n(0,0.5),(0,1),(1,0)\nlinkage\n0:(0),(0)\n1:(0),(0)\n");
}

TEST(BuildRegions, UncutFaceIsItsClockwiseTriangleWithoutEdges) {
    Development development;
    development.facePieces.assign(4, {});
    // The three boundary pieces of face 2 run through nodes 3 → 1 → 0 → 3, that is (1, 1), (1, 0),
    // (2, 0).
    development.facePieces[2] = {piece({{1, 1}, {1, 0}}, 3, 1, 1, 2), piece({{1, 0}, {2, 0}}, 1, 0, 1, 2),
                            piece({{2, 0}, {1, 1}}, 0, 3, 1, 2)};
    development.regionLoops = {{2, {0, 1, 2}}};
    ConsoleCapture console;
    buildRegions(development);
    ASSERT_EQ(development.regions.size(), 1u);
    const CutRegion& r = development.regions[0];
    EXPECT_EQ(r.face, 2);
    // Reversed, the chain gives (2, 0), (1, 0), (1, 1), with a negative doubled area and a
    // negative triangle, and an uncut face has no stroke edges.
    expectPoints(r.outline, {{2, 0}, {1, 0}, {1, 1}});
    EXPECT_LT(twiceSignedArea(r.outline), 0);
    ASSERT_EQ(r.triangles.size(), 1u);
    EXPECT_LT(triangleArea(r.outline, r.triangles[0]), 0);
    EXPECT_TRUE(r.edges.empty());
    EXPECT_EQ(r.boundaryPieces, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(console.text(), "(2,0),(1,0),(1,1)\nlinkage\n0:(0),(0),(0)\n");
}

TEST(BuildRegions, LinksThroughTwinsAndLeavesEmptyLoopsEmpty) {
    // Faces 0 and 1 uncut, sharing edge 4: piece 1 of face 0 (1 -> 2) is the twin of
    // piece 0 of face 1 (2 -> 1); the other twins lie in faces without regions. Face 0's
    // loop is there twice, so the later match overwrites the earlier one.
    Development development;
    development.facePieces.assign(4, {});
    development.facePieces[0] = {piece({{0, 0}, {1, 0}}, 0, 1, 1), piece({{1, 0}, {0, 1}}, 1, 2, 1),
                            piece({{0, 1}, {0, 0}}, 2, 0, 1)};
    development.facePieces[1] = {piece({{0, 1}, {1, 0}}, 2, 1, 1, 1), piece({{1, 0}, {1, 1}}, 1, 3, 1, 1),
                            piece({{1, 1}, {0, 1}}, 3, 2, 1, 1)};
    // A twin is coded as face + 4 × piece, so 1 + 4 * 0 is piece 0 of face 1 and 0 + 4 * 1 is
    // piece 1 of face 0.
    const int32_t twins[2][3] = {{2 + 4 * 0, 1 + 4 * 0, 3 + 4 * 1}, {0 + 4 * 1, 2 + 4 * 1, 3 + 4 * 2}};
    for (int f = 0; f < 2; ++f) {
        for (int k = 0; k < 3; ++k) development.facePieces[f][k].twin = twins[f][k];
    }
    // Face 3's loop has no pieces, and face 0's loop appears as both region 2 and region 3.
    development.regionLoops = {{3, {}}, {1, {0, 1, 2}}, {0, {0, 1, 2}}, {0, {0, 1, 2}}};
    ConsoleCapture console;
    buildRegions(development);
    ASSERT_EQ(development.regions.size(), 4u);
    EXPECT_EQ(development.regions[0].face, 3);
    // The empty loop yields an empty region, prints no outline line, and shows only an empty "0:"
    // entry in the linkage.
    EXPECT_TRUE(development.regions[0].outline.empty());
    EXPECT_TRUE(development.regions[0].triangles.empty());
    EXPECT_TRUE(development.regions[0].edges.empty());
    EXPECT_TRUE(development.regions[0].neighbours.empty());
    // Region 1's first boundary piece, whose twin is piece 1 of face 0, links to region 3, the
    // later of the two face-0 regions. Twins in faces without a matching region read 0.
    EXPECT_EQ(development.regions[1].neighbours, (std::vector<uint32_t>{3, 0, 0}));
    // Both face-0 regions see region 1 across their piece 1.
    EXPECT_EQ(development.regions[2].neighbours, (std::vector<uint32_t>{0, 1, 0}));
    EXPECT_EQ(development.regions[3].neighbours, (std::vector<uint32_t>{0, 1, 0}));
    EXPECT_EQ(console.text(),
              "(1,1),(1,0),(0,1)\n(0,1),(1,0),(0,0)\n(0,1),(1,0),(0,0)\nlinkage\n0:\n"
              "1:(3),(0),(0)\n2:(0),(1),(0)\n3:(0),(1),(0)\n");
}

}  // namespace
