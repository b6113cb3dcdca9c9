/*
 * Tests for how CutEngine turns pointer samples into cut strokes on a net whose points lie in x
 * from 0 to 2 and y from 0 to 1. Samples go in through addStrokePoint and finishStroke. In these
 * tests addStrokePoint returns 0 for a refused or ignored sample, 1 for a taken one, and 2 when
 * the sample ends the stroke on an earlier stroke and branches it. Presses snap to vertices 0 to 3
 * and are stored at their canonical points, such as (0, 0) for a press near (2, 0). Edge crossings
 * are stored as two images with a face tag of -1 between them. The last group calls the CutStroke
 * helpers splitAt, selfCrosses and nearestCrossing directly.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/net_topology.h"
#include "tests/engine/cut_invariants.h"
#include "tests/engine/draw_helpers.h"
#include "tests/common/hand_built_development.h"

namespace {

// With the default tolerance of 0, EXPECT_NEAR passes only on exactly equal coordinates.
void expectPoint(Point2d actual, Point2d expected, double tolerance = 0.0) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Collects one face tag per segment, so a stroke of n points gives n - 1 tags; -1 marks a step
// across an edge.
std::vector<int32_t> faceTags(const CutStroke& s) {
    std::vector<int32_t> tags;
    for (const StrokeSegment& seg : s.segments) tags.push_back(seg.face);
    return tags;
}

// Compares point coordinates exactly and face tags, but not start or end nodes. Tests use it to
// show that a refused sample left the stroke as it was.
bool sameStroke(const CutStroke& a, const CutStroke& b) {
    if (a.points.size() != b.points.size() || faceTags(a) != faceTags(b)) return false;
    for (size_t i = 0; i < a.points.size(); ++i) {
        if (a.points[i].x != b.points[i].x || a.points[i].y != b.points[i].y) return false;
    }
    return true;
}

// Strokes 0-1 along y = 0.2 and its branch from vertex 2 meeting it at (0.5, 0.2).
void drawBranchStory(CutEngine& engine) {
    // The first stroke runs from near vertex 0 to near vertex 1. The second starts at vertex 2,
    // and its sample at (0.5, 0.1) crosses the first stroke at y = 0.2, which returns 2. Because
    // this is a void helper, a failing ASSERT here leaves only the helper, and the calling test
    // goes on.
    ASSERT_EQ(drawStroke(engine, {{0.02, 0.01}, {0.3, 0.2}, {0.7, 0.2}, {0.96, 0.02}}), 1);
    ASSERT_EQ(engine.addStrokePoint({0.02, 0.97}), 1);
    ASSERT_EQ(engine.addStrokePoint({0.5, 0.45}), 1);
    ASSERT_EQ(engine.addStrokePoint({0.5, 0.1}), 2);
}

TEST(EngineState, StartsEmpty) { expectEmptyEngine(CutEngine{}); }

TEST(EngineState, ResetEmptiesEverything) {
    CutEngine engine;
    drawBranchStory(engine);
    // Opens a stroke at vertex 3, so reset must also clear a stroke that is still in progress.
    engine.addStrokePoint({1, 1});
    // Fills the development data by hand, so the test also proves that resetEngine clears these
    // containers, not just the strokes.
    Development& development = handBuiltDevelopment(engine);
    development.facePieces.resize(4);
    development.nodes.push_back({{0.5, 0}, 2});
    development.regions.emplace_back();
    development.placements.emplace_back();
    development.regionLoops.emplace_back();
    development.tileRange[2] = 3;
    EXPECT_EQ(engine.resetEngine(), 0);
    expectEmptyEngine(engine);
    EXPECT_EQ(engine.strokeCount(), 0);
}

TEST(EngineState, ClearStrokeKeepsTheNodeNumbers) {
    CutStroke s;
    s.appendPoint({0, 0}, 0);
    s.appendPoint({0.3, 0.2}, 0);
    s.startNode = 2;
    s.endNode = 5;
    // clearStroke returns 1. It empties points and segments but leaves startNode and endNode as
    // they were.
    EXPECT_EQ(s.clearStroke(), 1);
    EXPECT_TRUE(s.points.empty());
    EXPECT_TRUE(s.segments.empty());
    EXPECT_EQ(s.startNode, 2);
    EXPECT_EQ(s.endNode, 5);
}

TEST(StrokeCapture, PressNearALatticeImageStartsAtTheCanonicalPoint) {
    CutEngine engine;
    // (1.96, 0.02) lies near (2, 0), an image of vertex 0, so the first stored point is (0, 0)
    // with no segment yet.
    EXPECT_EQ(engine.addStrokePoint({1.96, 0.02}), 1);
    ASSERT_EQ(engine.currentStroke.points.size(), 1u);
    expectPoint(engine.currentStroke.points[0], {0, 0});
    EXPECT_TRUE(engine.currentStroke.segments.empty());
}

TEST(StrokeCapture, PressAwayFromVerticesWaitsForADragNearOne) {
    CutEngine engine;
    // A press far from every vertex stores nothing. Each later drag sample is tried again as a
    // start until one lands near a vertex, here vertex 2 at (0, 1).
    EXPECT_EQ(engine.addStrokePoint({0.5, 0.2}), 0);
    EXPECT_TRUE(engine.currentStroke.points.empty());
    EXPECT_EQ(engine.addStrokePoint({0.2, 0.7}), 0);
    EXPECT_EQ(engine.addStrokePoint({0.04, 0.93}), 1);
    ASSERT_EQ(engine.currentStroke.points.size(), 1u);
    expectPoint(engine.currentStroke.points[0], {0, 1});
}

TEST(StrokeCapture, ShortStepsInsideAFaceAreDroppedButNotAcrossAnEdge) {
    CutEngine engine;
    feedPoints(engine, {{0, 0}, {0.3, 0.3}});
    // (0.31, 0.31) is about 0.014 from (0.3, 0.3) and in the same face. It returns 1 but is not
    // stored, so the count stays at 2.
    EXPECT_EQ(engine.addStrokePoint({0.31, 0.31}), 1);
    EXPECT_EQ(engine.currentStroke.points.size(), 2u);
    EXPECT_EQ(engine.addStrokePoint({0.49, 0.5}), 1);
    // 0.011 away but in face 1: the crossing is recorded in full.
    EXPECT_EQ(engine.addStrokePoint({0.5, 0.505}), 1);
    // The three earlier points, plus the edge point, its image across the edge, and the sample,
    // make 6.
    EXPECT_EQ(engine.currentStroke.points.size(), 6u);
    // This sample is close to the last one and in the same face 1, so it is dropped.
    EXPECT_EQ(engine.addStrokePoint({0.505, 0.505}), 1);
    EXPECT_EQ(engine.currentStroke.points.size(), 6u);
    EXPECT_EQ(engine.addStrokePoint({0.495, 0.49}), 1);
    // The crossing back into face 0 adds three more points in the same way: the edge point, its
    // image and the sample.
    EXPECT_EQ(engine.currentStroke.points.size(), 9u);
    EXPECT_EQ(faceTags(engine.currentStroke), (std::vector<int32_t>{0, 0, 0, -1, 1, 1, -1, 0}));
    EXPECT_EQ(checkStrokeShape(engine.currentStroke), "");
}

TEST(StrokeCapture, CrossingTheGluedLeftEdgeRecordsBothImages) {
    CutEngine engine;
    feedPoints(engine, {{0, 0}, {0.1, 0.3}});
    EXPECT_EQ(engine.addStrokePoint({1.95, 0.4}), 1);
    const CutStroke& s = engine.currentStroke;
    ASSERT_EQ(s.points.size(), 5u);
    // The move is taken the short way across the glued side. It goes 0.1 left to x = 0, then 0.05
    // more from x = 2 to 1.95. The crossing therefore sits 0.1 / 0.15 of the way along the 0.1
    // rise, at y ≈ 0.3667.
    const double y = 0.3 + 0.1 * (0.1 / 0.15);
    expectPoint(s.points[2], {0, y}, 1e-12);
    expectPoint(s.points[3], {2, y}, 1e-12);
    // Both images must carry the bit-identical y, not just values within the tolerance.
    EXPECT_EQ(s.points[2].y, s.points[3].y);
    expectPoint(s.points[4], {1.95, 0.4});
    EXPECT_EQ(faceTags(s), (std::vector<int32_t>{0, 0, -1, 3}));
    EXPECT_EQ(checkStrokeShape(s), "");
}

TEST(StrokeCapture, CrossingTheBottomEdgeTurnsAboutItsMiddle) {
    CutEngine engine;
    feedPoints(engine, {{0, 1}, {0.3, 0.3}, {0.5, 0.1}});
    // The bottom edge pairs (x, 0) with (2 - x, 0). The drop from (0.5, 0.1) meets the edge at
    // (0.5, 0) and carries on upward from (1.5, 0) into face 2.
    EXPECT_EQ(engine.addStrokePoint({1.5, 0.1}), 1);
    const CutStroke& s = engine.currentStroke;
    ASSERT_EQ(s.points.size(), 8u);
    expectPoint(s.points[5], {0.5, 0}, 1e-12);
    expectPoint(s.points[6], {1.5, 0}, 1e-12);
    // Eight points: (0, 1), the two images of the first crossing, (0.3, 0.3), (0.5, 0.1), (0.5,
    // 0), (1.5, 0) and (1.5, 0.1).
    EXPECT_EQ(faceTags(s), (std::vector<int32_t>{1, -1, 0, 0, 0, -1, 2}));
}

TEST(StrokeCapture, SelfCrossingSampleIsRefusedAndDrawingGoesOnFromTheOldEnd) {
    CutEngine engine;
    feedPoints(engine, {{0, 0}, {0.4, 0.1}, {0.4, 0.3}, {0.2, 0.3}});
    const CutStroke before = engine.currentStroke;
    // The move from (0.2, 0.3) down to (0.3, 0.02) would cross the stroke's first segment, so it
    // returns 0 and nothing changes.
    EXPECT_EQ(engine.addStrokePoint({0.3, 0.02}), 0);
    EXPECT_TRUE(sameStroke(engine.currentStroke, before));
    // Drawing continues from the kept end (0.2, 0.3), not from the refused sample.
    EXPECT_EQ(engine.addStrokePoint({0.1, 0.5}), 1);
    expectPoint(engine.currentStroke.lastPoint(), {0.1, 0.5});
}

TEST(StrokeCapture, SelfCrossingAfterAnEdgeRestoresTheStroke) {
    CutEngine engine;
    // Up face 0, into face 1, back across edge 4 into face 0 over the first segment.
    feedPoints(engine, {{0, 0}, {0.45, 0.45}, {0.3, 0.75}});
    const CutStroke before = engine.currentStroke;
    // This move would cross edge 4 and then the first segment. The refusal also removes the points
    // the edge crossing would have added, so the stroke matches the copy exactly.
    EXPECT_EQ(engine.addStrokePoint({0.3, 0.1}), 0);
    EXPECT_TRUE(sameStroke(engine.currentStroke, before));
}

TEST(StrokeCapture, ReleaseNearTheStartVertexKeepsTheStrokePending) {
    CutEngine engine;
    feedPoints(engine, {{0, 0}, {0.4, 0.1}, {0.3, 0.3}, {0.03, 0.02}});
    const CutStroke before = engine.currentStroke;
    // The last point (0.03, 0.02) is near vertex 0, where the stroke began. finishStroke returns 0
    // and the stroke stays open.
    EXPECT_EQ(engine.finishStroke(), 0);
    EXPECT_TRUE(sameStroke(engine.currentStroke, before));
    EXPECT_TRUE(engine.strokes.empty());
    // The next press continues it.
    EXPECT_EQ(engine.addStrokePoint({0.1, 0.5}), 1);
    // The new sample extends the open stroke by exactly one point.
    EXPECT_EQ(engine.currentStroke.points.size(), before.points.size() + 1);
}

TEST(StrokeCapture, ReleaseFarFromAVertexKeepsTheStrokePending) {
    CutEngine engine;
    feedPoints(engine, {{0, 0}, {0.4, 0.1}});
    // The stroke ends at (0.4, 0.1), away from every vertex. Release returns 0 and both points are
    // kept.
    EXPECT_EQ(engine.finishStroke(), 0);
    EXPECT_EQ(engine.currentStroke.points.size(), 2u);
}

TEST(StrokeCapture, FinishedStrokeEndsAtTheCanonicalPointOfItsVertex) {
    CutEngine engine;
    // Arrives near (2, 1), ends at vertex 2's canonical (0, 1) across the glued top edge.
    EXPECT_EQ(drawStroke(engine, {{1.97, 0.02}, {1.8, 0.5}, {1.96, 0.97}}), 1);
    ASSERT_EQ(engine.strokes.size(), 1u);
    const CutStroke& s = engine.strokes[0];
    // The start near (2, 0) snaps to vertex 0, and the end near (2, 1) snaps to vertex 2.
    EXPECT_EQ(s.startNode, 0);
    EXPECT_EQ(s.endNode, 2);
    expectPoint(s.points.front(), {0, 0});
    expectPoint(s.points.back(), {0, 1});
    EXPECT_TRUE(engine.currentStroke.points.empty());
    // nodeDegree counts stroke ends at each node. Each end of this single stroke counts once.
    EXPECT_EQ(engine.nodeDegree[0], 1);
    EXPECT_EQ(engine.nodeDegree[2], 1);
    EXPECT_EQ(checkCut(engine), "");
}

TEST(StrokeCapture, ReleaseAtAVertexAlreadyConnectedIsRefused) {
    CutEngine engine;
    ASSERT_EQ(drawStroke(engine, {{0, 0}, {0.5, 0.2}, {0.97, 0.01}}), 1);
    ASSERT_EQ(drawStroke(engine, {{1, 0}, {0.9, 0.6}, {0.98, 0.99}}), 1);
    // The earlier strokes join vertices 0, 1 and 3 into one component. This stroke starts at
    // vertex 0 and ends near vertex 3, in that same component.
    feedPoints(engine, {{0, 0}, {0.2, 0.6}, {0.96, 0.98}});
    const size_t points = engine.currentStroke.points.size();
    EXPECT_FALSE(engine.canEndAtVertex(3));
    EXPECT_TRUE(engine.canEndAtVertex(2));
    // Release is refused with the open stroke left intact, so the user can still drag it on toward
    // vertex 2.
    EXPECT_EQ(engine.finishStroke(), 0);
    EXPECT_EQ(engine.currentStroke.points.size(), points);
    EXPECT_EQ(engine.strokes.size(), 2u);
}

TEST(StrokeCapture, StrokeRunningIntoAnotherBranchesIt) {
    CutEngine engine;
    drawBranchStory(engine);
    ASSERT_EQ(engine.strokes.size(), 3u);
    // Running into stroke 0 adds one branch node, node 4, after the four vertices 0 to 3.
    EXPECT_EQ(engine.branchCount, 1);
    expectPoint(engine.branchPoints[0], {0.5, 0.2}, 1e-12);
    const CutStroke& a = engine.strokes[0];
    const CutStroke& b = engine.strokes[1];
    const CutStroke& c = engine.strokes[2];
    EXPECT_EQ(a.startNode, 0);
    // The old stroke is split at the branch point into a (0 to 4) and b (4 to 1). The new stroke c
    // runs from vertex 2 to node 4.
    EXPECT_EQ(a.endNode, 4);
    EXPECT_EQ(b.startNode, 4);
    EXPECT_EQ(b.endNode, 1);
    EXPECT_EQ(c.startNode, 2);
    EXPECT_EQ(c.endNode, 4);
    expectPoint(a.points.back(), engine.branchPoints[0]);
    expectPoint(b.points.front(), engine.branchPoints[0]);
    expectPoint(c.points.back(), engine.branchPoints[0]);
    // Node 4 has three stroke ends: a's end, b's start and c's end.
    EXPECT_EQ(engine.nodeDegree[4], 3);
    EXPECT_TRUE(engine.currentStroke.points.empty());
    // The cut is not complete while vertex 3 has no stroke.
    EXPECT_EQ(engine.isCutComplete(), 0);
    EXPECT_EQ(checkCut(engine), "");
    // Three strokes, but vertex 3 is still free.
    EXPECT_EQ(engine.startVertexAt({1, 1}), 3);
    EXPECT_EQ(engine.addStrokePoint({0.98, 0.99}), 1);
}

TEST(StrokeCapture, RunningIntoOwnComponentIsRefused) {
    CutEngine engine;
    ASSERT_EQ(drawStroke(engine, {{0, 0}, {0.5, 0.2}, {0.97, 0.01}}), 1);
    feedPoints(engine, {{0.02, 0.01}, {0.2, 0.5}});
    const CutStroke before = engine.currentStroke;
    EXPECT_FALSE(engine.canEndOnStroke(0));
    // The stroke starts at vertex 0 and runs into stroke 0, which already holds vertex 0.
    // canEndOnStroke reports false, and the sample is refused with the stroke unchanged.
    EXPECT_EQ(engine.addStrokePoint({0.6, 0.05}), 0);
    EXPECT_TRUE(sameStroke(engine.currentStroke, before));
    EXPECT_EQ(engine.strokes.size(), 1u);
}

TEST(StrokeCapture, BranchLimitAbandonsTheStroke) {
    CutEngine engine;
    drawBranchStory(engine);
    // Vertex 3 into stroke 2-4 makes the second branch node.
    feedPoints(engine, {{1, 1}, {0.5, 0.9}});
    // Running from vertex 3 into stroke c makes the second branch node and ends the stroke with 2.
    ASSERT_EQ(engine.addStrokePoint({0.1, 0.6}), 2);
    ASSERT_EQ(engine.branchCount, 2);
    EXPECT_EQ(engine.isCutComplete(), 1);
    engine.strokes.pop_back();  // reopen vertex 3 without undoing the second branch node
    // recountNodes rebuilds the node counts from the strokes that remain. After it, isCutComplete
    // reads 0 while branchCount stays 2.
    engine.recountNodes();
    ASSERT_EQ(engine.isCutComplete(), 0);
    feedPoints(engine, {{1, 1}, {1.3, 0.3}, {0.9, 0.05}});
    ASSERT_FALSE(engine.currentStroke.points.empty());
    // The target stroke is not in the stroke's own component, so the refusal below does not come
    // from the component rule.
    EXPECT_TRUE(engine.canEndOnStroke(0));
    // With branchCount already 2, a third branch is not made. The sample returns 0, the open
    // stroke is dropped, and branchCount is unchanged.
    EXPECT_EQ(engine.addStrokePoint({0.7, 0.25}), 0);
    EXPECT_TRUE(engine.currentStroke.points.empty());
    EXPECT_EQ(engine.branchCount, 2);
}

TEST(StrokeCapture, BranchLimitAbandonsAlsoBeyondAnEdge) {
    CutEngine engine;
    drawBranchStory(engine);
    feedPoints(engine, {{1, 1}, {0.5, 0.9}});
    ASSERT_EQ(engine.addStrokePoint({0.1, 0.6}), 2);
    engine.strokes.pop_back();
    engine.recountNodes();
    // From face 2 straight into face 0 beyond stroke 4-1: the glued bottom edge, then the stroke.
    feedPoints(engine, {{1, 1}, {1.2, 0.5}, {1.3, 0.05}});
    ASSERT_EQ(engine.currentStroke.points.size(), 5u);
    // The move from (1.3, 0.05) first crosses the glued bottom edge and then meets a stroke. The
    // stroke is dropped the same way as a direct hit.
    EXPECT_EQ(engine.addStrokePoint({0.72, 0.25}), 0);
    EXPECT_TRUE(engine.currentStroke.points.empty());
}

TEST(StrokeCapture, ThreeStrokesCompleteTheCutAndLockDrawing) {
    CutEngine engine;
    ASSERT_EQ(drawStroke(engine, {{0, 0}, {0.5, 0.2}, {0.97, 0.01}}), 1);
    ASSERT_EQ(drawStroke(engine, {{1, 0}, {0.6, 0.35}, {0.03, 0.96}}), 1);
    EXPECT_EQ(engine.isCutComplete(), 0);
    ASSERT_EQ(drawStroke(engine, {{0, 1}, {0.5, 0.8}, {0.97, 0.99}}), 1);
    // Strokes 0 to 1, 1 to 2 and 2 to 3 reach all four vertices, so the cut is complete.
    EXPECT_EQ(engine.isCutComplete(), 1);
    EXPECT_EQ(checkCut(engine), "");
    // Once the cut is complete, no press starts a stroke, even at a vertex.
    EXPECT_EQ(engine.startVertexAt({1, 1}), -1);
    for (Point2d p : {Point2d{1, 1}, Point2d{0, 0}, Point2d{1.5, 0.2}}) {
        EXPECT_EQ(engine.addStrokePoint(p), 0);
        EXPECT_TRUE(engine.currentStroke.points.empty());
    }
    engine.resetEngine();
    EXPECT_TRUE(engine.strokes.empty());
    // After resetEngine, a press at vertex 3 starts a stroke again.
    EXPECT_EQ(engine.addStrokePoint({1, 1}), 1);
}

TEST(StrokeCapture, ConnectivityQueries) {
    CutEngine engine;
    // With no strokes, a node does not count as connected even to itself.
    EXPECT_EQ(engine.nodesConnected(2, 2), 0);
    ASSERT_EQ(drawStroke(engine, {{0, 0}, {0.5, 0.2}, {0.97, 0.01}}), 1);
    ASSERT_EQ(drawStroke(engine, {{1, 0}, {0.9, 0.6}, {0.98, 0.99}}), 1);
    EXPECT_EQ(engine.nodesConnected(0, 3), 1);
    EXPECT_EQ(engine.nodesConnected(3, 0), 1);
    // Node 1 now has strokes, so it counts as connected to itself, while node 2 still does not.
    EXPECT_EQ(engine.nodesConnected(1, 1), 1);
    EXPECT_EQ(engine.nodesConnected(2, 2), 0);
    EXPECT_EQ(engine.nodesConnected(0, 2), 0);
    // Node numbers out of range, -1 or 6, give 0 rather than failing.
    EXPECT_EQ(engine.nodesConnected(-1, 0), 0);
    EXPECT_EQ(engine.nodesConnected(0, 6), 0);
    EXPECT_EQ(engine.strokeTouchesNode(1, 0), 1);
    EXPECT_EQ(engine.strokeTouchesNode(0, 2), 0);
    EXPECT_EQ(engine.strokeTouchesNode(2, 0), 0);
    // A negative first argument gives 0.
    EXPECT_EQ(engine.strokeTouchesNode(-1, 0), 0);
}

TEST(StrokeCapture, RendererQueriesFollowTheCurrentStroke) {
    CutEngine engine;
    EXPECT_EQ(engine.startVertexAt({0.97, 0.02}), 1);
    EXPECT_EQ(engine.startVertexAt({0.5, 0.5}), -1);
    // With no stroke open, neither kind of end is allowed.
    EXPECT_FALSE(engine.canEndAtVertex(1));
    EXPECT_FALSE(engine.canEndOnStroke(0));
    engine.addStrokePoint({0, 0});
    // While a stroke is open, startVertexAt returns -1 even near a vertex.
    EXPECT_EQ(engine.startVertexAt({0.97, 0.02}), -1);
    // The stroke cannot end at vertex 0, its own start, but can end at the free vertex 3.
    EXPECT_FALSE(engine.canEndAtVertex(0));
    EXPECT_TRUE(engine.canEndAtVertex(3));
}

TEST(StrokeCapture, PointsOutsideTheNetAreRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    CutEngine engine;
    EXPECT_EQ(engine.addStrokePoint({nan, 0}), 0);
    // x = 2.05 is past the strip, so no stroke starts.
    EXPECT_EQ(engine.addStrokePoint({2.05, 0}), 0);
    EXPECT_TRUE(engine.currentStroke.points.empty());
    feedPoints(engine, {{0, 0}, {0.3, 0.3}});
    const CutStroke before = engine.currentStroke;
    // NaN, infinity, and points just past any side of the strip are refused, and each leaves the
    // open stroke exactly as it was.
    for (Point2d p : {Point2d{nan, 0.3}, Point2d{0.3, inf}, Point2d{-0.01, 0.5}, Point2d{1, 1.001},
                      Point2d{2.0000001, 0.5}, Point2d{0.5, -1e-6}}) {
        EXPECT_EQ(engine.addStrokePoint(p), 0) << p.x << ", " << p.y;
        EXPECT_TRUE(sameStroke(engine.currentStroke, before));
    }
    // Rounding outside the strip is clamped into it: here onto the bottom edge, where no
    // sample is kept, and onto vertex 1.
    EXPECT_EQ(engine.addStrokePoint({0.6, -1e-12}), 0);
    // (1 + 1e-12, -1e-12) clamps onto vertex 1 at (1, 0) and is stored.
    EXPECT_EQ(engine.addStrokePoint({1 + 1e-12, -1e-12}), 1);
    expectPoint(engine.currentStroke.lastPoint(), {1, 0});
}

TEST(CutStrokeOps, SplitAtCutsOneSegmentInTwo) {
    CutStroke s;
    s.appendPoint({0, 0}, 0);
    s.appendPoint({0.2, 0.2}, 0);
    s.appendPoint({0, 0.5}, 0);
    s.appendPoint({2, 0.5}, -1);
    s.appendPoint({1.8, 0.6}, 3);
    CutStroke a;
    CutStroke b;
    // Segment -1 does not exist, so splitAt returns 0.
    EXPECT_EQ(s.splitAt(-1, {0, 0}, a, b), 0);
    // Segment 1 runs from (0.2, 0.2) to (0, 0.5). Its midpoint (0.1, 0.35) becomes the end of a
    // and the start of b.
    ASSERT_EQ(s.splitAt(1, {0.1, 0.35}, a, b), 1);
    ASSERT_EQ(a.points.size(), 3u);
    expectPoint(a.points[2], {0.1, 0.35});
    EXPECT_EQ(faceTags(a), (std::vector<int32_t>{0, 0}));
    ASSERT_EQ(b.points.size(), 4u);
    expectPoint(b.points[0], {0.1, 0.35});
    expectPoint(b.points[1], {0, 0.5});
    // b keeps the crossing step -1 and the face 3 after it.
    EXPECT_EQ(faceTags(b), (std::vector<int32_t>{0, -1, 3}));
    // b's segments are renumbered from 0, so segment i runs from point i to point i + 1.
    for (size_t i = 0; i < b.segments.size(); ++i) {
        EXPECT_EQ(b.segments[i].from, static_cast<int32_t>(i));
        EXPECT_EQ(b.segments[i].to, static_cast<int32_t>(i) + 1);
    }
}

// Puts every point in face 0, so each segment gets tag 0.
CutStroke strokeInFaceZero(std::initializer_list<Point2d> points) {
    CutStroke s;
    for (Point2d p : points) s.appendPoint(p, 0);
    return s;
}

// Met exactly at one of its points, a stroke splits there without repeating the point, by
// either segment beside it; at its ends there is nothing to split.
TEST(CutStrokeOps, SplitAtOneOfItsPointsRepeatsNoPoint) {
    const CutStroke s = strokeInFaceZero({{0, 0}, {0.2, 0.2}, {0.5, 0.1}, {0.7, 0.2}});
    for (int32_t k : {0, 1}) {
        CutStroke a;
        CutStroke b;
        // The point (0.2, 0.2) lies at the shared end of segments 0 and 1, so either index gives
        // the same two halves.
        ASSERT_EQ(s.splitAt(k, {0.2, 0.2}, a, b), 1);
        ASSERT_EQ(a.points.size(), 2u);
        expectPoint(a.points[1], {0.2, 0.2});
        ASSERT_EQ(b.points.size(), 3u);
        expectPoint(b.points[0], {0.2, 0.2});
        expectPoint(b.points[1], {0.5, 0.1});
        EXPECT_EQ(a.segments.size(), 1u);
        ASSERT_EQ(b.segments.size(), 2u);
        EXPECT_EQ(b.segments[1].from, 1);
        EXPECT_EQ(b.segments[1].to, 2);
    }
    CutStroke a;
    CutStroke b;
    // Splitting at the first or last point would leave an empty half, so both calls return 0.
    EXPECT_EQ(s.splitAt(0, {0, 0}, a, b), 0);
    EXPECT_EQ(s.splitAt(2, {0.7, 0.2}, a, b), 0);
}

TEST(CutStrokeOps, SelfCrossesSkipsSharedEndsAndCrossingSteps) {
    CutStroke s;
    s.appendPoint({0, 0.5}, 0);
    s.appendPoint({0.4, 0.5}, 0);
    s.appendPoint({0, 0.5}, -1);  // a crossing step is not on the surface
    s.appendPoint({0.4, 0.1}, 0);
    // The upward move at x = 0.2 cuts the first segment at y = 0.5.
    EXPECT_EQ(s.selfCrosses({0.2, 0.6}, {0.2, 0.4}), 1);
    EXPECT_EQ(s.selfCrosses({0.2, 0.6}, {0.3, 0.7}), 0);
    // Ends at the last point: the segment leading there is not a crossing.
    EXPECT_EQ(s.selfCrosses({0.4, 0.1}, {0.2, 0.2}), 0);
    // Unless the move runs back along it, or comes back exactly onto an earlier point.
    EXPECT_EQ(s.selfCrosses({0.4, 0.1}, {0.2, 0.3}), 1);
    // This move ends exactly on point 1 at (0.4, 0.5), an earlier point.
    EXPECT_EQ(s.selfCrosses({0.4, 0.1}, {0.4, 0.5}), 1);
    // The move lies wholly right of x = 0.4 and meets nothing.
    EXPECT_EQ(s.selfCrosses({0.5, 0.3}, {0.6, 0.2}), 0);
    // The move cuts y = 0.5 at x = 0.14, on the first segment.
    EXPECT_EQ(s.selfCrosses({0.1, 0.6}, {0.3, 0.1}), 1);
    CutStroke empty;
    EXPECT_EQ(empty.selfCrosses({0, 0}, {1, 1}), 0);
    // An empty stroke reports (0, 0) as its last point.
    expectPoint(empty.lastPoint(), {0, 0});
}

TEST(CutStrokeOps, NearestCrossingKeepsTheFirstOfEqualDistances) {
    const CutStroke s = strokeInFaceZero({{0.1, 0.2}, {0.5, 0.2}, {0.5, 0.4}, {0.1, 0.4}});
    // The downward move meets segment 2 (y = 0.4) after 0.1 and segment 0 (y = 0.2) after 0.3. The
    // hit nearest the move's start, segment 2, is returned.
    const SegmentHit hit = s.nearestCrossing({0.3, 0.5}, {0.3, 0.1});
    EXPECT_EQ(hit.segment, 2);
    expectPoint(hit.point, {0.3, 0.4}, 1e-15);
    // A move that touches no segment returns segment -1.
    EXPECT_EQ(s.nearestCrossing({0.6, 0.6}, {0.7, 0.1}).segment, -1);
}

}  // namespace
