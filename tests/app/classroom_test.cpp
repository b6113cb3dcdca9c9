// The classroom controls: what each key does, what the status line says and when, undo and
// the pace of the clock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/help.h"
#include "app/picking.h"
#include "app/undo.h"
#include "render/camera.h"
#include "render/frame.h"
#include "tests/app/app_scene.h"
#include "tests/common/test_files.h"
#include "tests/engine/draw_helpers.h"
#include "spread/development.h"

namespace {

using Scene = AppScene;

// Checks the x, y and w parts of the orientation, and that rotatedVertices[0] equals
// solidVertices[0] turned by the expected quaternion, so the stored turn and the vertices derived
// from it must both be current.
void expectTurnedBy(const AppState& s, Quatd expected) {
    EXPECT_NEAR(s.orientation.x, expected.x, 1e-12);
    EXPECT_NEAR(s.orientation.y, expected.y, 1e-12);
    EXPECT_NEAR(s.orientation.w, expected.w, 1e-12);
    Vec3d v = quatRotate(expected, s.solidVertices[0]);
    EXPECT_NEAR(s.rotatedVertices[0].x, v.x, 1e-12);
    EXPECT_NEAR(s.rotatedVertices[0].y, v.y, 1e-12);
}

// One row of the key table: the keys are typed in order into a fresh scene, then check inspects
// the scene.
struct KeyCase {
    const char* name;
    std::vector<unsigned char> keys;
    std::function<void(const Scene&)> check;
};

TEST(ClassroomKeys, EachKey) {
    // One arrow press turns the solid by pi/12, as the SpecialKeys table below also shows.
    const double turn = 3.141592653589793 / 12.0;
    const KeyCase cases[] = {
        {"u with nothing drawn", {'u'}, [](const Scene& s) { EXPECT_EQ(s.said(), "Nothing to take back."); }},
        {"Ctrl+Z with nothing drawn", {kCtrlZKey},
         [](const Scene& s) { EXPECT_EQ(s.said(), "Nothing to take back."); }},
        {"space pauses", {' '},
         [](const Scene& s) {
             EXPECT_EQ(s.state.pace.paused, 1);
             EXPECT_EQ(s.said(), say::kPaused);
         }},
        {"space twice runs", {' ', ' '},
         [](const Scene& s) {
             EXPECT_EQ(s.state.pace.paused, 0);
             EXPECT_EQ(s.said(), say::kRunning);
         }},
        {"- slower", {'-'},
         [](const Scene& s) {
             // speedStep counts halvings and doublings of the clock, so -1 is shown as 1/2x.
             EXPECT_EQ(s.state.pace.speedStep, -1);
             EXPECT_EQ(s.said(), "Speed 1/2x");
         }},
        {"- stops at 1/4", {'-', '-', '-'},
         [](const Scene& s) {
             // The third '-' is ignored at step -2 (1/4x), and the text then names the limit.
             EXPECT_EQ(s.state.pace.speedStep, -2);
             EXPECT_EQ(s.said(), "Speed 1/4x (the slowest)");
         }},
        {"+ faster", {'+'}, [](const Scene& s) { EXPECT_EQ(s.said(), "Speed 2x"); }},
        {"= faster, stops at 4", {'=', '=', '+'},
         [](const Scene& s) {
             // '=' acts like '+': two presses reach step 2 (4x), and the '+' after them leaves it
             // there.
             EXPECT_EQ(s.state.pace.speedStep, 2);
             EXPECT_EQ(s.said(), "Speed 4x (the fastest)");
         }},
        {"- back to normal", {'+', '-'}, [](const Scene& s) { EXPECT_EQ(s.said(), "Speed 1x"); }},
        {"h holds", {'h'},
         [](const Scene& s) {
             EXPECT_EQ(s.state.pace.hold, 1);
             EXPECT_EQ(s.said(), say::kHoldOn);
         }},
        {"h twice lets go", {'h', 'h'},
         [](const Scene& s) {
             EXPECT_EQ(s.state.pace.hold, 0);
             EXPECT_EQ(s.said(), say::kHoldOff);
         }},
        {"? shows help", {'?'}, [](const Scene& s) { EXPECT_EQ(s.state.helpShown, 1); }},
        {"? twice hides it", {'?', '?'}, [](const Scene& s) { EXPECT_EQ(s.state.helpShown, 0); }},
        {"f full screen", {'f'}, [](const Scene& s) { EXPECT_EQ(s.state.fullScreen, 1); }},
        {"f twice window", {'f', 'f'}, [](const Scene& s) { EXPECT_EQ(s.state.fullScreen, 0); }},
        {"t thick lines", {'t'},
         [](const Scene& s) {
             EXPECT_EQ(s.state.thickLines, 1);
             EXPECT_EQ(s.said(), say::kThickOn);
         }},
        {"t twice thin", {'t', 't'},
         [](const Scene& s) {
             EXPECT_EQ(s.state.thickLines, 0);
             EXPECT_EQ(s.said(), say::kThickOff);
         }},
        {"0 home view", {'0'}, [](const Scene& s) { expectTurnedBy(s.state, {0, 0, 0, 1}); }},
        {"R N D do nothing", {'R', 'N', 'D', 'U', 'F', 'H', 'T'},
         [turn](const Scene& s) {
             // The capital letters must say nothing; the six flags adding up to 0 means none of
             // them was switched on.
             EXPECT_EQ(s.said(), "");
             EXPECT_EQ(s.state.pace.paused + s.state.pace.hold + s.state.helpShown +
                           s.state.fullScreen + s.state.thickLines + s.state.dumpRegion,
                       0);
             // The down-arrow turn made before the keys is still there, so none of these letters
             // touches the view.
             expectTurnedBy(s.state, quatFromAxisAngle({1, 0, 0}, turn));
         }},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        // Each case starts from one down-arrow turn, so '0' has a turn to take back and the other
        // keys can be seen to leave it alone.
        handleSpecialKey(s.state, SpecialKey::down);  // a turned solid, for the home view
        for (unsigned char k : c.keys) s.key(k);
        c.check(s);
    }
}

TEST(ClassroomKeys, SpecialKeys) {
    const double turn = 3.141592653589793 / 12.0;
    // turned is the orientation after one press of key; help and full are the helpShown and
    // fullScreen flags it must leave.
    struct Case {
        SpecialKey key;
        Quatd turned;
        int32_t help, full;
    } cases[] = {
        {SpecialKey::left, quatFromAxisAngle({0, 1, 0}, -turn), 0, 0},
        {SpecialKey::right, quatFromAxisAngle({0, 1, 0}, turn), 0, 0},
        {SpecialKey::up, quatFromAxisAngle({1, 0, 0}, -turn), 0, 0},
        {SpecialKey::down, quatFromAxisAngle({1, 0, 0}, turn), 0, 0},
        {SpecialKey::f1, {0, 0, 0, 1}, 1, 0},
        {SpecialKey::f11, {0, 0, 0, 1}, 0, 1},
        {static_cast<SpecialKey>(2), {0, 0, 0, 1}, 0, 0},  // F2: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        Scene s;
        handleSpecialKey(s.state, c.key);
        expectTurnedBy(s.state, c.turned);
        EXPECT_EQ(s.state.helpShown, c.help);
        EXPECT_EQ(s.state.fullScreen, c.full);
    }
    Scene s;
    handleSpecialKey(s.state, SpecialKey::right);
    handleSpecialKey(s.state, SpecialKey::up);
    handleSpecialKey(s.state, SpecialKey::home);
    // Home after two turns about different axes must give the identity turn again, not just undo
    // the last one.
    expectTurnedBy(s.state, {0, 0, 0, 1});
}

// The finished stroke 0-1 bowed into face 0.
void drawEdge01(CutEngine& engine) {
    // Same stroke as the helper in app_scene.h. On failure ASSERT_EQ returns only from this void
    // helper, so the calling test carries on but is already marked failed.
    ASSERT_EQ(drawStroke(engine, {{0, 0}, {0.5, 0.2}, {1, 0}}), 1);
}

struct RefusalCase {
    const char* name;
    // before prepares the engine; every sample but the last must be accepted (feed nonzero) with
    // nothing said, and the last must be refused (feed 0) with said on the status line.
    std::function<void(CutEngine&)> before;  // finished strokes and the stroke so far
    std::vector<Point2d> samples;            // the last one is refused
    std::string said;
};

TEST(StatusLine, EachRefusalSaysWhy) {
    const RefusalCase cases[] = {
        {"press off a corner", [](CutEngine&) {}, {{0.5, 0.3}}, say::kStartAtCorner},
        {"press on a complete cut",
         [](CutEngine& e) {
             drawEdge01(e);
             // With 0-1, (1,0) to (0,1) and (0,1) to (1,1), all four corners are joined in one
             // chain; the expected kCutComplete text shows that the engine then takes the cut as
             // complete and refuses a new press.
             ASSERT_EQ(drawStroke(e, {{1, 0}, {0.6, 0.6}, {0, 1}}), 1);
             ASSERT_EQ(drawStroke(e, {{0, 1}, {0.8, 0.9}, {1, 1}}), 1);
         },
         {{0, 0}},
         say::kCutComplete},
        {"crossing itself", [](CutEngine&) {}, {{0, 0}, {0.4, 0.1}, {0.4, 0.4}, {0.1, 0.3}, {0.3, 0.02}},
         say::kWouldCrossItself},
        {"running into a stroke joined to its start", drawEdge01, {{1, 0}, {0.6, 0.3}, {0.4, 0.05}},
         say::kWouldCloseLoop},
        {"along an edge", [](CutEngine&) {}, {{0, 0}, {0.5, 0.0}}, say::kAlongEdge},
        {"dragging on past the end corner", [](CutEngine&) {}, {{0, 0}, {0.5, 0.3}, {1, 0}, {0.8, 0.1}},
         say::kAtCorner},
        {"a third branch",
         [](CutEngine& e) {
             drawEdge01(e);
             e.branchCount = 2;  // as if two branch points existed elsewhere
         },
         {{0, 1}, {0.45, 0.5}, {0.45, 0.1}},
         say::kBranchLimit},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        c.before(s.engine);
        // The status line must still be empty just before the refused sample, so the message comes
        // from the refusal alone.
        for (size_t i = 0; i + 1 < c.samples.size(); ++i) EXPECT_NE(s.feed(c.samples[i]), 0) << i;
        EXPECT_EQ(s.said(), "");
        EXPECT_EQ(s.feed(c.samples.back()), 0);
        EXPECT_EQ(s.said(), c.said);
    }
}

TEST(StatusLine, ReleasesThatCloseALoop) {
    // Back at its own start, and at a corner already joined to the start.
    const std::vector<Point2d> strokes[] = {{{0, 0}, {0.3, 0.2}, {0.2, 0.3}, {0.02, 0.05}},
                                            {{0, 0}, {0.4, 0.4}, {0.6, 0.1}, {0.95, 0.03}}};
    // Case 0 ends close to (0,0), its own start; case 1 first draws 0-1 and then ends close to
    // (1,0), a corner already joined to the start.
    for (size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        Scene s;
        if (k == 1) drawEdge01(s.engine);
        for (Point2d p : strokes[k]) s.feed(p);
        // A refused release returns 0 and leaves the drawn points in currentStroke, so the stroke
        // is not lost.
        EXPECT_EQ(finishStrokeAndSay(s.state, s.engine), 0);
        EXPECT_EQ(s.said(), say::kWouldCloseLoop);
        EXPECT_FALSE(s.engine.currentStroke.points.empty());
    }
}

TEST(StatusLine, AWaitingStrokeIsSaidAndMarked) {
    Scene s;
    EXPECT_EQ(statusTextAt(s.state, s.engine, 1000), "");
    s.feed({0, 0});  // the button is still down: nothing waits yet
    EXPECT_EQ(statusTextAt(s.state, s.engine, 1000), "");
    // A one-point stroke counts as waiting at its start only once drawing is 0, which is what a
    // release leaves.
    s.state.drawing = 0;
    EXPECT_EQ(statusTextAt(s.state, s.engine, 1000), say::kWaitingAtStart);
    s.feed({0.4, 0.3});
    s.state.drawing = 0;
    // Released inside a face, the stroke is not finished (0) but kept, waiting for its end.
    EXPECT_EQ(finishStrokeAndSay(s.state, s.engine), 0);  // released in mid-face
    EXPECT_EQ(statusTextAt(s.state, s.engine, 1000), say::kWaitingEnd);
    // updateMarkers turns the waiting stroke into markPendingEnd; with no branch points
    // markBranches stays 0.
    updateMarkers(s.state, s.engine, 1000);
    EXPECT_EQ(s.state.markPendingEnd, 1);
    EXPECT_EQ(s.state.markBranches, 0);
    // Escape drops the waiting stroke, so both the text and the marker clear.
    s.key(kEscapeKey);
    updateMarkers(s.state, s.engine, 1000);
    EXPECT_EQ(statusTextAt(s.state, s.engine, 1000), "");
    EXPECT_EQ(s.state.markPendingEnd, 0);
}

TEST(StatusLine, AMessageLastsSixSeconds) {
    Scene s;
    // Shown at 5000, the message lasts while the tick is under 6000 later: 10999 is 5999 after and
    // still shows, 11000 is 6000 after and shows nothing.
    showStatus(s.state, "written: cut.json", 5000);
    EXPECT_EQ(statusTextAt(s.state, s.engine, 5000), "written: cut.json");
    EXPECT_EQ(statusTextAt(s.state, s.engine, 10999), "written: cut.json");
    EXPECT_EQ(statusTextAt(s.state, s.engine, 11000), "");
    // Once the 32-bit count wraps, 0x10 comes 0x110 (272) ticks after 0xFFFFFF00, well inside six
    // seconds, so the message must still show.
    showStatus(s.state, "across the wrap", 0xFFFFFF00u);
    EXPECT_EQ(statusTextAt(s.state, s.engine, 0x10u), "across the wrap");
}

TEST(StatusLine, BranchPointsMarkedWhileSomethingIsSaidOrLinesAreThick) {
    Scene s;
    drawEdge01(s.engine);
    s.feed({0, 1});
    s.feed({0.45, 0.5});
    // feed returns 2 for the sample that ends this stroke on the inside of 0-1, and kBranchMade
    // confirms that a branch point was made.
    EXPECT_EQ(s.feed({0.45, 0.1}), 2);
    EXPECT_EQ(s.said(), say::kBranchMade);
    updateMarkers(s.state, s.engine, s.state.lastTick);
    EXPECT_EQ(s.state.markBranches, 1);
    // At lastTick + kStatusShowMs the message has run out, so the branch marker goes with it;
    // thick lines bring the marker back with no message.
    updateMarkers(s.state, s.engine, s.state.lastTick + kStatusShowMs);
    EXPECT_EQ(s.state.markBranches, 0);
    s.state.thickLines = 1;
    updateMarkers(s.state, s.engine, s.state.lastTick + kStatusShowMs);
    EXPECT_EQ(s.state.markBranches, 1);
}

TEST(Undo, TakesBackStrokesBranchesAndTheDevelopment) {
    Scene s;
    // Each call records the cut after a change; the 'u' and Ctrl+Z presses below step back through
    // these records.
    auto record = [&] { recordCutChange(s.state, s.engine); };
    drawEdge01(s.engine);
    record();
    const std::vector<Point2d> edge01 = s.engine.strokes[0].points;
    // A stroke from vertex 2 into the middle of 0-1: a branch that splits it.
    s.feed({0, 1});
    s.feed({0.45, 0.5});
    ASSERT_EQ(s.feed({0.45, 0.1}), 2);
    record();
    // The branch splits 0-1 in two and adds its own stroke, so three strokes.
    ASSERT_EQ(s.engine.strokeCount(), 3);
    ASSERT_EQ(drawStroke(s.engine, {{1, 1}, {0.9, 0.5}, {1, 0}}), 1);
    record();
    // The stroke from (1,1) to (1,0) completes the cut, so a development can be built from it.
    ASSERT_EQ(s.engine.isCutComplete(), 1);
    {
        // The pipeline's console text is not under test here.
        std::ostringstream console;
        // Swapping cout's buffer keeps the build quiet; the buffer is put back before the assert
        // so that a failure still prints.
        std::streambuf* saved = std::cout.rdbuf(console.rdbuf());
        int32_t built = buildDevelopment(s.engine);
        std::cout.rdbuf(saved);
        ASSERT_EQ(built, 1);
    }
    // A nonzero dumpRegion lets the test see the undo set it back to 0.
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
    // Back to the unsplit 0-1: as many points as first drawn, and it ends at node 1 again.
    EXPECT_EQ(s.engine.strokes[0].points.size(), edge01.size());
    EXPECT_EQ(s.engine.strokes[0].endNode, 1);
    // The degrees of nodes 0, 1 and 4 must add up to 2, the count left by one unsplit stroke
    // between two nodes.
    EXPECT_EQ(s.engine.nodeDegree[0] + s.engine.nodeDegree[1] + s.engine.nodeDegree[4], 2);
    // The same stroke can be drawn again after an undo.
    s.feed({0, 1});
    s.feed({0.45, 0.5});
    EXPECT_EQ(s.feed({0.45, 0.1}), 2);
    record();
    s.key('u');
    s.key('u');
    EXPECT_EQ(s.engine.strokeCount(), 0);
    // Two undos take back the redrawn branch and then 0-1, leaving no strokes; a third press finds
    // nothing to take back.
    s.key('u');
    EXPECT_EQ(s.said(), "Nothing to take back.");
}

TEST(Undo, DropsTheStrokeBeingDrawnFirstAndResetForgets) {
    Scene s;
    drawEdge01(s.engine);
    recordCutChange(s.state, s.engine);
    s.feed({0, 1});
    // While a stroke is being drawn, 'u' drops that stroke first and leaves the finished ones
    // alone.
    s.key('u');
    EXPECT_EQ(s.said(), "Dropped the line being drawn.");
    EXPECT_TRUE(s.engine.currentStroke.points.empty());
    EXPECT_EQ(s.engine.strokeCount(), 1);
    // After 'r', 'u' finds nothing, so the reset also forgets the recorded changes.
    s.key('r');
    s.key('u');
    EXPECT_EQ(s.said(), "Nothing to take back.");
}

TEST(Pace, ClockSteps) {
    Pace pace;
    // At speedStep 0 the step passes through; at 2 it is multiplied by 4, so 37 becomes 148.
    EXPECT_EQ(pacedStep(pace, 37), 37u);
    pace.speedStep = 2;
    EXPECT_EQ(pacedStep(pace, 37), 148u);
    pace.speedStep = -2;
    uint32_t total = 0;
    // At -2 each ms counts as a quarter and the remainder is carried: ten 1-ms steps give 2 whole
    // ms with 2 quarters left, and those 2 quarters plus the next step's 2 make the 1.
    for (int i = 0; i < 10; ++i) total += pacedStep(pace, 1);  // quarters carried over
    EXPECT_EQ(total, 2u);
    EXPECT_EQ(pacedStep(pace, 2), 1u);
    pace.paused = 1;
    EXPECT_EQ(pacedStep(pace, 100), 0u);

    Scene s;
    s.state.lastTick = 5000;
    s.state.pace.speedStep = 1;
    // 250 ms have passed since 5000; the step is capped at 100 first, and speedStep 1 then doubles
    // it to 200, which animClock takes on from 0.
    EXPECT_EQ(advanceClock(s.state, 5250), 200u);  // capped at 100, then doubled
    EXPECT_EQ(s.state.animClock, 200);
}

TEST(Pace, HoldStopsOnTheLandedTiling) {
    // 30 copies: every copy has landed at (1/2 + k) * pi * 30 / 0.002 ms.
    const int32_t first = 23562, second = 23562 + 47124;
    // A span that reaches a landing stops there; a span with no landing in it returns its end
    // unchanged, as in 24000-25000 and 100-200.
    EXPECT_EQ(holdAtLanding(23000, 23600, 30), first);
    EXPECT_EQ(holdAtLanding(first, first + 100, 30), first);
    EXPECT_EQ(holdAtLanding(24000, 25000, 30), 25000);
    EXPECT_EQ(holdAtLanding(second - 50, second + 50, 30), second);
    EXPECT_EQ(holdAtLanding(100, 200, 30), 200);
}

}  // namespace

namespace {

TEST(LeftDrag, OffTheSolidTurnsItNearACornerDraws) {
    Scene s;
    s.press(MouseButton::left, 560, 400);  // far from the solid, its corners and the buttons
    EXPECT_EQ(s.state.drawing, 0);
    EXPECT_EQ(s.state.rotating, 1);
    handleMotion(s.state, s.engine, 610, 400);
    handleMotion(s.state, s.engine, 660, 400);
    s.release(MouseButton::left, 660, 400);
    EXPECT_EQ(s.state.rotating, 0);
    // Two 50-pixel moves to the right turn the solid by 0.5 about the y axis, so 0.005 per pixel.
    expectTurnedBy(s.state, quatFromAxisAngle({0, 1, 0}, 0.5));
    handleMotion(s.state, s.engine, 500, 300);  // no longer turning
    expectTurnedBy(s.state, quatFromAxisAngle({0, 1, 0}, 0.5));

    // Just outside vertex 1's corner of the silhouette: still a press for drawing.
    Scene t;
    Vec3d v = t.state.rotatedVertices[1];
    // k is the world size of one pixel at the eye distance for the 480-pixel-high window; scale is
    // the perspective factor at the vertex's depth, made 4% larger so that the pixel falls just
    // outside the corner.
    double k = kEyeDistance * std::tan(kPickHalfFieldOfView) / 240.0, scale = 1.04 * kEyeDistance / (kEyeDistance - v.z);
    int x = static_cast<int>(std::lround(320 + v.x * scale / k));
    int y = static_cast<int>(std::lround(240 - v.y * scale / k));
    handleMotion(t.state, t.engine, x, y);
    // No vertex is picked there (below 0), yet the press below still starts drawing, with no point
    // added yet.
    ASSERT_LT(pickAtMouse(t.state), 0);
    t.press(MouseButton::left, x, y);
    EXPECT_EQ(t.state.drawing, 1);
    EXPECT_EQ(t.state.rotating, 0);
    EXPECT_EQ(t.engine.currentStroke.points.size(), 0u);
}

}  // namespace

namespace {

// Everything a key can change, as one comparable text.
std::string stateOf(const Scene& s) {
    const AppState& a = s.state;
    const CutEngine& e = s.engine;
    char text[256];
    // The orientation parts at nine decimals catch any turn, the sizes catch strokes or points
    // added or dropped, and the status text is appended after it all.
    std::snprintf(text, sizeof text, "%d %d %d %d %d %d %d %.9f %.9f %.9f %zu %zu %d", a.pace.paused,
                  a.pace.speedStep, a.pace.hold, a.helpShown, a.fullScreen, a.thickLines, a.dumpRegion,
                  a.orientation.x, a.orientation.y, a.orientation.w, e.strokes.size(), e.currentStroke.points.size(),
                  static_cast<int>(currentDevelopment(e).regions.size()));
    return text + s.said();
}

// A scene where every key has something to act on: two finished strokes, one being drawn.
void busyScene(Scene& s) {
    drawEdge01(s.engine);
    ASSERT_EQ(drawStroke(s.engine, {{1, 0}, {0.6, 0.6}, {0, 1}}), 1);
    recordCutChange(s.state, s.engine);
    // A press at corner (1,1) with the button then up leaves a stroke being drawn, for 'u', Escape
    // and the like to act on.
    s.feed({1, 1});
    s.state.drawing = 0;
    // An empty status makes any message a key shows change stateOf.
    s.state.status = {};
}

bool listed(const std::string& name) {
    for (const KeyHelp& k : kKeyHelp) {
        // Commas around the list, with spaces and slashes turned into commas, make each name a
        // whole item: "u" is found in ",u,Ctrl+Z," but not inside another name.
        std::string keys = std::string(",") + k.keys + ",";
        for (char& c : keys)
            if (c == ' ' || c == '/') c = ',';
        if (keys.find("," + name + ",") != std::string::npos) return true;
    }
    return false;
}

std::string keyName(unsigned char key) {
    // Keys with no printable form of their own get the names the help table uses; every other key
    // stands for itself.
    switch (key) {
        case ' ': return "space";
        case kEscapeKey: return "Escape";
        case kCtrlZKey: return "Ctrl+Z";
        default: return std::string(1, static_cast<char>(key));
    }
}

TEST(Help, EveryKeyThatDoesSomethingIsListed) {
    // Keys may write files: in a scratch folder.
    const ScratchFolder folder("quorlin-keys");
    ASSERT_FALSE(folder.path.empty());
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(folder.path.c_str()), 0);
    // Each of the 255 codes gets a fresh busy scene; a key counts as acting only if stateOf
    // changes, and any key that acts must appear in kKeyHelp.
    for (int key = 1; key < 256; ++key) {
        Scene s;
        busyScene(s);
        std::string before = stateOf(s);
        s.key(static_cast<unsigned char>(key));
        if (stateOf(s) != before) {
            EXPECT_TRUE(listed(keyName(static_cast<unsigned char>(key)))) << "key " << key;
        }
    }
    EXPECT_EQ(chdir(old), 0);
    const struct {
        SpecialKey key;
        const char* name;
    } specials[] = {{SpecialKey::f1, "F1"},        {SpecialKey::f11, "F11"},       {SpecialKey::home, "Home"},
                    {SpecialKey::left, "arrow"},   {SpecialKey::right, "arrow"},   {SpecialKey::up, "arrow"},
                    {SpecialKey::down, "arrow"}};
    // Every code from 1 to 255 is cast to a SpecialKey; one that changes the state must have a
    // name here and be listed, so an action with no name fails the test.
    for (int key = 1; key < 256; ++key) {
        Scene s;
        handleSpecialKey(s.state, SpecialKey::down);  // turned, so that Home shows
        std::string before = stateOf(s);
        handleSpecialKey(s.state, static_cast<SpecialKey>(key));
        if (stateOf(s) == before) continue;
        const char* name = nullptr;
        for (const auto& special : specials)
            if (static_cast<int>(special.key) == key) name = special.name;
        ASSERT_NE(name, nullptr) << "special key " << key << " does something unnamed here";
        EXPECT_TRUE(listed(name)) << name;
    }
}

}  // namespace
