/*
 * Checks SplitByFace on hand-made strokes whose segments carry a face number, or kCross for a step
 * across a glued edge. Each case builds the stroke, splits it into per-face lists that already
 * hold one piece each, and compares three things: the console report, the pieces appended to each
 * face in order, and the edge-point nodes appended after the six driver nodes. Error cases expect
 * only the report, with no piece and no node added.
 */
#include <gtest/gtest.h>

#include "spread/development.h"
#include "tests/common/console_capture.h"

namespace {

// Segment tag for a step across an edge. Its two points are the same place seen from the faces on
// either side, as with (0.5, 0.5) twice in "crossing edge 4".
constexpr int32_t kCross = -1;

// Segment k joins point k to point k + 1 and takes tags[k] as its face, so tags {0, 0, kCross, 1,
// 1} give (0,1,0), (1,2,0), (2,3,-1), (3,4,1), (4,5,1). A matching stroke has one more point than
// tags.
CutStroke makeStroke(const std::vector<Point2d>& points, const std::vector<int32_t>& tags, int32_t startNode,
                     int32_t endNode) {
    CutStroke s;
    s.points = points;
    for (size_t i = 0; i < tags.size(); ++i) {
        s.segments.push_back({static_cast<int32_t>(i), static_cast<int32_t>(i + 1), tags[i]});
    }
    s.startNode = startNode;
    s.endNode = endNode;
    return s;
}

// The six nodes the driver puts in place before splitting: vertices, then both branch nodes.
std::vector<CutNode> driverNodes() {
    // These carry edge -1, unlike the edge points that splitting appends from index 6 on, which
    // carry the number of the edge crossed.
    return {{{0, 0}, -1}, {{1, 0}, -1}, {{0, 1}, -1}, {{1, 1}, -1}, {{0.5, 0.5}, -1}, {{-1, -1}, -1}};
}

struct ExpectedPiece {
    int32_t face;
    std::vector<Point2d> points;
    int32_t startNode;
    int32_t endNode;
};

struct SplitCase {
    const char* name;
    CutStroke stroke;
    std::string console;
    std::vector<ExpectedPiece> pieces;  // in the order they are appended, any face
    std::vector<CutNode> addedNodes;
};

// Coordinates are compared exactly, so pieces must copy the stroke's points without recomputing
// them.
void expectSamePoints(const std::vector<Point2d>& got, const std::vector<Point2d>& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t k = 0; k < want.size(); ++k) {
        EXPECT_EQ(got[k].x, want[k].x) << what << " point " << k;
        EXPECT_EQ(got[k].y, want[k].y) << what << " point " << k;
    }
}

void expectPiece(const CutStroke& got, const ExpectedPiece& want, const std::string& what) {
    expectSamePoints(got.points, want.points, what);
    // A piece's segments are renumbered from 0, and each is tagged with the piece's face, so no
    // crossing tag survives into a piece.
    ASSERT_EQ(got.segments.size(), want.points.size() - 1) << what;
    for (size_t k = 0; k < got.segments.size(); ++k) {
        EXPECT_EQ(got.segments[k].from, static_cast<int32_t>(k)) << what;
        EXPECT_EQ(got.segments[k].to, static_cast<int32_t>(k + 1)) << what;
        EXPECT_EQ(got.segments[k].face, want.face) << what;
    }
    // Split pieces are expected with isFaceEdge and twin both left at 0.
    EXPECT_EQ(got.isFaceEdge, 0) << what;
    EXPECT_EQ(got.twin, 0) << what;
    EXPECT_EQ(got.startNode, want.startNode) << what;
    EXPECT_EQ(got.endNode, want.endNode) << what;
}

// Splits into lists that already hold one piece each, to show that splitting only appends.
void runCase(const SplitCase& c) {
    const CutStroke earlier = makeStroke({{9, 9}, {8, 8}}, {0}, 0, 1);
    FacePieceLists facePieces(4, std::vector<CutStroke>{earlier});
    std::vector<CutNode> nodes = driverNodes();
    std::string console;
    {
        ConsoleCapture capture;
        SplitByFace(c.stroke, facePieces, nodes);
        console = capture.text();
    }
    EXPECT_EQ(console, c.console) << c.name;

    // Index 0 of every list is the seeded earlier piece, so the first appended piece is expected
    // at index 1.
    size_t appended[4] = {1, 1, 1, 1};
    for (const ExpectedPiece& want : c.pieces) {
        const std::string what = std::string(c.name) + ", face " + std::to_string(want.face);
        // Guards the index, so a missing piece fails the case instead of reading past the list.
        ASSERT_LT(appended[want.face], facePieces[want.face].size()) << what;
        expectPiece(facePieces[want.face][appended[want.face]++], want, what);
    }
    // The counters now equal the expected list lengths, so an extra appended piece in any face
    // fails here.
    for (int32_t f = 0; f < 4; ++f) EXPECT_EQ(facePieces[f].size(), appended[f]) << c.name << ", face " << f;

    // In "two crossings" the node list grows from 6 to 8: (0.4, 0) on edge 2, then (1.5, 0.5) on
    // edge 5, each the end of one piece and the start of the next.
    ASSERT_EQ(nodes.size(), 6 + c.addedNodes.size()) << c.name;
    for (size_t k = 0; k < c.addedNodes.size(); ++k) {
        expectSamePoints({nodes[6 + k].pos}, {c.addedNodes[k].pos}, std::string(c.name) + " node");
        EXPECT_EQ(nodes[6 + k].edge, c.addedNodes[k].edge) << c.name;
    }
}

TEST(SplitByFace, CutsStrokesIntoPiecesAndEdgePoints) {
    // In "ending exactly on the edge crossed last" the face-1 stretch has zero length, so it
    // yields no piece and no node: the face-0 piece ends at the stroke's own end node 4, reported
    // as lastsimplex. "starting on an edge" is the mirror case, keeping start node 0.
    const SplitCase cases[] = {
        {"inside one face",
         makeStroke({{1, 0}, {1.3, 0.2}, {1.6, 0.2}, {2, 0}}, {2, 2, 2}, 1, 0),
         "SplitByFace\n2 2 2 \nlastappend:2\n",
         {{2, {{1, 0}, {1.3, 0.2}, {1.6, 0.2}, {2, 0}}, 1, 0}},
         {}},
        {"crossing edge 4",
         makeStroke({{0, 0}, {0.3, 0.3}, {0.5, 0.5}, {0.5, 0.5}, {0.7, 0.5}, {1, 1}}, {0, 0, kCross, 1, 1}, 0, 3),
         "SplitByFace\n0 0 -1 1 1 \nappend:0 to:1\nlastappend:1\n",
         {{0, {{0, 0}, {0.3, 0.3}, {0.5, 0.5}}, 0, 6}, {1, {{0.5, 0.5}, {0.7, 0.5}, {1, 1}}, 6, 3}},
         {{{0.5, 0.5}, 4}}},
        // Over the glued bottom edge and then edge 5: each node is the point seen from the face
        // left, each piece starts with the point seen from its own face.
        {"two crossings",
         makeStroke({{0, 1}, {0.2, 0.5}, {0.4, 0}, {1.6, 0}, {1.5, 0.3}, {1.5, 0.5}, {1.5, 0.5}, {1.7, 0.6},
                     {1.8, 0.7}},
                    {0, 0, kCross, 2, 2, kCross, 3, 3}, 2, 4),
         "SplitByFace\n0 0 -1 2 2 -1 3 3 \nappend:0 to:2\nappend:2 to:3\nlastappend:3\n",
         {{0, {{0, 1}, {0.2, 0.5}, {0.4, 0}}, 2, 6},
          {2, {{1.6, 0}, {1.5, 0.3}, {1.5, 0.5}}, 6, 7},
          {3, {{1.5, 0.5}, {1.7, 0.6}, {1.8, 0.7}}, 7, 4}},
         {{{0.4, 0}, 2}, {{1.5, 0.5}, 5}}},
        {"ending exactly on the edge crossed last",
         makeStroke({{0, 0}, {0.2, 0.3}, {0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}}, {0, 0, kCross, 1}, 0, 4),
         "SplitByFace\n0 0 -1 1 \nappend:0 to:1\nlastsimplex:1\n",
         {{0, {{0, 0}, {0.2, 0.3}, {0.5, 0.5}}, 0, 4}},
         {}},
        {"starting on an edge",
         makeStroke({{0, 0}, {0, 0}, {2, 0}, {1.9, 0.3}, {1.8, 0.6}}, {0, kCross, 3, 3}, 0, 4),
         "SplitByFace\n0 -1 3 3 \nsimplex:0\nlastappend:3\n",
         {{3, {{2, 0}, {1.9, 0.3}, {1.8, 0.6}}, 0, 4}},
         {}},
        {"degenerate stroke", makeStroke({{0.2, 0.2}, {0.2, 0.2}}, {0}, 0, 1), "SplitByFace\n0 \n", {}, {}},
        {"two crossing steps in a row",
         makeStroke({{0.2, 0.2}, {0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}, {0.6, 0.6}}, {0, kCross, kCross, 1}, 0, 3),
         "SplitByFace\n0 -1 -1 1 \nerror: stroke has two crossing steps in a row!\n", {}, {}},
        {"crossing step last",
         makeStroke({{0.2, 0.2}, {0.5, 0.5}, {0.5, 0.5}}, {0, kCross}, 0, 3),
         "SplitByFace\n0 -1 \nerror: stroke ends with a crossing step!\n", {}, {}},
        {"no segments", makeStroke({{0.2, 0.2}}, {}, 0, 3), "SplitByFace\n\nerror: stroke has no segments!\n", {}, {}},
        {"points and segments apart",
         makeStroke({{0.2, 0.2}, {0.3, 0.2}}, {0, 0}, 0, 3),
         "SplitByFace\n0 0 \nerror: stroke points and segments do not match!\n", {}, {}},
    };
    for (const SplitCase& c : cases) runCase(c);
}

}  // namespace
