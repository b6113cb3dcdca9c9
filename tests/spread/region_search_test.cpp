#include <gtest/gtest.h>

#include "spread/development.h"
#include "spread/region_search.h"
#include "tests/common/console_capture.h"

namespace {

constexpr int32_t kStroke = 0;
constexpr int32_t kBoundary = 1;
// Node numbers beyond the six fixed ones: edge points.
constexpr int32_t E = 6;
constexpr int32_t F = 7;
constexpr int32_t G = 8;

struct PieceEnds {
    int32_t startNode;
    int32_t endNode;
    int32_t isFaceEdge;
};

struct RegionCase {
    const char* name;
    int32_t face;
    std::vector<PieceEnds> pieces;  // the face's list; the search never looks at points
    std::vector<std::vector<uint32_t>> loops;
    std::string console;
};

std::vector<CutStroke> facePieceList(const std::vector<PieceEnds>& pieces) {
    std::vector<CutStroke> list;
    for (const PieceEnds& p : pieces) {
        CutStroke piece;
        piece.startNode = p.startNode;
        piece.endNode = p.endNode;
        piece.isFaceEdge = p.isFaceEdge;
        list.push_back(piece);
    }
    return list;
}

Development developmentWithFace(int32_t face, const std::vector<PieceEnds>& pieces) {
    Development development;
    development.nodes.resize(G + 1);
    development.facePieces.assign(4, {});
    development.facePieces[face] = facePieceList(pieces);
    return development;
}

// A whole user cut in face 0: strokes 1-2 and 1-E-0 and 2-F-3, the corner-to-corner piece
// listed first. Corners 1 and 2 both hold four links whose far nodes all differ.
const std::vector<PieceEnds> kFourLinksApart = {{1, 2, kStroke},   {1, E, kStroke},   {2, F, kStroke},
                                                {0, 1, kBoundary}, {1, 2, kBoundary}, {2, F, kBoundary},
                                                {F, E, kBoundary}, {E, 0, kBoundary}};

void runCase(const RegionCase& c) {
    Development development = developmentWithFace(c.face, c.pieces);
    std::string console;
    {
        ConsoleCapture capture;
        EXPECT_EQ(findFaceRegions(development, c.face), 1) << c.name;
        console = capture.text();
    }
    EXPECT_EQ(console, c.console) << c.name;
    ASSERT_EQ(development.regionLoops.size(), c.loops.size()) << c.name;
    for (size_t k = 0; k < c.loops.size(); ++k) {
        EXPECT_EQ(development.regionLoops[k].face, c.face) << c.name << ", loop " << k;
        EXPECT_EQ(development.regionLoops[k].pieces, c.loops[k]) << c.name << ", loop " << k;
    }
}

TEST(RegionSearch, DividesFacesIntoRegionLoops) {
    const RegionCase cases[] = {
        {"no stroke piece", 2, {{1, 0, kBoundary}, {0, 3, kBoundary}, {3, 1, kBoundary}}, {{0, 1, 2}}, ""},
        {"corner to opposite edge",
         0,
         {{1, E, kStroke}, {0, 1, kBoundary}, {1, 2, kBoundary}, {2, E, kBoundary}, {E, 0, kBoundary}},
         {{1, 4, 0}, {2, 3, 0}},
         ""},
        // Branch node 4 inside face 0 with strokes to all three corners.
        {"branch node with three strokes",
         0,
         {{4, 0, kStroke}, {4, 1, kStroke}, {4, 2, kStroke}, {0, 1, kBoundary}, {1, 2, kBoundary},
          {2, 0, kBoundary}},
         {{3, 1, 0}, {4, 1, 2}, {5, 0, 2}},
         ""},
        // The stroke piece E-1 runs beside the boundary piece 1-E: both ends of that boundary
        // piece touch the chain, and the chain ends are still E and 1.
        {"stroke from an edge point to the next corner",
         1,
         {{E, 1, kStroke}, {1, 3, kStroke}, {2, 1, kBoundary}, {1, E, kBoundary}, {E, 3, kBoundary},
          {3, 2, kBoundary}},
         {{3, 0}, {2, 5, 1}, {4, 0, 1}},
         ""},
        // Four links at both chain ends (1 and E); of the candidates at 1 the two leading to
        // corner 2 share their far node, so the later one is dropped.
        {"four links at both ends, shared far node",
         0,
         {{1, E, kStroke}, {1, 2, kStroke}, {E, 0, kStroke}, {0, 1, kBoundary}, {1, 2, kBoundary},
          {2, E, kBoundary}, {E, 0, kBoundary}},
         {{4, 1}, {5, 0, 1}, {6, 2}, {3, 0, 2}},
         ""},
        // The same cut with stroke 1-E-0 first: v = E has three links and settles the sides.
        {"three links at one end, four at the other",
         0,
         {{1, E, kStroke}, {1, 2, kStroke}, {2, F, kStroke}, {0, 1, kBoundary}, {1, 2, kBoundary},
          {2, F, kBoundary}, {F, E, kBoundary}, {E, 0, kBoundary}},
         {{4, 1}, {5, 2}, {6, 0, 1, 2}, {3, 7, 0}},
         ""},
        // Corner-to-corner stroke 1-0 first; corner 1 also has strokes to the edge points F and
        // E below it. Two candidates lead to F, so the far-node rule keeps the strokes to F and
        // E, which both lie below the chain; the boundary links at 1 separate the sides instead,
        // and the region above the chain (pieces 8, 9, 0) is kept.
        {"four links at both ends, both kept links on one side",
         0,
         {{1, 0, kStroke}, {1, F, kStroke}, {1, E, kStroke}, {0, G, kStroke}, {0, G, kBoundary},
          {G, E, kBoundary}, {E, F, kBoundary}, {F, 1, kBoundary}, {1, 2, kBoundary}, {2, 0, kBoundary}},
         {{4, 3}, {5, 0, 2, 3}, {6, 1, 2}, {7, 1}, {8, 9, 0}},
         ""},
        // The far-node rule finds no pair; the boundary links at 1 still separate the sides.
        {"four links at both ends, all far nodes apart", 0, kFourLinksApart,
         {{3, 7, 1}, {5, 2}, {6, 0, 1, 2}, {4, 0}}, ""},
        // The stroke 0-4 inside side A never reaches the boundary again: side A is dropped,
        // side B is kept.
        {"dangling stroke",
         0,
         {{1, E, kStroke}, {0, 1, kBoundary}, {1, 2, kBoundary}, {2, E, kBoundary}, {E, 0, kBoundary},
          {0, 4, kStroke}},
         {{2, 3, 0}},
         "error: could not stretch edge!\n"},
    };
    for (const RegionCase& c : cases) runCase(c);
}

TEST(RegionSearch, ErrorDropsOnlyItsPartAndLaterFacesGoOn) {
    // A stroke from corner 0 that ends inside the face cannot be stretched: face 0 is lost.
    Development development = developmentWithFace(
        0, {{0, 4, kStroke}, {0, 1, kBoundary}, {1, 2, kBoundary}, {2, 0, kBoundary}});
    development.facePieces[1] = facePieceList({{2, 1, kBoundary}, {1, 3, kBoundary}, {3, 2, kBoundary}});
    development.regionLoops.push_back({3, {9}});
    ConsoleCapture capture;
    for (int32_t face = 0; face < 2; ++face) findFaceRegions(development, face);
    ASSERT_EQ(development.regionLoops.size(), 2u);
    EXPECT_EQ(development.regionLoops[0].pieces, std::vector<uint32_t>({9}));
    EXPECT_EQ(development.regionLoops[1].face, 1);
    EXPECT_EQ(development.regionLoops[1].pieces, std::vector<uint32_t>({0, 1, 2}));
}

TEST(RegionSearch, StretchListsBoundaryLinkThenFollowedLinksBackToStart) {
    // Node 4 has only stroke links; the stretch goes 4 -> 1 and finds boundary link 3 there.
    const std::vector<FaceLink> links = {{4, 0, 0, kStroke}, {4, 1, 1, kStroke}, {4, 2, 2, kStroke},
                                         {0, 1, 3, kBoundary}, {1, 2, 4, kBoundary}, {2, 0, 5, kBoundary}};
    const std::vector<NodeLinks> table = nodeLinkTable(links, 6);
    std::vector<int32_t> used(links.size(), 0);
    used[0] = 1;
    std::vector<uint32_t> path;
    EXPECT_TRUE(stretchEdge(4, links, table, used, path));
    EXPECT_EQ(path, std::vector<uint32_t>({3, 1}));

    std::vector<int32_t> allUsed(links.size(), 1);
    path.clear();
    EXPECT_FALSE(stretchEdge(4, links, table, allUsed, path));
    EXPECT_TRUE(path.empty());
}

TEST(RegionSearch, NodeTableListsLoopsTwiceAndLeavesUntouchedNodesEmpty) {
    const std::vector<FaceLink> links = {{1, 2, 0, kBoundary}, {2, 2, 1, kStroke}};
    const std::vector<NodeLinks> table = nodeLinkTable(links, 4);
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[0].node, 0);
    EXPECT_TRUE(table[0].links.empty());
    EXPECT_TRUE(table[3].links.empty());
    EXPECT_EQ(table[1].node, 1);
    EXPECT_EQ(table[1].links, std::vector<uint32_t>({0}));
    EXPECT_EQ(table[2].node, 2);
    EXPECT_EQ(table[2].links, std::vector<uint32_t>({0, 1, 1}));
}

}  // namespace
