// Drawings that the plain capture rules turned into cuts no development can represent.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/net_topology.h"
#include "tests/engine/cut_invariants.h"
#include "tests/engine/draw_helpers.h"

namespace {

double solidDistance(Point2d a, Point2d b) {
    const Point2d d = netToFlat(regularSolid(), {a.x - b.x, a.y - b.y});
    return std::hypot(d.x, d.y);
}

// Stroke 2-0 whose tip passes 0.0005 from vertex 1.
void drawTipNearVertexOne(CutEngine& engine) {
    ASSERT_EQ(drawStroke(engine, {{0.01, 0.98}, {0.4, 0.4}, {0.9995, 0.0004}, {0.5, 0.1}, {0.05, 0.05}}), 1);
    ASSERT_LT(solidDistance({0.9995, 0.0004}, {1, 0}), 0.001);
}

TEST(CaptureMends, StarTowardsOneVertexEndsEveryStrokeAtIt) {
    CutEngine engine;
    ASSERT_EQ(drawStroke(engine, {{0, 0}, {0.3, 0.3}, {0.6, 0.6}, {0.97, 0.99}}), 1);
    ASSERT_EQ(drawStroke(engine, {{1, 0}, {1.1, 0.5}, {1.02, 0.96}}), 1);
    ASSERT_EQ(drawStroke(engine, {{0, 1}, {0.4, 0.95}, {0.95, 0.995}}), 1);
    ASSERT_EQ(engine.strokes.size(), 3u);
    for (const CutStroke& s : engine.strokes) {
        EXPECT_EQ(s.endNode, 3);
        EXPECT_EQ(s.points.back().x, 1.0);
        EXPECT_EQ(s.points.back().y, 1.0);
    }
    EXPECT_EQ(engine.branchCount, 0);
    EXPECT_EQ(engine.nodeDegree[3], 3);
    EXPECT_EQ(engine.isCutComplete(), 1);
    EXPECT_EQ(checkCut(engine), "");
}

TEST(CaptureMends, FirstMoveCrossingAStrokeNearItsVertexIsSeen) {
    CutEngine engine;
    ASSERT_EQ(drawStroke(engine, {{0, 0.98}, {0.3, 0.5}, {0.2, 0.1}, {0.02, 0.08}}), 1);
    ASSERT_EQ(engine.addStrokePoint({0, 0}), 1);
    // Crosses the first stroke near (0.087, 0.087); both strokes hold vertex 0.
    EXPECT_EQ(engine.addStrokePoint({0.1, 0.1}), 0);
    EXPECT_EQ(engine.currentStroke.points.size(), 1u);
    // Leaving the shared vertex beside the first stroke is no crossing.
    EXPECT_EQ(engine.addStrokePoint({0.1, 0.02}), 1);
    EXPECT_EQ(engine.currentStroke.points.size(), 2u);
}

TEST(CaptureMends, FinalLegCrossingCloseToItsVertexBranches) {
    CutEngine engine;
    drawTipNearVertexOne(engine);
    feedPoints(engine, {{1, 1}, {0.9, 0.5}, {0.8, 0.15}, {0.96, 0.03}});
    ASSERT_EQ(engine.currentStroke.points.size(), 8u);
    EXPECT_EQ(engine.finishStroke(), 2);
    EXPECT_EQ(engine.branchCount, 1);
    const Point2d h = engine.branchPoints[0];
    EXPECT_GT(solidDistance(h, {1, 0}), 1e-6);
    EXPECT_LT(solidDistance(h, {1, 0}), 0.001);
    EXPECT_EQ(checkCut(engine), "");
}

TEST(CaptureMends, FirstMoveCrossingCloseToItsVertexBranches) {
    CutEngine engine;
    drawTipNearVertexOne(engine);
    ASSERT_EQ(engine.addStrokePoint({1, 0}), 1);
    EXPECT_EQ(engine.addStrokePoint({0.96, 0.03}), 2);
    EXPECT_EQ(engine.branchCount, 1);
    EXPECT_LT(solidDistance(engine.branchPoints[0], {1, 0}), 0.001);
    EXPECT_EQ(checkCut(engine), "");
}

TEST(CaptureMends, FinalLegAlwaysReachesTheVertex) {
    CutEngine engine;
    ASSERT_EQ(drawStroke(engine, {{1, 0}, {0.5, 0.3}, {0.012, 0.008}}), 1);
    ASSERT_EQ(drawStroke(engine, {{0, 1}, {0.1, 0.4}, {0.005, 0.015}}), 1);
    for (const CutStroke& s : engine.strokes) {
        ASSERT_GE(s.points.size(), 2u);
        EXPECT_EQ(s.points.back().x, 0.0);
        EXPECT_EQ(s.points.back().y, 0.0);
        EXPECT_EQ(s.segments.back().face, 0);
    }
    EXPECT_EQ(checkCut(engine), "");
}

TEST(CaptureMends, ShortFinalLegStillMeetsStrokesOnTheWay) {
    CutEngine engine;
    // Stroke 2-1 hugging vertex 0.
    ASSERT_EQ(drawStroke(engine, {{0, 1}, {0.02, 0.3}, {0.012, 0.006}, {0.5, 0.02}, {0.97, 0.01}}), 1);
    feedPoints(engine, {{1, 1}, {0.6, 0.6}, {0.3, 0.3}, {0.014, 0.012}});
    ASSERT_LT(std::hypot(0.014, 0.012), 0.02);
    EXPECT_EQ(engine.finishStroke(), 2);
    EXPECT_EQ(engine.strokes.back().endNode, 4);
    EXPECT_EQ(checkCut(engine), "");
}

struct EdgeRun {
    Point2d start;
    Point2d p;
};

TEST(CaptureMends, MovesAlongAFaceEdgeAreRefused) {
    const EdgeRun runs[] = {
        {{0, 1}, {1, 1}},     {{0, 0}, {0.5, 0}},   {{1, 0}, {1, 0.3}}, {{0, 0}, {0, 0.4}},
        {{1, 0}, {0.5, 0.5}}, {{1, 1}, {1.5, 0.5}}, {{0, 1}, {0.6, 1}}, {{1, 0}, {2, 0}},
    };
    for (const EdgeRun& run : runs) {
        CutEngine engine;
        ASSERT_EQ(engine.addStrokePoint(run.start), 1);
        EXPECT_EQ(engine.addStrokePoint(run.p), 0) << run.p.x << ", " << run.p.y;
        EXPECT_EQ(engine.currentStroke.points.size(), 1u);
    }
    // Along an edge after a sample on it.
    CutEngine engine;
    feedPoints(engine, {{0, 0}, {0.3, 0.2}, {0.5, 0.5}});
    const size_t points = engine.currentStroke.points.size();
    EXPECT_EQ(engine.addStrokePoint({0.7, 0.3}), 0);
    EXPECT_EQ(engine.currentStroke.points.size(), points);
    EXPECT_EQ(checkStrokeShape(engine.currentStroke), "");
}

// A stroke that touched an edge and went back into its face would meet the edge where no
// node records it.
TEST(CaptureMends, SamplesOnAnEdgeAreNotKept) {
    const Point2d onEdges[] = {{0, 0.4}, {0.5, 0}, {0.5, 0.5}, {1, 0.3}, {1.5, 0.5}, {0.4, 1}, {2, 0.6}};
    for (Point2d p : onEdges) {
        CutEngine engine;
        feedPoints(engine, {{1, 1}, {1.4, 0.4}, {0.6, 0.2}, {0.2, 0.3}});
        const size_t points = engine.currentStroke.points.size();
        EXPECT_EQ(engine.addStrokePoint(p), 0) << p.x << ", " << p.y;
        EXPECT_EQ(engine.currentStroke.points.size(), points);
        // Drawing goes on from the old end, across the edge where it crosses.
        EXPECT_EQ(engine.addStrokePoint({1.9, 0.45}), 1);
        EXPECT_EQ(checkStrokeShape(engine.currentStroke), "");
    }
}

TEST(CaptureMends, SampleExactlyOnAFarVertexIsReachedExactly) {
    CutEngine engine;
    feedPoints(engine, {{1, 0}, {0.3, 0.3}});
    EXPECT_EQ(engine.addStrokePoint({0, 1}), 1);
    const CutStroke& s = engine.currentStroke;
    ASSERT_EQ(s.points.size(), 7u);
    for (size_t i = 4; i < 7; ++i) {
        EXPECT_EQ(s.points[i].x, 0.0);
        EXPECT_EQ(s.points[i].y, 1.0);
    }
    // The stroke stays on the vertex until released there.
    EXPECT_EQ(engine.addStrokePoint({0.2, 0.6}), 0);
    EXPECT_EQ(engine.currentStroke.points.size(), 7u);
    ASSERT_EQ(engine.finishStroke(), 1);
    EXPECT_EQ(engine.strokes[0].endNode, 2);
    EXPECT_EQ(checkCut(engine), "");
}

TEST(CaptureMends, SampleExactlyOnAVertexTheStrokeCannotEndAtIsRefused) {
    CutEngine engine;
    ASSERT_EQ(drawStroke(engine, {{0, 0}, {0.5, 0.2}, {0.97, 0.01}}), 1);
    feedPoints(engine, {{1, 1}, {1.5, 0.3}});
    const size_t points = engine.currentStroke.points.size();
    EXPECT_EQ(engine.addStrokePoint({1, 1}), 0);  // its own start
    EXPECT_EQ(engine.currentStroke.points.size(), points);
    engine.currentStroke.clearStroke();
    feedPoints(engine, {{0, 0}, {0.2, 0.6}});
    EXPECT_EQ(engine.addStrokePoint({1, 0}), 0);  // already connected to vertex 0
    EXPECT_EQ(engine.addStrokePoint({2, 0}), 0);  // the start again, seen across the glued edge
    EXPECT_EQ(engine.currentStroke.points.size(), 2u);
    EXPECT_EQ(engine.addStrokePoint({0, 1}), 1);  // vertex 2 is free
    EXPECT_EQ(engine.finishStroke(), 1);
    EXPECT_EQ(checkCut(engine), "");
}

}  // namespace

// A mouse gives exactly the same net point again when it comes back over a pixel: meetings at
// existing points of finished strokes.
namespace {

// Strokes 0-1 through (0.3, 0.2) and (0.6, 0.2), and 2-4 ending exactly on (0.6, 0.2).
void drawBranchAtAPoint(CutEngine& engine) {
    ASSERT_EQ(drawStroke(engine, {{0, 0}, {0.3, 0.2}, {0.6, 0.2}, {0.96, 0.02}}), 1);
    EXPECT_EQ(feedPoints(engine, {{0, 1}, {0.3, 0.5}, {0.6, 0.2}}), (std::vector<int32_t>{1, 1, 2}));
    ASSERT_EQ(engine.branchCount, 1);
    EXPECT_EQ(engine.branchPoints[0].x, 0.6);
    EXPECT_EQ(engine.branchPoints[0].y, 0.2);
    // Split at its own point, the finished stroke repeats no point.
    EXPECT_EQ(engine.strokes[0].points.size(), 3u);
    EXPECT_EQ(checkCut(engine), "");
}

TEST(CaptureMends, SampleOnAFinishedStrokesPointBranchesThere) {
    CutEngine engine;
    drawBranchAtAPoint(engine);
}

TEST(CaptureMends, SampleOnABranchNodeIsRefused) {
    CutEngine engine;
    drawBranchAtAPoint(engine);
    feedPoints(engine, {{1, 1}, {0.75, 0.45}});
    const size_t points = engine.currentStroke.points.size();
    EXPECT_EQ(engine.addStrokePoint({0.6, 0.2}), 0);
    EXPECT_EQ(engine.currentStroke.points.size(), points);
    EXPECT_EQ(engine.branchCount, 1);
    EXPECT_EQ(checkCut(engine), "");
}

TEST(CaptureMends, MoveOverAFinishedStrokesPointMeetsItThere) {
    CutEngine engine;
    ASSERT_EQ(drawStroke(engine, {{0, 0}, {0.3, 0.3}, {0.6, 0.1}, {0.96, 0.02}}), 1);
    EXPECT_EQ(feedPoints(engine, {{0, 1}, {0.1, 0.5}, {0.5, 0.1}}), (std::vector<int32_t>{1, 1, 2}));
    EXPECT_EQ(engine.branchPoints[0].x, 0.3);
    EXPECT_EQ(engine.branchPoints[0].y, 0.3);
    EXPECT_EQ(checkCut(engine), "");
}

// Where a finished stroke crosses an edge only its crossing is recorded: no branch there.
TEST(CaptureMends, SampleOnAFinishedStrokesEdgeCrossingIsRefused) {
    CutEngine engine;
    ASSERT_EQ(drawStroke(engine, {{0, 0}, {0.3, 0.3}, {0.6, 0.6}, {0.97, 0.99}}), 1);
    const Point2d crossing = engine.strokes[0].points[2];
    ASSERT_EQ(engine.strokes[0].segments[2].face, -1);
    feedPoints(engine, {{1, 0}, {0.7, 0.2}});
    const size_t points = engine.currentStroke.points.size();
    EXPECT_EQ(engine.addStrokePoint(crossing), 0);
    EXPECT_EQ(engine.currentStroke.points.size(), points);
    EXPECT_EQ(engine.branchCount, 0);
}

}  // namespace
