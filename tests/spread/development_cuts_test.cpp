// The whole pipeline on cuts drawn through the capture operations, and on every regression cut
// of tests/engine/cut_fixtures.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/cut_file.h"
#include "tests/engine/cut_invariants.h"
#include "tests/spread/user_cuts.h"
#include "triangulate/exact_orient.h"
#include "spread/development.h"
#include "tests/common/hand_built_development.h"

namespace {

struct Developed {
    CutEngine engine;
    DrawResult drawn;
    int32_t result = 0;
    std::string console;
};

// Draws the cut, then runs the pipeline with the console captured.
Developed develop(const std::vector<DrawnStroke>& strokes) {
    Developed d;
    d.drawn = drawCut(d.engine, strokes);
    ConsoleCapture capture;
    d.result = buildDevelopment(d.engine);
    d.console = capture.text();
    return d;
}

std::string fixturePath(const std::string& name) {
    return std::string(QUORLIN_CUT_FIXTURE_DIR) + "/" + name + ".json";
}

// Loads the regression cut `name` (its strokes as the capture stored them, so each stroke is
// known to finish as written), then runs the pipeline with the console captured.
Developed developFixture(const std::string& name) {
    Developed d;
    std::string problem;
    EXPECT_TRUE(loadCutText(readTextFile(fixturePath(name)), d.engine, problem)) << name << ": " << problem;
    ConsoleCapture capture;
    d.result = buildDevelopment(d.engine);
    d.console = capture.text();
    return d;
}

void expectSoundDevelopment(const Developed& d) {
    EXPECT_EQ(d.result, 1);
    for (const std::string& fault : checkDevelopment(d.engine, d.console)) ADD_FAILURE() << fault;
}

int32_t countEdgePoints(const CutEngine& engine, int32_t edge) {
    int32_t count = 0;
    for (const CutNode& n : currentDevelopment(engine).nodes) count += n.edge == edge;
    return count;
}

// Three strokes 0-1, 1-3, 3-2, each inside one face.
const char* const kCornerCut = "corner-cut";

// Every regression cut develops soundly, without an error line, and where a golden report of
// the same name exists the console report equals it.
TEST(PipelineCuts, EveryCutFixtureDevelopsSoundly) {
    const std::vector<std::string> paths = filesEndingIn(QUORLIN_CUT_FIXTURE_DIR, ".json");
    ASSERT_FALSE(paths.empty()) << QUORLIN_CUT_FIXTURE_DIR;
    for (const std::string& path : paths) {
        const std::string name = path.substr(path.rfind('/') + 1, path.size() - path.rfind('/') - 6);
        SCOPED_TRACE(path);
        const Developed d = developFixture(name);
        expectSoundDevelopment(d);
        EXPECT_EQ(d.console.find("error: "), std::string::npos) << d.console;
        const std::string golden = std::string(PIPELINE_GOLDEN_DIR) + "/" + name + ".txt";
        if (std::ifstream(golden).good()) {
            EXPECT_EQ(d.console, readTextFile(golden));
        }
    }
}

TEST(PipelineCuts, IncompleteCutChangesNothing) {
    std::vector<StrokePoints> strokes;
    std::string problem;
    ASSERT_TRUE(parseCutText(readTextFile(fixturePath(kCornerCut)), strokes, problem)) << problem;
    strokes.resize(2);
    CutEngine engine;
    ASSERT_TRUE(replayCut(strokes, engine, problem)) << problem;
    Development& handBuilt = handBuiltDevelopment(engine);
    handBuilt.nodes = {{{0.5, 0.5}, 3}};
    handBuilt.regionLoops = {{2, {1}}};
    ConsoleCapture capture;
    EXPECT_EQ(buildDevelopment(engine), 0);
    EXPECT_EQ(capture.text(), "");
    ASSERT_EQ(currentDevelopment(engine).nodes.size(), 1u);
    EXPECT_EQ(currentDevelopment(engine).nodes[0].edge, 3);
    EXPECT_TRUE(currentDevelopment(engine).facePieces.empty());
    EXPECT_EQ(currentDevelopment(engine).regionLoops.size(), 1u);
}

// Soundness of the fixtures' developments is checked by EveryCutFixtureDevelopsSoundly; the
// tests below check what each regression cut was made for.
TEST(PipelineCuts, CutInsideSingleFacesPairsTheCornerToCornerBoundaries) {
    const Developed d = developFixture(kCornerCut);
    for (int32_t e = 0; e < 6; ++e) EXPECT_EQ(countEdgePoints(d.engine, e), 0) << "edge " << e;
    ASSERT_EQ(currentDevelopment(d.engine).nodes.size(), 6u);
    for (int32_t f = 0; f < 4; ++f) {
        int32_t boundary = 0;
        for (const CutStroke& piece : currentDevelopment(d.engine).facePieces[f]) {
            if (piece.isFaceEdge != 1) continue;
            ++boundary;
            EXPECT_LT(piece.startNode, 4);
            EXPECT_LT(piece.endNode, 4);
        }
        EXPECT_EQ(boundary, 3) << "face " << f;
    }
    // node 0 in face 2 and 3 and node 2 in face 3 at their second net positions
    const CutStroke& face3First = currentDevelopment(d.engine).facePieces[3][currentDevelopment(d.engine).facePieces[3].size() - 3];
    EXPECT_EQ(face3First.startNode, 3);
    EXPECT_EQ(face3First.points[1].x, 2.0);
    EXPECT_EQ(currentDevelopment(d.engine).nodes[0].pos.x, 0.0);
    EXPECT_EQ(currentDevelopment(d.engine).nodes[2].pos.x, 0.0);
}

TEST(PipelineCuts, CutCrossingEveryGluedEdge) {
    const Developed d = developFixture("crossing-every-glued-edge");
    for (int32_t e : {0, 2, 3}) EXPECT_GT(countEdgePoints(d.engine, e), 0) << "edge " << e;
    EXPECT_NE(currentDevelopment(d.engine).tileRange[0], currentDevelopment(d.engine).tileRange[2]);
}

TEST(PipelineCuts, CutWithTwoBranchNodes) {
    const Developed d = developFixture("two-branch-nodes");
    EXPECT_EQ(d.engine.branchCount, 2);
    EXPECT_EQ(d.engine.strokeCount(), 5);  // 0-4, 4-1, 2-5, 5-4, 3-5
    EXPECT_EQ(currentDevelopment(d.engine).nodes[4].edge, -1);
    EXPECT_EQ(currentDevelopment(d.engine).nodes[4].pos.x, d.engine.branchPoints[0].x);
    EXPECT_EQ(currentDevelopment(d.engine).nodes[5].pos.y, d.engine.branchPoints[1].y);
}

// Three strokes into vertex 3, the last one released 0.013 from it: every stroke ends at the
// vertex itself, with no branch node on top of it.
TEST(PipelineCuts, StarIntoOneVertex) {
    const Developed d = developFixture("star-into-one-vertex");
    EXPECT_EQ(d.engine.branchCount, 0);
    EXPECT_EQ(d.engine.nodeDegree[3], 3);
    for (const CutStroke& s : d.engine.strokes) {
        EXPECT_EQ(s.points.back().x, 1.0);
        EXPECT_EQ(s.points.back().y, 1.0);
    }
}

// The first move of the second stroke, from vertex 0, crosses the first stroke near vertex 0
// and is refused; the stroke goes on from the vertex.
TEST(PipelineCuts, FirstMoveCrossingAStrokeIsRefused) {
    const Developed d = develop({
        {{0, 0.98}, {0.3, 0.5}, {0.2, 0.1}, {0.02, 0.08}},
        {{0, 0}, {0.1, 0.1}, {0.5, 0.05}, {0.6, 0.3}, {0.7, 0.45}, {0.95, 0.97}},
        {{1, 0}, {1.3, 0.3}, {1.05, 0.9}, {1.02, 0.97}},
    });
    ASSERT_EQ(d.drawn.pointResults.size(), 14u);
    EXPECT_EQ(d.drawn.pointResults[5], 0);
    EXPECT_EQ(d.drawn.finishResults, (std::vector<int32_t>{1, 1, 1}));
    expectSoundDevelopment(d);
}

// Vertices 2 and 0 each send two strokes into face 0, and the stroke joining them is the
// face's first piece: both ends of its chain have four links, to four different nodes.
TEST(PipelineCuts, TwoStrokesIntoOneFaceAtBothEndsOfAChain) {
    const Developed d = developFixture("two-strokes-into-one-face-at-both-ends-of-a-chain");
    EXPECT_EQ(countEdgePoints(d.engine, 0), 3);
}

// A curl that comes back exactly onto one of the stroke's own points, as a mouse does when it
// revisits a pixel: the revisit closes a loop and is refused.
TEST(PipelineCuts, CurlBackOntoItsOwnPointIsRefused) {
    const Developed d = develop({
        {{0, 0}, {0.3, 0.1}, {0.5, 0.1}, {0.5, 0.3}, {0.3, 0.1}, {0.05, 0.93}},
        {{1, 1}, {1.2, 0.5}, {1.02, 0.03}},
        {{0, 1}, {0.5, 0.9}, {0.97, 0.99}},
    });
    ASSERT_EQ(d.drawn.pointResults.size(), 12u);
    EXPECT_EQ(d.drawn.pointResults[4], 0);
    EXPECT_EQ(d.drawn.finishResults, (std::vector<int32_t>{1, 1, 1}));
    EXPECT_EQ(checkCut(d.engine), "");
    expectSoundDevelopment(d);
}

// The drawn point at `sample` met a finished stroke and made the one branch node exactly at h.
void expectBranchAt(const Developed& d, size_t sample, Point2d h) {
    ASSERT_LT(sample, d.drawn.pointResults.size());
    EXPECT_EQ(d.drawn.pointResults[sample], 2);
    EXPECT_EQ(d.engine.branchCount, 1);
    EXPECT_EQ(d.engine.branchPoints[0].x, h.x);
    EXPECT_EQ(d.engine.branchPoints[0].y, h.y);
    EXPECT_EQ(checkCut(d.engine), "");
    expectSoundDevelopment(d);
}

// A drag sample exactly on an inner point X of a finished stroke: the crossing test misses it
// by a rounding step (t = 1 + 1 ulp on both segments at X), yet the strokes meet there.
TEST(PipelineCuts, SampleExactlyOnAPointOfAnotherStrokeBranchesThere) {
    const Point2d x{0.37409169571712675, 0.24771974115228593};
    const Developed d = develop({
        {{0, 0}, {0.18432919051504526, 0.07781669148554736}, x, {0.55762706610040425, 0.068941320126758618},
         {0.96, 0.02}},
        {{0, 1}, {0.15, 0.5}, {0.33823357843756635, 0.24727770086684778}, x, {0.55, 0.3}, {0.97, 0.99}},
        {{1, 0}, {1.2, 0.5}, {1.02, 0.97}},
    });
    expectBranchAt(d, 8, x);
}

// A move that runs exactly along a finished segment (a horizontal run of pixels) ends on it.
TEST(PipelineCuts, MoveAlongAFinishedSegmentMeetsIt) {
    const Developed d = develop({
        {{0, 0}, {0.3, 0.2}, {0.6, 0.2}, {0.96, 0.02}},
        {{0, 1}, {0.1, 0.5}, {0.2, 0.2}, {0.45, 0.2}, {0.5, 0.5}, {0.97, 0.99}},
        {{1, 0}, {1.2, 0.5}, {1.02, 0.97}},
    });
    EXPECT_EQ(d.engine.branchCount, 1);
    EXPECT_EQ(checkCut(d.engine), "");
    expectSoundDevelopment(d);
}

// A sample S rounds to within 6e-17 of a finished stroke, just short of it: it is on that
// stroke, and the strokes meet at S rather than one rounding step beyond it.
TEST(PipelineCuts, SampleWithinRoundingOfAStrokeIsOnIt) {
    const Point2d s{0.32812210423586058, 0.14542464177246334};
    const Developed d = develop({
        {{0, 0}, {0.17342128461042355, 0.099639916709118814}, {0.50008941965145803, 0.19631949982976324},
         {0.62501630322942492, 0.052671863282411496}, {0.96, 0.02}},
        {{0, 1}, {0.2, 0.6}, {0.45425973483964183, 0.33178301478453381}, s,
         {0.29028081505472619, 0.089517129868842193}, {0.5, 0.05}},
        {{1, 0}, {1.2, 0.5}, {1.02, 0.97}},
    });
    expectBranchAt(d, 8, s);
}

// A point a few rounding steps beside the segment p-q whose exact orientation (p, m, q) is
// `side` while the plain double determinant says the opposite or zero.
bool pointMisjudgedByDoubles(Point2d p, Point2d q, int side, Point2d& m) {
    const Point2d mid{0.5 * (p.x + q.x), 0.5 * (p.y + q.y)};
    for (int i = -40; i <= 40; ++i) {
        for (int j = -40; j <= 40; ++j) {
            m = {mid.x + i * 1e-17, mid.y + j * 1e-17};
            const double doubled = twiceSignedArea(p, m, q);
            if (orientationSign(p, m, q) == side && doubled * side <= 0) return true;
        }
    }
    return false;
}

// The checker judges a sliver's orientation exactly: a clockwise sliver that doubles call flat
// or counter-clockwise is sound, a counter-clockwise one that doubles call clockwise is not.
TEST(PipelineCuts, DevelopmentCheckJudgesSliversExactly) {
    for (int side : {-1, 1}) {
        Developed d = developFixture(kCornerCut);
        CutRegion& region = handBuiltDevelopment(d.engine).regions[0];
        const Point2d p = region.outline.back();
        const Point2d q = region.outline.front();
        Point2d m;
        ASSERT_TRUE(pointMisjudgedByDoubles(p, q, side, m));
        const int32_t n = static_cast<int32_t>(region.outline.size());
        region.outline.push_back(m);
        region.triangles.push_back({n - 1, n, 0});
        const std::vector<std::string> faults = checkDevelopment(d.engine, d.console);
        if (side < 0) {
            EXPECT_EQ(faults, std::vector<std::string>{});
        } else {
            EXPECT_EQ(faults, std::vector<std::string>{"region 0: triangle not clockwise"});
        }
    }
}

TEST(PipelineCuts, RerunAfterNoRegionsStartsAfresh) {
    Developed d = developFixture(kCornerCut);
    const std::string first = d.console;
    handBuiltDevelopment(d.engine).regions.clear();
    ConsoleCapture capture;
    EXPECT_EQ(buildDevelopment(d.engine), 1);
    EXPECT_EQ(capture.text(), first);
}

}  // namespace
