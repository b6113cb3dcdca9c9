/*
 * Exercises the app's mouse and keyboard handling: AppScene's press, release, click and key
 * helpers and direct calls to handleMotion, handleMouse, handleKey and handleSpecialKey change
 * AppState and the CutEngine, and the tests read back orientation, stroke points, button flags and
 * what was said. Pointer positions come from projecting button centres and solid vertices through
 * the camera, not from fixed pixels, except in the drag tests. Every test builds its own Scene, so
 * no state carries over. The classroom key tests are driven by tables of keys and checks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "app/input.h"
#include "app/picking.h"
#include "render/camera.h"
#include "tests/app/app_scene.h"
#include "tests/common/hand_built_development.h"

namespace {

using Scene = AppScene;

// The button's rectangle centre, at z = 0, is projected to the pixel that a click on that button
// uses.
void buttonPixel(const AppState& s, ButtonIndex b, int& px, int& py) {
    const ScreenButton& r = s.buttons[buttonSlot(b)];
    pixelOf(s, {0.5 * (r.x0 + r.x1), 0.5 * (r.y0 + r.y1), 0.0}, px, py);
}

// Pixel under which vertex v lies, through the perspective camera, moved 3 % of the way
// towards the solid's centre: every vertex is a corner of the silhouette, and its own pixel
// may just miss the solid.
void vertexPixel(const AppState& s, int v, int& px, int& py) {
    pixelOfScaled(s, s.rotatedVertices[v], 0.97, px, py);
}

// Four right clicks read 3, 2, 1, 0, so the index starts at 0 and the first step back wraps to 3.
// One left click then steps forward from 0 to 1, and a button click leaves neither rotating nor
// drawing set.
TEST(Input, TextureButtonStepsBothWays) {
    Scene sc;
    int x, y;
    buttonPixel(sc.state, ButtonIndex::texture, x, y);
    const int backwards[] = {3, 2, 1, 0};
    for (int expected : backwards) {
        sc.click(MouseButton::right, x, y);
        EXPECT_EQ(sc.state.faceTextureIndex, expected);
    }
    sc.click(MouseButton::left, x, y);
    EXPECT_EQ(sc.state.faceTextureIndex, 1);
    EXPECT_EQ(sc.state.rotating, 0);
    EXPECT_EQ(sc.state.drawing, 0);
}

// With no stroke, recut is shown but disabled. A single pending point enables both recut and
// reset. One region in the hand-built development hides recut while reset stays visible.
TEST(Input, ButtonFlagsFollowTheEngine) {
    Scene sc;
    updateButtonFlags(sc.state, sc.engine);
    EXPECT_EQ(sc.state.buttons[buttonSlot(ButtonIndex::recut)].enabled, 0);
    EXPECT_EQ(sc.state.buttons[buttonSlot(ButtonIndex::recut)].visible, 1);
    EXPECT_EQ(sc.state.buttons[buttonSlot(ButtonIndex::reset)].enabled, 0);
    sc.engine.currentStroke.appendPoint({0, 0}, 0);
    updateButtonFlags(sc.state, sc.engine);
    EXPECT_EQ(sc.state.buttons[buttonSlot(ButtonIndex::recut)].enabled, 1);
    EXPECT_EQ(sc.state.buttons[buttonSlot(ButtonIndex::reset)].enabled, 1);
    handBuiltDevelopment(sc.engine).regions.push_back({});
    updateButtonFlags(sc.state, sc.engine);
    EXPECT_EQ(sc.state.buttons[buttonSlot(ButtonIndex::recut)].visible, 0);
    EXPECT_EQ(sc.state.buttons[buttonSlot(ButtonIndex::reset)].visible, 1);
}

// The press at vertex 0 starts a stroke of one point. Because the release lands at the same pixel,
// the stroke stays pending. The flags are refreshed before the click so that recut is enabled and
// can clear the stroke.
TEST(Input, RecutButtonAbandonsTheStrokeOnlyWhileEnabled) {
    Scene sc;
    int vx, vy, bx, by;
    vertexPixel(sc.state, 0, vx, vy);
    handleMotion(sc.state, sc.engine, vx, vy);
    sc.press(MouseButton::left, vx, vy);
    ASSERT_EQ(sc.engine.currentStroke.points.size(), 1u);
    sc.release(MouseButton::left, vx, vy);  // near its own start: stays pending
    ASSERT_EQ(sc.engine.currentStroke.points.size(), 1u);
    updateButtonFlags(sc.state, sc.engine);
    buttonPixel(sc.state, ButtonIndex::recut, bx, by);
    sc.click(MouseButton::left, bx, by);
    EXPECT_TRUE(sc.engine.currentStroke.points.empty());
}

// Five 'n' presses raise dumpRegion to 5. The capitals R, N and D leave it alone, and only
// lower-case 'r' zeroes it. The reset button also zeroes it, once a stroke point has enabled the
// button.
TEST(Input, ResetAndKeysZeroTheDumpCounter) {
    Scene sc;
    std::time_t now = 0;
    for (int i = 0; i < 5; ++i) handleKey(sc.state, sc.engine, 'n', now);
    EXPECT_EQ(sc.state.dumpRegion, 5);
    handleKey(sc.state, sc.engine, 'R', now);
    handleKey(sc.state, sc.engine, 'N', now);
    handleKey(sc.state, sc.engine, 'D', now);
    EXPECT_EQ(sc.state.dumpRegion, 5);
    handleKey(sc.state, sc.engine, 'r', now);
    EXPECT_EQ(sc.state.dumpRegion, 0);

    sc.state.dumpRegion = 3;
    sc.engine.currentStroke.appendPoint({0, 0}, 0);
    updateButtonFlags(sc.state, sc.engine);
    int bx, by;
    buttonPixel(sc.state, ButtonIndex::reset, bx, by);
    sc.click(MouseButton::left, bx, by);
    EXPECT_EQ(sc.state.dumpRegion, 0);
    EXPECT_TRUE(sc.engine.currentStroke.points.empty());
}

TEST(Input, EscapeAbandonsTheStroke) {
    Scene sc;
    sc.engine.currentStroke.appendPoint({0, 0}, 0);
    handleKey(sc.state, sc.engine, kEscapeKey, 0);
    EXPECT_TRUE(sc.engine.currentStroke.points.empty());
}

// Two 50 pixel moves make 100 pixels and give 0.5 radians about y. Only y and w are compared,
// since a turn about y has zero x and z. The rotated vertices must follow the new orientation.
TEST(Input, RightDragOf100PixelsTurnsHalfARadian) {
    Scene sc;
    sc.press(MouseButton::right, 300, 240);
    handleMotion(sc.state, sc.engine, 350, 240);
    handleMotion(sc.state, sc.engine, 400, 240);
    sc.release(MouseButton::right, 400, 240);
    Quatd expected = quatFromAxisAngle({0, 1, 0}, 0.5);
    EXPECT_NEAR(sc.state.orientation.y, expected.y, 1e-12);
    EXPECT_NEAR(sc.state.orientation.w, expected.w, 1e-12);
    Vec3d v = quatRotate(expected, sc.state.solidVertices[2]);
    EXPECT_NEAR(sc.state.rotatedVertices[2].x, v.x, 1e-12);
    EXPECT_NEAR(sc.state.rotatedVertices[2].z, v.z, 1e-12);
    // Moves after the release no longer turn.
    handleMotion(sc.state, sc.engine, 500, 300);
    EXPECT_NEAR(sc.state.orientation.w, expected.w, 1e-12);
}

// With a zero-height window, a drag must leave the orientation unturned (w stays 1) and must keep
// the vertex coordinates finite.
TEST(Input, ZeroHeightWindowNeverTurns) {
    Scene sc;
    sc.state.windowHeight = 0;
    sc.press(MouseButton::right, 300, 0);
    handleMotion(sc.state, sc.engine, 400, 0);
    EXPECT_EQ(sc.state.orientation.w, 1.0);
    EXPECT_TRUE(std::isfinite(sc.state.rotatedVertices[0].x));
}

// Turning the solid 45 degrees about z and enlarging it is what brings vertex 0 over the texture
// button. A press there both feeds the point to the stroke and steps the texture from 0 to 1.
TEST(Input, PressOnSolidAndButtonFeedsThePointFirst) {
    Scene sc;
    // A solid turned and enlarged so that vertex 0 projects into the texture button.
    const double enlarge = 1.2083;
    Quatd turn = quatFromAxisAngle({0, 0, 1}, 3.141592653589793 / 4);
    for (int i = 0; i < 4; ++i) {
        Vec3d v = quatRotate(turn, sc.state.solidVertices[i]);
        sc.state.rotatedVertices[i] = {v.x * enlarge, v.y * enlarge, v.z * enlarge};
    }
    int x, y;
    vertexPixel(sc.state, 0, x, y);
    handleMotion(sc.state, sc.engine, x, y);
    ASSERT_EQ(sc.state.buttons[buttonSlot(ButtonIndex::texture)].hover, 1);
    sc.press(MouseButton::left, x, y);
    EXPECT_EQ(sc.engine.currentStroke.points.size(), 1u);
    EXPECT_EQ(sc.state.faceTextureIndex, 1);
    EXPECT_EQ(sc.state.drawing, 1);
}

// Buttons 1 and 7 are neither left nor right. Both events only update mouseX and mouseY, so the
// last event's 18, 20 remains.
TEST(Input, UnknownButtonsOnlyStoreThePosition) {
    Scene sc;
    handleMouse(sc.state, sc.engine, static_cast<MouseButton>(1), MouseState::down, 17, 19);
    handleMouse(sc.state, sc.engine, static_cast<MouseButton>(7), MouseState::up, 18, 20);
    EXPECT_EQ(sc.state.mouseX, 18);
    EXPECT_EQ(sc.state.mouseY, 20);
    EXPECT_EQ(sc.state.drawing, 0);
    EXPECT_EQ(sc.state.rotating, 0);
}

// Each drag moves to the start vertex, presses, moves through 40 evenly spaced integer pixels and
// releases on the end vertex. The three edges 0-1, 1-2 and 2-3 give three strokes and a complete
// cut.
TEST(Input, ThreeStrokeCutByTheMouse) {
    Scene sc;
    // Vertex pixels of the unturned solid; drags sample the straight screen line.
    auto drag = [&](int from, int to) {
        int x0, y0, x1, y1;
        vertexPixel(sc.state, from, x0, y0);
        vertexPixel(sc.state, to, x1, y1);
        handleMotion(sc.state, sc.engine, x0, y0);
        sc.press(MouseButton::left, x0, y0);
        for (int k = 1; k <= 40; ++k)
            handleMotion(sc.state, sc.engine, x0 + (x1 - x0) * k / 40, y0 + (y1 - y0) * k / 40);
        sc.release(MouseButton::left, x1, y1);
    };
    drag(0, 1);
    EXPECT_EQ(sc.engine.strokeCount(), 1);
    drag(1, 2);
    drag(2, 3);
    EXPECT_EQ(sc.engine.strokeCount(), 3);
    EXPECT_EQ(sc.engine.isCutComplete(), 1);
}

// Only x, y and w of the orientation and x, y of vertex 0 are compared. For the turns used here,
// about x or y, that is enough to tell them apart.
void expectTurnedBy(const AppState& s, Quatd expected) {
    EXPECT_NEAR(s.orientation.x, expected.x, 1e-12);
    EXPECT_NEAR(s.orientation.y, expected.y, 1e-12);
    EXPECT_NEAR(s.orientation.w, expected.w, 1e-12);
    Vec3d v = quatRotate(expected, s.solidVertices[0]);
    EXPECT_NEAR(s.rotatedVertices[0].x, v.x, 1e-12);
    EXPECT_NEAR(s.rotatedVertices[0].y, v.y, 1e-12);
}

struct KeyCase {
    const char* name;
    std::vector<unsigned char> keys;
    std::function<void(const Scene&)> check;
};

// Each case starts from a fresh scene turned down once (pi/12 about x), so the home view has a
// turn to undo. Then it feeds its keys and runs its check.
TEST(ClassroomKeys, EachKey) {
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
             EXPECT_EQ(s.state.pace.speedStep, -1);
             EXPECT_EQ(s.said(), "Speed 1/2x");
         }},
        {"- stops at 1/4", {'-', '-', '-'},
         [](const Scene& s) {
             // The third '-' leaves the step at -2: speed halves per step and stops at 1/4x.
             EXPECT_EQ(s.state.pace.speedStep, -2);
             EXPECT_EQ(s.said(), "Speed 1/4x (the slowest)");
         }},
        {"+ faster", {'+'}, [](const Scene& s) { EXPECT_EQ(s.said(), "Speed 2x"); }},
        {"= faster, stops at 4", {'=', '=', '+'},
         [](const Scene& s) {
             // Two '=' reach step 2 (4x), and the following '+' stays there.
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
             // The capital letters neither speak nor set any flag, and the turn from the setup
             // remains.
             EXPECT_EQ(s.said(), "");
             EXPECT_EQ(s.state.pace.paused + s.state.pace.hold + s.state.helpShown +
                           s.state.fullScreen + s.state.thickLines + s.state.dumpRegion,
                       0);
             expectTurnedBy(s.state, quatFromAxisAngle({1, 0, 0}, turn));
         }},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        handleSpecialKey(s.state, SpecialKey::down);  // a turned solid, for the home view
        for (unsigned char k : c.keys) s.key(k);
        c.check(s);
    }
}

// Each arrow turns the solid by pi/12: left and right about y, up and down about x, with left and
// up negative. F1 sets help, F11 sets full screen, and code 2 changes nothing. Home afterwards
// undoes two turns at once.
TEST(ClassroomKeys, SpecialKeys) {
    const double turn = 3.141592653589793 / 12.0;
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
    expectTurnedBy(s.state, {0, 0, 0, 1});
}

TEST(LeftDrag, OffTheSolidTurnsItNearACornerDraws) {
    Scene s;
    s.press(MouseButton::left, 560, 400);  // far from the solid, its corners and the buttons
    EXPECT_EQ(s.state.drawing, 0);
    EXPECT_EQ(s.state.rotating, 1);
    handleMotion(s.state, s.engine, 610, 400);
    handleMotion(s.state, s.engine, 660, 400);
    s.release(MouseButton::left, 660, 400);
    EXPECT_EQ(s.state.rotating, 0);
    expectTurnedBy(s.state, quatFromAxisAngle({0, 1, 0}, 0.5));
    handleMotion(s.state, s.engine, 500, 300);  // no longer turning
    expectTurnedBy(s.state, quatFromAxisAngle({0, 1, 0}, 0.5));

    // Just outside vertex 1's corner of the silhouette: still a press for drawing.
    Scene t;
    int x, y;
    // Scaling by 1.04 places the pixel just beyond vertex 1, so picking misses the solid. The
    // press still enters drawing mode, but no point has been added yet.
    pixelOfScaled(t.state, t.state.rotatedVertices[1], 1.04, x, y);
    handleMotion(t.state, t.engine, x, y);
    ASSERT_LT(pickAtMouse(t.state), 0);
    t.press(MouseButton::left, x, y);
    EXPECT_EQ(t.state.drawing, 1);
    EXPECT_EQ(t.state.rotating, 0);
    EXPECT_EQ(t.engine.currentStroke.points.size(), 0u);
}

}  // namespace
