#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "outline_check.h"
#include "tests/common/outline_dump.h"
#include "reference_triangulation.h"
#include "triangle_print.h"
#include "tests/common/test_files.h"
#include "triangulate/constrained_delaunay.h"

namespace {

using Triangles = std::vector<IndexTriple>;

TEST(InCircumcircle, CircleThroughTheCornersCountsAsInside) {
    struct Case {
        Point2d p, a, b, c;
        bool inside;
    };
    const Case cases[] = {
        {{1, 1}, {0, 0}, {1, 0}, {0, 1}, true},   // on the circle
        {{1.1, 1}, {0, 0}, {1, 0}, {0, 1}, false},
        {{0.5, 0.5}, {0, 1}, {0, 0}, {1, 0}, true},
        // Side a-b horizontal, then side b-c horizontal: centre (1, 0), radius 1.
        {{1, -1}, {0, 0}, {2, 0}, {1, 1}, true},
        {{1, -1.01}, {0, 0}, {2, 0}, {1, 1}, false},
        {{1, -1}, {1, 1}, {0, 0}, {2, 0}, true},
        {{1, -1.01}, {1, 1}, {0, 0}, {2, 0}, false},
        // All corners within 1e-10 of one horizontal line: nothing is inside, not even a corner.
        {{1, 1e-11}, {0, 0}, {1, 1e-11}, {2, 0}, false},
        {{1, 0}, {0, 0}, {1, 1e-11}, {2, 0}, false},
        // Collinear but not horizontal: whatever IEEE arithmetic makes of it.
        {{100, -3}, {0, 0}, {1, 1}, {2, 2}, true},
        {{0, 1}, {0, 0}, {0, 1}, {0, 2}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(inCircumcircle(c.p, c.a, c.b, c.c), c.inside)
            << "p (" << c.p.x << ", " << c.p.y << ") corners (" << c.a.x << ", " << c.a.y
            << ") (" << c.b.x << ", " << c.b.y << ") (" << c.c.x << ", " << c.c.y << ")";
    }
}

TEST(SegmentsIntersect, ClosedSegments) {
    struct Case {
        Point2d p, q, r, s;
        bool meet;
    };
    const Case cases[] = {
        {{0, 0}, {1, 0}, {1, 0}, {1, 1}, true},    // shared end
        {{0, 0}, {1, 0}, {0, 1}, {1, 1}, false},   // parallel, apart
        {{0, 0}, {1, 0}, {2, 0}, {3, 0}, false},   // collinear, disjoint
        {{0, 0}, {1, 0}, {0.5, 0}, {0.6, 0}, true},
        {{-1, 0}, {2, 0}, {0, 0}, {1, 0}, true},   // one covers the other
        {{0, 0}, {1, 0}, {-1, 0}, {2, 0}, true},
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true},    // proper crossing
        {{0, 0}, {1, 1}, {0, 2}, {2, 0}, true},    // an end on the other segment
        {{0, 0}, {0.9, 0.9}, {0, 2}, {2, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(segmentsIntersect(c.p, c.q, c.r, c.s), c.meet)
            << "(" << c.p.x << ", " << c.p.y << ")-(" << c.q.x << ", " << c.q.y << ") with ("
            << c.r.x << ", " << c.r.y << ")-(" << c.s.x << ", " << c.s.y << ")";
    }
}

TEST(SegmentCrossesTriangle, SidesCornersAndCrossings) {
    // 0..2 the triangle, 3 beyond corner 1 on the line from 0, 4 and 5 on either side of it.
    const std::vector<Point2d> points = {{0, 0}, {1, 1}, {1, 0}, {2, 2}, {0.5, -1}, {0.5, 2}};
    std::vector<IndexTriple> unused;
    const ConstrainedDelaunay cd(points, {}, unused);
    struct Case {
        int32_t a, b;
        bool crosses;
    };
    const Case cases[] = {
        {0, 1, false}, {1, 0, false}, {1, 2, false}, {2, 0, false},  // sides, both ways
        {0, 3, true},   // from a corner exactly through another corner
        {3, 0, true},
        {4, 5, true},   // through the middle, sharing no corner
        {2, 5, true},   // from a corner across the opposite side
        {3, 5, false},  // outside
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cd.segmentCrossesTriangle(c.a, c.b, 0, 1, 2), c.crosses) << c.a << "-" << c.b;
    }
    EXPECT_EQ(cd.vertexCount(), 6u);
    EXPECT_EQ(cd.vertexAt(3).x, 2.0);
    EXPECT_EQ(cd.vertexAt(3).index, 3);
}

struct RemovalCase {
    const char* name;
    Triangles triangles;
    std::vector<IndexPair> constraints;
    Triangles kept;
};

TEST(RemoveExteriorTriangles, KeepsInsideAndFloodsOutside) {
    // Clockwise square 0-1-2-3 with inside triangles (0,1,2), (0,2,3) and a ring of outside ones.
    const std::vector<IndexPair> square = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
    const RemovalCase cases[] = {
        {"no constraints", {{0, 1, 2}, {1, 0, 4}}, {}, {{0, 1, 2}, {1, 0, 4}}},
        {"hull only", {{0, 1, 2}, {0, 2, 3}}, square, {{0, 1, 2}, {0, 2, 3}}},
        // (1,0,4) holds 1->0 and seeds the flood into (4,0,5) and on into (5,0,6). (6,0,3) has
        // the constraint side 0->3, so the flood stops there and 3-0 seeds it; from it the flood
        // reaches (6,3,7), which touches the square only at corner 3.
        {"flood",
         {{4, 0, 5}, {0, 1, 2}, {5, 0, 6}, {1, 0, 4}, {0, 2, 3}, {6, 0, 3}, {6, 3, 7}},
         square,
         {{0, 2, 3}, {0, 1, 2}}},
        // The side 1-0 is in no triangle, so nothing seeds the outside triangles beyond it.
        {"missing constraint seeds nothing",
         {{4, 0, 5}, {0, 1, 2}, {5, 0, 6}, {0, 2, 3}},
         square,
         {{4, 0, 5}, {0, 1, 2}, {5, 0, 6}, {0, 2, 3}}},
    };
    for (const RemovalCase& c : cases) {
        Triangles triangles = c.triangles;
        removeExteriorTriangles(triangles, c.constraints);
        EXPECT_EQ(triangles, c.kept) << c.name;
        Triangles reference = c.triangles;
        referenceRemoveExteriorTriangles(reference, c.constraints);
        EXPECT_EQ(reference, c.kept) << c.name << " (reference)";
    }
}

struct ExampleCase {
    const char* name;
    std::vector<Point2d> outline;
    Triangles expected;
};

TEST(ConstrainedDelaunay, ExactResultsInOrder) {
    const ExampleCase cases[] = {
        {"no points", {}, {}},
        {"one point", {{0.5, 0.5}}, {}},
        {"two points", {{0, 0}, {1, 1}}, {}},
        {"triangle", {{0, 0}, {0, 1}, {1, 0}}, {{0, 1, 2}}},
        {"collinear", {{0, 0}, {1, 0}, {2, 0}}, {}},
        {"collinear diagonal", {{0, 0}, {1, 1}, {2, 2}}, {}},
        {"unit square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {{1, 2, 3}, {0, 1, 3}}},
        {"needs recovery", {{0, 0}, {4, 5}, {7, 6}, {4, 3}, {7, 4}}, {{0, 1, 3}, {0, 3, 4}, {1, 2, 3}}},
        {"side midpoints",
         {{0, 0}, {0, 0.5}, {0, 1}, {0.5, 0.5}, {1, 0}, {0.5, 0}},
         {{3, 4, 5}, {1, 3, 5}, {0, 1, 5}, {1, 2, 3}}},
    };
    for (const ExampleCase& c : cases) {
        Triangles triangles;
        const ConstrainedDelaunay cd(c.outline, outlineEdges(c.outline.size()), triangles);
        EXPECT_EQ(triangles, c.expected) << c.name;
        EXPECT_EQ(cd.vertexCount(), c.outline.size()) << c.name;
        EXPECT_EQ(referenceTriangulation(c.outline, outlineEdges(c.outline.size())), c.expected)
            << c.name << " (reference)";
    }
}

std::string outlineFixturePath(const std::string& name) {
    return std::string(TRIANGULATE_OUTLINE_FIXTURE_DIR) + "/" + name + ".txt";
}

// Every regression outline (outline_fixtures, in the dump format the d key writes; README.md
// there says what each caught) is tiled completely, and the construction as built equals the
// plain one.
TEST(ConstrainedDelaunay, EveryOutlineFixtureIsTiledCompletely) {
    const std::vector<std::string> paths = filesEndingIn(TRIANGULATE_OUTLINE_FIXTURE_DIR, ".txt");
    ASSERT_FALSE(paths.empty()) << TRIANGULATE_OUTLINE_FIXTURE_DIR;
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        std::vector<Point2d> outline;
        ASSERT_TRUE(readOutlineDump(path, outline));
        const std::vector<IndexPair> edges = outlineEdges(outline.size());
        Triangles triangles;
        ConstrainedDelaunay(outline, edges, triangles);
        EXPECT_EQ(outlineTilingFault(outline, triangles), "");
        Triangles asBuilt;
        ConstrainedDelaunay(outline, edges, asBuilt, ConstrainedDelaunay::Completion::asBuilt);
        EXPECT_EQ(asBuilt, referenceTriangulation(outline, edges));
    }
}

TEST(ConstrainedDelaunay, ThinQuadrilateralIsCoveredCompletely) {
    std::vector<Point2d> outline;
    ASSERT_TRUE(readOutlineDump(outlineFixturePath("thin-quadrilateral"), outline));
    Triangles asBuilt;
    ConstrainedDelaunay(outline, outlineEdges(4), asBuilt,
                        ConstrainedDelaunay::Completion::asBuilt);
    EXPECT_EQ(asBuilt, Triangles({{0, 1, 3}}));  // the Delaunay construction loses (1, 2, 3)
    // That the completed triangulation tiles it is checked with every outline fixture above.
}

TEST(ConstrainedDelaunay, CollinearOutlineGivesNoTriangles) {
    std::vector<Point2d> outline;
    for (int i = 0; i <= 8; ++i) outline.push_back({i * 0.125, 1 - i * 0.125});
    for (int i = 7; i >= 1; --i) outline.push_back({i * 0.125, 1 - i * 0.125});
    Triangles triangles;
    ConstrainedDelaunay(outline, outlineEdges(outline.size()), triangles);
    EXPECT_TRUE(triangles.empty());
}

TEST(ConstrainedDelaunay, NestingStopsWhenCavitiesStopShrinking) {
    // Three nearly coincident points and crossing constraints: every recovery hands the same
    // four points down again, which used to recurse until the stack ran out. Kept here, not as
    // an outline file: its edges are not in point order, and reordering the points changes the
    // construction.
    const std::vector<Point2d> points = {{0.75000000000018141, 5.1106614011084499e-14},
                                         {0.25000000000020484, 4.7118776392964949e-14},
                                         {0.25000000000007933, 7.8588055115865425e-13},
                                         {0.25000000000066186, 2.3977110973608497e-13}};
    const std::vector<IndexPair> edges = {{2, 1}, {0, 3}, {3, 2}, {1, 0}};
    Triangles triangles;
    ConstrainedDelaunay(points, edges, triangles, ConstrainedDelaunay::Completion::asBuilt);
    EXPECT_LE(triangles.size(), 2u);
    for (const IndexTriple& t : triangles) {
        EXPECT_TRUE(t.a >= 0 && t.b >= 0 && t.c >= 0 && t.a < 4 && t.b < 4 && t.c < 4);
    }
}

}  // namespace
