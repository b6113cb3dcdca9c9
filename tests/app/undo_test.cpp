// Undo after every way a cut arrives: drawn line by line, from the gallery, from a cut file (as
// at start), from the text of a link. Each takes back its last line, the development goes and
// comes back when the line is drawn again, and a complete cut never stands without its
// development.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/cut_files.h"
#include "app/undo.h"
#include "engine/cut_file.h"
#include "engine/net_topology.h"
#include "tests/app/app_scene.h"
#include "tests/common/console_capture.h"
#include "tests/common/test_files.h"
#include "tests/engine/draw_helpers.h"
#include "spread/development.h"

namespace {

using Scene = AppScene;

const char* const kStar = R"({"format": "quorlin-cut", "version": 1, "strokes": [
    [[1, 1], [0.4, 0.4], [0, 0]], [[1, 1], [0.6, 0.6], [1, 0]], [[1, 1], [0.3, 0.9], [0, 1]]]})";

// Feeds a stroke's points as a mouse over them would (not the points the capture adds on the
// edges it crosses), then releases as the left release does.
int32_t redraw(AppScene& s, const std::vector<Point2d>& points) {
    int32_t code = 0;
    for (Point2d p : points) {
        if (!segmentOnNetLine(p, p) || isLatticePoint(p)) code = s.feed(p);
        if (code == 2) break;
    }
    s.state.drawing = 0;
    if (code != 2) code = finishStrokeAndSay(s.state, s.engine);
    ConsoleCapture console;
    buildDevelopment(s.engine);
    recordCutChange(s.state, s.engine);
    return code;
}

void expectNeverCompleteWithoutDevelopment(const AppScene& s) {
    EXPECT_FALSE(s.engine.isCutComplete() && currentDevelopment(s.engine).regions.empty());
}

// From a complete, developed cut: u takes back the last line and the development, drawing that
// line again brings the same development back, and u goes on line by line to nothing.
void walkUndo(AppScene& s) {
    ASSERT_EQ(s.engine.isCutComplete(), 1);
    ASSERT_FALSE(currentDevelopment(s.engine).regions.empty());
    const size_t regions = currentDevelopment(s.engine).regions.size();
    const size_t strokes = s.engine.strokes.size();
    const std::vector<CutStroke> before = s.engine.strokes;

    s.key('u');
    EXPECT_EQ(s.said(), "Took back the last line; the development is gone.");
    EXPECT_TRUE(currentDevelopment(s.engine).regions.empty());
    EXPECT_EQ(s.engine.isCutComplete(), 0);
    // The last line goes; a line that ran into another takes its branch node with it.
    const size_t gone = strokes - s.engine.strokes.size();
    EXPECT_TRUE(gone == 1 || gone == 2) << gone;
    expectNeverCompleteWithoutDevelopment(s);

    EXPECT_NE(redraw(s, before.back().points), 0);
    EXPECT_EQ(s.engine.isCutComplete(), 1);
    EXPECT_EQ(s.engine.strokes.size(), strokes);
    EXPECT_EQ(currentDevelopment(s.engine).regions.size(), regions);

    size_t left = s.engine.strokes.size();
    for (int32_t step = 0; step < 10 && left > 0; ++step) {
        s.key('u');
        EXPECT_EQ(s.said().rfind("Took back the last line", 0), 0u) << s.said();
        EXPECT_LT(s.engine.strokes.size(), left);
        left = s.engine.strokes.size();
        EXPECT_EQ(s.engine.isCutComplete(), 0);
        EXPECT_TRUE(currentDevelopment(s.engine).regions.empty());
        expectNeverCompleteWithoutDevelopment(s);
    }
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(s.engine.branchCount, 0);
    s.key('u');
    EXPECT_EQ(s.said(), "Nothing to take back.");
}

TEST(UndoAfterArrival, ADrawnCut) {
    AppScene s;
    const std::vector<std::vector<Point2d>> lines = {
        {{0, 0}, {0.5, 0.2}, {1, 0}}, {{0, 1}, {0.45, 0.5}, {0.45, 0.1}}, {{1, 1}, {0.9, 0.5}, {1, 0}}};
    for (const auto& line : lines) redraw(s, line);
    walkUndo(s);
}

TEST(UndoAfterArrival, EveryGalleryCut) {
    const std::vector<std::string> files = filesEndingIn(QUORLIN_GALLERY_DIR, ".json");
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        AppScene s;
        // Something drawn before: the gallery cut replaces it, history and all.
        redraw(s, {{0, 0}, {0.5, 0.2}, {1, 0}});
        ConsoleCapture console;
        ASSERT_TRUE(showCutFile(s.state, s.engine, file, s.state.lastTick));
        walkUndo(s);
    }
}

TEST(UndoAfterArrival, ACutFileAsAtStart) {
    const ScratchFolder folder("quorlin-undo");
    const std::string path = folder.file("star.json");
    std::ofstream(path) << kStar;
    AppScene s;
    ConsoleCapture console;
    // The program shows a cut file named on its command line before the window opens.
    ASSERT_TRUE(showCutFile(s.state, s.engine, path, 0));
    walkUndo(s);
}

TEST(UndoAfterArrival, TheTextOfALink) {
    AppScene s;
    ConsoleCapture console;
    ASSERT_TRUE(showCutText(s.state, s.engine, kStar, "link", 0));
    walkUndo(s);
    std::string stderrText;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(showCutText(s.state, s.engine, "{\"format\": 1}", "link", 0));
    stderrText = testing::internal::GetCapturedStderr();
    EXPECT_EQ(stderrText.rfind("quorlin: link: ", 0), 0u) << stderrText;
}

// Taking back a branch line by the strokes alone gives the cut as it was before the branch.
TEST(UndoAfterArrival, TakingBackABranchJoinsTheSplitStroke) {
    AppScene s;
    redraw(s, {{0, 0}, {0.5, 0.2}, {1, 0}});
    const CutSnapshot before = s.state.undoHistory.back();
    redraw(s, {{0, 1}, {0.45, 0.5}, {0.45, 0.1}});
    ASSERT_EQ(s.engine.branchCount, 1);
    const CutSnapshot after = withoutLastLine(s.state.undoHistory.back());
    EXPECT_EQ(after.branchCount, 0);
    ASSERT_EQ(after.strokes.size(), 1u);
    const CutStroke& joined = after.strokes[0];
    const CutStroke& drawn = before.strokes[0];
    EXPECT_EQ(joined.startNode, 0);
    EXPECT_EQ(joined.endNode, 1);
    ASSERT_EQ(joined.points.size(), drawn.points.size());
    for (size_t i = 0; i < joined.points.size(); ++i) EXPECT_TRUE(samePoint(joined.points[i], drawn.points[i])) << i;
    ASSERT_EQ(joined.segments.size(), drawn.segments.size());
    for (size_t i = 0; i < joined.segments.size(); ++i) {
        EXPECT_EQ(joined.segments[i].from, drawn.segments[i].from);
        EXPECT_EQ(joined.segments[i].to, drawn.segments[i].to);
        EXPECT_EQ(joined.segments[i].face, drawn.segments[i].face);
    }
}

// A cut that arrives has the same history a drawing of it leaves.
TEST(UndoAfterArrival, ALoadedCutHasTheHistoryOfItsDrawing) {
    AppScene drawn;
    redraw(drawn, {{0, 0}, {0.5, 0.2}, {1, 0}});
    redraw(drawn, {{0, 1}, {0.45, 0.5}, {0.45, 0.1}});
    redraw(drawn, {{1, 1}, {0.9, 0.5}, {1, 0}});
    AppScene loaded;
    ConsoleCapture console;
    ASSERT_TRUE(showCutText(loaded.state, loaded.engine, cutFileText(drawn.engine), "link", 0));
    ASSERT_EQ(loaded.state.undoHistory.size(), drawn.state.undoHistory.size());
    for (size_t i = 0; i < drawn.state.undoHistory.size(); ++i) {
        const CutSnapshot& a = drawn.state.undoHistory[i];
        const CutSnapshot& b = loaded.state.undoHistory[i];
        EXPECT_EQ(a.branchCount, b.branchCount) << i;
        ASSERT_EQ(a.strokes.size(), b.strokes.size()) << i;
        for (size_t k = 0; k < a.strokes.size(); ++k) {
            EXPECT_EQ(a.strokes[k].points.size(), b.strokes[k].points.size()) << i << " " << k;
            EXPECT_EQ(a.strokes[k].endNode, b.strokes[k].endNode) << i << " " << k;
        }
    }
}

TEST(Undo, TakesBackStrokesBranchesAndTheDevelopment) {
    Scene s;
    auto record = [&] { recordCutChange(s.state, s.engine); };
    drawEdge01(s.engine);
    record();
    const std::vector<Point2d> edge01 = s.engine.strokes[0].points;
    // A stroke from vertex 2 into the middle of 0-1: a branch that splits it.
    s.feed({0, 1});
    s.feed({0.45, 0.5});
    ASSERT_EQ(s.feed({0.45, 0.1}), 2);
    record();
    ASSERT_EQ(s.engine.strokeCount(), 3);
    ASSERT_EQ(drawStroke(s.engine, {{1, 1}, {0.9, 0.5}, {1, 0}}), 1);
    record();
    ASSERT_EQ(s.engine.isCutComplete(), 1);
    {
        // The pipeline's console text is not under test here.
        int32_t built = 0;
        {
            ConsoleCapture console;
            built = buildDevelopment(s.engine);
        }
        ASSERT_EQ(built, 1);
    }
    s.state.dumpRegion = 4;

    s.key('u');
    EXPECT_EQ(s.said(), "Took back the last line; the development is gone.");
    EXPECT_TRUE(currentDevelopment(s.engine).regions.empty());
    EXPECT_EQ(s.engine.strokeCount(), 3);
    EXPECT_EQ(s.state.dumpRegion, 0);
    s.key(kCtrlZKey);
    EXPECT_EQ(s.said(), "Took back the last line.");
    ASSERT_EQ(s.engine.strokeCount(), 1);
    EXPECT_EQ(s.engine.branchCount, 0);
    EXPECT_EQ(s.engine.strokes[0].points.size(), edge01.size());
    EXPECT_EQ(s.engine.strokes[0].endNode, 1);
    EXPECT_EQ(s.engine.nodeDegree[0] + s.engine.nodeDegree[1] + s.engine.nodeDegree[4], 2);
    // The same stroke can be drawn again after an undo.
    s.feed({0, 1});
    s.feed({0.45, 0.5});
    EXPECT_EQ(s.feed({0.45, 0.1}), 2);
    record();
    s.key('u');
    s.key('u');
    EXPECT_EQ(s.engine.strokeCount(), 0);
    s.key('u');
    EXPECT_EQ(s.said(), "Nothing to take back.");
}

TEST(Undo, DropsTheStrokeBeingDrawnFirstAndResetForgets) {
    Scene s;
    drawEdge01(s.engine);
    recordCutChange(s.state, s.engine);
    s.feed({0, 1});
    s.key('u');
    EXPECT_EQ(s.said(), "Dropped the line being drawn.");
    EXPECT_TRUE(s.engine.currentStroke.points.empty());
    EXPECT_EQ(s.engine.strokeCount(), 1);
    s.key('r');
    s.key('u');
    EXPECT_EQ(s.said(), "Nothing to take back.");
}

}  // namespace
