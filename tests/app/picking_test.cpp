#include <gtest/gtest.h>

#include <cmath>

#include "app/picking.h"
#include "app/shape_controls.h"
#include "render/camera.h"
#include "tests/app/app_scene.h"
#include "tests/common/started_state.h"

namespace {

using StartState = StartedAppState;

TEST(Picking, CentreHitsTheEdgeNearestTheEye) {
    StartState s;
    int32_t face = pickAtMouse(s);
    // The ray along -z meets the edge between vertices 0 and 2 at (0, 0, 1), shared by faces
    // 0 and 3; the hit nearest the eye lies on that edge's net line.
    ASSERT_TRUE(face == 0 || face == 3) << face;
    EXPECT_NEAR(s.pickedPoint.y, 0.5, 1e-9);
    EXPECT_NEAR(face == 0 ? s.pickedPoint.x : s.pickedPoint.x - 2.0, 0.0, 1e-9);
}

TEST(Picking, RecutButtonPixelsAt640x480) {
    StartState s;
    struct Case {
        int x, y, enabled, visible, hover;
    } cases[] = {
        {377, 8, 1, 1, 1}, {490, 41, 1, 1, 1}, {430, 25, 1, 1, 1}, {375, 25, 1, 1, 0},
        {492, 25, 1, 1, 0}, {430, 6, 1, 1, 0},  {430, 43, 1, 1, 0}, {430, 25, 0, 1, 0},
        {430, 25, 1, 0, 0},
    };
    for (const Case& c : cases) {
        s.buttons[buttonSlot(ButtonIndex::recut)].enabled = c.enabled;
        s.buttons[buttonSlot(ButtonIndex::recut)].visible = c.visible;
        s.mouseX = c.x;
        s.mouseY = c.y;
        pickAtMouse(s);
        EXPECT_EQ(s.buttons[buttonSlot(ButtonIndex::recut)].hover, c.hover) << c.x << "," << c.y;
        EXPECT_EQ(s.buttons[buttonSlot(ButtonIndex::reset)].hover, 0);
    }
}

TEST(Picking, MissKeepsThePickedPoint) {
    StartState s;
    s.pickedPoint = {0.25, 0.5};
    s.mouseX = 5;
    s.mouseY = 470;
    EXPECT_EQ(pickAtMouse(s), -1);
    EXPECT_EQ(s.pickedPoint.x, 0.25);
    EXPECT_EQ(s.pickedPoint.y, 0.5);
}

TEST(Picking, ButtonsKeepTheirWorldRectanglesAfterResize) {
    StartState s;
    s.windowWidth = 1000;
    s.windowHeight = 900;
    int px, py;
    pixelOf(s, {2.1, 1.9, 0.0}, px, py);  // middle of the reset button
    s.mouseX = px;
    s.mouseY = py;
    pickAtMouse(s);
    EXPECT_EQ(s.buttons[buttonSlot(ButtonIndex::reset)].hover, 1);
    EXPECT_EQ(s.buttons[buttonSlot(ButtonIndex::recut)].hover, 0);
}

TEST(Picking, ZeroHeightWindowPicksNothing) {
    StartState s;
    s.windowHeight = 0;
    s.buttons[buttonSlot(ButtonIndex::texture)].hover = 1;
    EXPECT_EQ(pickAtMouse(s), -1);
    EXPECT_EQ(s.buttons[buttonSlot(ButtonIndex::texture)].hover, 0);
}

TEST(Picking, VertexPixelPicksThatVertex) {
    StartState s;
    // Vertex 0 (1, 1, 1) through the camera, a little towards the centre: the vertex is a corner
    // of the silhouette.
    int px, py;
    pixelOfScaled(s, {1.0, 1.0, 1.0}, 0.97, px, py);
    s.mouseX = px;
    s.mouseY = py;
    ASSERT_GE(pickAtMouse(s), 0);
    // Within a pixel of vertex 0, whose net points are (0, 0) and (2, 0).
    double dx = std::min(std::fabs(s.pickedPoint.x), std::fabs(s.pickedPoint.x - 2.0));
    EXPECT_LT(dx + std::fabs(s.pickedPoint.y), 0.05);
}

// On solids of other shapes: a pixel where a surface point facing the eye shows picks that
// point back (within a pixel), through the faces' net mapping of that shape.
TEST(Picking, SurfacePointsRoundTripOnShapedSolids) {
    const double shapes[][3] = {{1, 1, 2.2}, {1.4, 1, 0.3}, {0.5, 3, 0.7}, {1, 2, 3}};
    for (const auto& shape : shapes) {
        StartState s;
        // Turned a little, so that every shape shows faces well towards the eye.
        s.orientation = quatFromAxisAngle(normalize({1, 2, 0.5}), 0.5);
        showShape(s, shape);
        int checked = 0;
        for (int f = 0; f < kFaceCount; ++f)
            for (double a = 0.1; a < 0.9; a += 0.2)
                for (double b = 0.1; a + b < 0.9; b += 0.2) {
                    const Point2d p = faceNetPoint(f, a, b);
                    const Vec3d at = faceNetToSurface(s.rotatedVertices, f, p);
                    const Vec3d* v = s.rotatedVertices;
                    const Vec3d n = cross(sub(v[kFaceVertices[f][1]], v[kFaceVertices[f][0]]),
                                          sub(v[kFaceVertices[f][2]], v[kFaceVertices[f][0]]));
                    // Faces turned towards the eye, not grazing.
                    if (std::fabs(n.z) < 0.25 * std::sqrt(dot(n, n))) continue;
                    const double towardsEye = dot(n, sub(kEye, at));
                    const double outward = dot(n, at);
                    if ((towardsEye > 0) != (outward > 0)) continue;
                    int px, py;
                    pixelOf(s, at, px, py);
                    s.mouseX = px;
                    s.mouseY = py;
                    ASSERT_GE(pickAtMouse(s), 0) << f << " " << a << " " << b;
                    const Vec3d back = netToSurface(s.rotatedVertices, s.pickedPoint);
                    EXPECT_LT(std::sqrt(dot(sub(back, at), sub(back, at))), 0.03)
                        << "shape " << shape[0] << ":" << shape[1] << ":" << shape[2] << " face " << f;
                    ++checked;
                }
        EXPECT_GT(checked, 6) << shape[0] << ":" << shape[1] << ":" << shape[2];
    }
}

}  // namespace
