/*
 * Checks what a default-built AppState holds: its fold angle against a closed form, the starting
 * value of each plain field and screen button, and the corner table of its four faces. It also
 * checks that the global cutEngine begins empty. Each test builds its own AppState, so no test
 * depends on another.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/app_state.h"
#include "tests/common/hand_built_development.h"

namespace {

TEST(AppState, FoldAngleIsComputed) {
    AppState s;
    // The near check pins the value to five decimals; the exact check ties it to pi minus
    // 2*asin(1/sqrt(3)), and 2*asin(1/sqrt(3)) equals acos(1/3).
    EXPECT_NEAR(s.foldAngle, 1.91063, 1e-5);
    EXPECT_DOUBLE_EQ(s.foldAngle, 3.141592653589793 - 2.0 * std::asin(1.0 / std::sqrt(3.0)));
}

TEST(AppState, TheGlobalEngineStartsEmpty) { expectEmptyEngine(cutEngine); }

TEST(AppState, InitialValues) {
    AppState s;
    // Every field is widened to double so that one table and one loop cover both ints and doubles;
    // the name goes into the failure message.
    struct Field {
        const char* name;
        double value;
        double expected;
    } fields[] = {
        {"faceTextureCount", double(s.faceTextureCount), 4}, {"buttonCount", double(s.buttonCount), 3},
        {"mouseX", double(s.mouseX), 320},    {"mouseY", double(s.mouseY), 240},
        {"anchorX", double(s.anchorX), 320},  {"anchorY", double(s.anchorY), 240},
        {"windowWidth", double(s.windowWidth), 640}, {"windowHeight", double(s.windowHeight), 480},
        {"lastHoverVertex", double(s.lastHoverVertex), -1},
        {"faceTextureIndex", double(s.faceTextureIndex), 0}, {"drawing", double(s.drawing), 0},
        {"rotating", double(s.rotating), 0},  {"animClock", double(s.animClock), 0},
        {"dumpRegion", double(s.dumpRegion), 0}, {"pickedPoint.x", s.pickedPoint.x, 0},
        {"pickedPoint.y", s.pickedPoint.y, 0}, {"orientation.w", s.orientation.w, 1},
        {"orientation.x", s.orientation.x, 0}, {"hoverFrames", double(s.hoverFrames), 0},
        {"lastTick", double(s.lastTick), 0},  {"pi", s.pi, 3.141592653589793},
    };
    for (const Field& f : fields) EXPECT_EQ(f.value, f.expected) << f.name;
    for (const ScreenButton& b : s.buttons) {
        EXPECT_EQ(b.enabled, 1);
        EXPECT_EQ(b.visible, 1);
        EXPECT_EQ(b.hover, 0);
    }
    EXPECT_EQ(s.buttons[0].x0, 0.5);
    EXPECT_EQ(s.buttons[1].x1, 2.6);
    EXPECT_EQ(s.buttons[2].x0, -0.6);
    EXPECT_EQ(s.buttons[2].y1, 2.05);
}

TEST(AppState, FacesTakeTheirCornersFromTheNet) {
    AppState s;
    // Each uv row holds three corners as x,y pairs, so corner c of face f sits at 2c and 2c+1;
    // vertex gives the net vertex index of the same corner.
    const double uv[4][6] = {{0, 0, 1, 0, 0, 1}, {0, 1, 1, 0, 1, 1}, {1, 1, 1, 0, 2, 0}, {1, 1, 2, 0, 2, 1}};
    const int vertex[4][3] = {{0, 1, 2}, {2, 1, 3}, {3, 1, 0}, {3, 0, 2}};
    for (int f = 0; f < 4; ++f)
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(s.faces[f].uv[c].x, uv[f][2 * c]) << f << c;
            EXPECT_EQ(s.faces[f].uv[c].y, uv[f][2 * c + 1]) << f << c;
            EXPECT_EQ(s.faces[f].vertex[c], vertex[f][c]);
        }
}

}  // namespace
