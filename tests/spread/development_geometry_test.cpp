/*
 * Checks three parts of the development geometry on small hand-built inputs. placementWalk is
 * checked for its depth-first order over the placement tree. regionFlatFrames is checked for
 * laying a child face beside its parent across their shared edge. landingPlace is checked for the
 * offset, step and half turn it gives a tile's column and row. treeOf fills only the placement
 * children, so the walk cases depend on the tree's shape alone; the frames case sets faces and
 * placements on top of that tree.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/solid.h"
#include "spread/development.h"
#include "spread/development_geometry.h"

namespace {

// Regions 0..n-1 with the given children lists, every face 0 (the walk reads only the tree).
Development treeOf(const std::vector<std::vector<uint32_t>>& children) {
    Development d;
    d.regions.resize(children.size());
    d.placements.resize(children.size());
    // Regions and placements get the same length; the tooFewPlacements case below shortens
    // placements so that the two differ.
    for (size_t r = 0; r < children.size(); ++r) d.placements[r].children = children[r];
    return d;
}

// Expected visit: a parent of -1 marks the root, and depth counts the steps down from region 0.
struct Visit {
    int32_t region, parent, depth;
};

TEST(PlacementWalk, DepthFirstInChildOrderEachRegionOnce) {
    struct Case {
        const char* name;
        std::vector<std::vector<uint32_t>> children;
        std::vector<Visit> walk;
    };
    // Trace of "chain and fan": region 0's children are 2 then 1. So 2 is entered at depth 1, and
    // its child 3 at depth 2, before the walk comes back for region 1 at depth 1.
    const Case cases[] = {
        {"one region", {{}}, {{0, -1, 0}}},
        {"chain and fan", {{2, 1}, {}, {3}, {}}, {{0, -1, 0}, {2, 0, 1}, {3, 2, 2}, {1, 0, 1}}},
        {"child out of range passed over", {{7, 1}, {}}, {{0, -1, 0}, {1, 0, 1}}},
        {"a region named twice and the root named again come once", {{1, 2}, {2, 0}, {}},
         {{0, -1, 0}, {1, 0, 1}, {2, 1, 2}}},
        {"unreached region left out", {{}, {}}, {{0, -1, 0}}},
    };
    for (const Case& c : cases) {
        const std::vector<PlacementVisit> walk = placementWalk(treeOf(c.children));
        ASSERT_EQ(walk.size(), c.walk.size()) << c.name;
        for (size_t k = 0; k < walk.size(); ++k) {
            EXPECT_EQ(walk[k].region, c.walk[k].region) << c.name << " visit " << k;
            EXPECT_EQ(walk[k].parent, c.walk[k].parent) << c.name << " visit " << k;
            EXPECT_EQ(walk[k].depth, c.walk[k].depth) << c.name << " visit " << k;
        }
    }
    // A development with fewer placements than regions walks to nothing, and so does an empty one.
    Development tooFewPlacements = treeOf({{1}, {}});
    tooFewPlacements.placements.pop_back();
    EXPECT_TRUE(placementWalk(tooFewPlacements).empty());
    EXPECT_TRUE(placementWalk(Development{}).empty());
}

// Face 0 as the root and face 1 hung on it: laid flat, the hinge edge lies where the root has
// it, and the child's corners stay a face of edge 1.
TEST(RegionFlatFrames, ChildMeetsItsParentAlongTheHinge) {
    Development d = treeOf({{1}, {}});
    d.regions[0].face = 0;
    d.regions[1].face = 1;
    // The first argument is the parent's face and the second is the region's own face; the root
    // passes face 0 twice.
    d.placements[0].setPlacement(0, 0);
    d.placements[1].setPlacement(0, 1);
    const std::vector<Mat4> frames = regionFlatFrames(d);
    // Faces 0 and 1 share the net edge from (1, 0) to (0, 1).
    for (Point2d p : {Point2d{1, 0}, Point2d{0, 1}}) {
        const Point2d a = applyToPlane(frames[0], p), b = applyToPlane(frames[1], p);
        EXPECT_NEAR(a.x, b.x, 1e-12);
        EXPECT_NEAR(a.y, b.y, 1e-12);
    }
    const Point2d apex0 = applyToPlane(frames[0], {0, 0}), apex1 = applyToPlane(frames[1], {1, 1});
    EXPECT_GT(std::hypot(apex0.x - apex1.x, apex0.y - apex1.y), 1.0);  // on opposite sides of the hinge
    const Point2d q0 = applyToPlane(frames[1], {0, 1}), q1 = applyToPlane(frames[1], {1, 1});
    // The hinge keeps its net length of 1 in the child's frame, so laying the child flat does not
    // stretch the shared edge.
    EXPECT_NEAR(std::hypot(q1.x - q0.x, q1.y - q0.y), 1.0, 1e-12);
}

TEST(LandingPlace, EvenRowsShiftHalfAColumnOddRowsTurn) {
    // rowHeight is read from the solid's flat map, so the expected y offsets follow whatever row
    // height the map uses.
    const double rowHeight = regularSolid().flatMap.m11;
    struct Case {
        int32_t i, j;
        Point2d offset;
        bool halfTurn;
    };
    // Even rows give x = 2i + j/2 and y = j·h; for example, (0, 2) gives (1, 2h). Odd rows turn
    // half round and land on row j − 1; for example, (2, 3) gives x = 4 + 1 = 5 and y = 2h.
    const Case cases[] = {
        {0, 0, {0, 0}, false},  {1, 0, {2, 0}, false},  {-1, 0, {-2, 0}, false},
        {0, 2, {1, 2 * rowHeight}, false},  {0, -2, {-1, -2 * rowHeight}, false},
        {0, 1, {0, 0}, true},   {2, 3, {5, 2 * rowHeight}, true},  {0, -1, {-1, -2 * rowHeight}, true},
    };
    for (const Case& c : cases) {
        const LandingPlace place = landingPlace(c.i, c.j, 1.0, 1.0);
        EXPECT_DOUBLE_EQ(place.offset.x, c.offset.x) << c.i << ", " << c.j;
        EXPECT_DOUBLE_EQ(place.offset.y, c.offset.y) << c.i << ", " << c.j;
        EXPECT_EQ(place.halfTurn, c.halfTurn) << c.i << ", " << c.j;
        // At unit scale, a turned copy steps by (1, −2h/3).
        if (c.halfTurn) {
            EXPECT_DOUBLE_EQ(place.step.x, 1.0);
            EXPECT_DOUBLE_EQ(place.step.y, -2.0 * rowHeight / 3.0);
        }
    }
    // Scaled by the unit and by the way travelled.
    const LandingPlace half = landingPlace(1, 1, 0.4, 0.5);
    // At (1, 1) the offset x is 2 at unit scale, and 2 × 0.4 × 0.5 = 0.4. The step's x of 1
    // becomes 1 × 0.4 × 0.5 = 0.2 in the same way.
    EXPECT_DOUBLE_EQ(half.offset.x, 0.4);
    EXPECT_DOUBLE_EQ(half.step.x, 0.2);
}

}  // namespace
