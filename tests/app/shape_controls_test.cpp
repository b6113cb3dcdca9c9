#include <gtest/gtest.h>

#include <cmath>

#include "app/shape_controls.h"
#include "render/piece.h"
#include "tests/app/app_scene.h"

namespace {

double radius(const Vec3d& v) { return std::sqrt(dot(v, v)); }

}  // namespace

// p morphs smoothly to the next named shape: halfway the solid lies between the two, at the
// end it is that shape, named with its face angles; the cut stays as it is.
TEST(ShapeControls, PresetKeyMorphsSmoothlyAndNamesTheShape) {
    AppScene s;
    s.key('p');
    EXPECT_EQ(s.said(), "Shape 1:1:2.2 (tall), face angles 73, 73, 34 degrees");
    const double start = s.state.solid.vertices[0].z;
    stepShapeMorph(s.state, s.state.lastTick + kShapeMorphMs / 2);
    const double half = s.state.solid.vertices[0].z;
    stepShapeMorph(s.state, s.state.lastTick + kShapeMorphMs);
    const Solid tall = shapedSolid(1, 1, 2.2);
    EXPECT_GT(half, start);
    EXPECT_LT(half, tall.vertices[0].z);
    EXPECT_EQ(s.state.solid.vertices[0].z, tall.vertices[0].z);
    EXPECT_EQ(s.state.shapeMorph.running, 0);
    for (int v = 0; v < 4; ++v) {
        EXPECT_NEAR(radius(s.state.rotatedVertices[v]), std::sqrt(3.0), 1e-12);
        EXPECT_EQ(s.state.solidVertices[v].x, tall.vertices[v].x);
    }
    EXPECT_EQ(pieceSolid().proportions[2], 2.2);
    // P goes back to the regular one, number for number.
    s.key('P');
    stepShapeMorph(s.state, s.state.lastTick + kShapeMorphMs);
    EXPECT_TRUE(isRegular(s.state.solid));
    EXPECT_EQ(s.state.solidVertices[0].x, 1.0);
}

// Each proportion's key steps it by a tenth, and stops at the readable range's end.
TEST(ShapeControls, ProportionKeysStepWithinTheReadableRange) {
    AppScene s;
    s.key('C');
    EXPECT_NEAR(s.state.solid.proportions[2], 1.1, 1e-12);
    for (int k = 0; k < 40; ++k) s.key('a');
    EXPECT_NEAR(s.state.solid.proportions[0], 1.1 / kShapeRatioLimit, 1e-12);
    EXPECT_EQ(s.said().rfind("Shape 0.138:1:1.1, face angles", 0), 0u) << s.said();
    showShape(s.state, kShapePresets[0].proportions);
}

// --shape is taken out of the command line; a bad value is refused naming the option.
TEST(ShapeControls, ShapeOptionReadOrRefused) {
    char a0[] = "quorlin", a1[] = "--shape", a2[] = "1:2:3", a3[] = "cut.json";
    char* argv[] = {a0, a1, a2, a3, nullptr};
    int argc = 4;
    double p[3];
    bool given = false;
    ASSERT_TRUE(takeShapeOption(&argc, argv, p, given));
    EXPECT_TRUE(given);
    EXPECT_EQ(argc, 2);
    EXPECT_STREQ(argv[1], "cut.json");
    EXPECT_EQ(p[2], 3.0);
    char b2[] = "1:0:3";
    char* bad[] = {a0, a1, b2, nullptr};
    argc = 3;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(takeShapeOption(&argc, bad, p, given));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("--shape"), std::string::npos);
}
