// The one camera: the pixels the tests aim at (windowPointOf) and the plane points picking reads
// (planePointAt) invert each other, and both agree with the projection OpenGL draws with.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>

#include "render/camera.h"

namespace {

struct WindowSize {
    int32_t width, height;
};
const WindowSize kSizes[] = {{640, 480}, {1920, 1080}, {333, 777}, {1, 1}};

TEST(Camera, WindowPointInvertsPlanePoint) {
    for (const WindowSize& size : kSizes)
        for (int32_t x : {0, 1, size.width / 3, size.width - 1})
            for (int32_t y : {0, size.height / 2, size.height - 1}) {
                double px = 0, py = 0;
                ASSERT_TRUE(planePointAt(size.width, size.height, x, y, px, py));
                const Point2d back = windowPointOf(size.width, size.height, {px, py, 0.0});
                EXPECT_NEAR(back.x, x, 1e-9) << size.width << " x " << size.height;
                EXPECT_NEAR(back.y, y, 1e-9) << size.width << " x " << size.height;
            }
}

TEST(Camera, AWindowWithoutHeightHasNoPlanePoint) {
    double px = 7, py = 7;
    EXPECT_FALSE(planePointAt(640, 0, 10, 10, px, py));
}

TEST(Camera, WindowPointIsWhereOpenGlDrawsThePoint) {
    const Vec3d points[] = {{1, 1, 1}, {-1, -1, 1}, {0.3, -0.7, -1.2}, {2.1, 1.9, 0}, {-2.5, 0.4, 3.0}};
    for (const WindowSize& size : kSizes) {
        setViewAndCamera(size.width, size.height, kReshapeFarPlane);
        GLdouble model[16], projection[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        const GLint viewport[4] = {0, 0, size.width, size.height};
        for (const Vec3d& p : points) {
            GLdouble wx = 0, wy = 0, wz = 0;
            ASSERT_TRUE(gluProject(p.x, p.y, p.z, model, projection, viewport, &wx, &wy, &wz));
            const Point2d w = windowPointOf(size.width, size.height, p);
            // Picking's field of view takes pi as 3.141592: well under a thousandth of a pixel.
            EXPECT_NEAR(w.x, wx, 1e-3) << size.width << " x " << size.height << " point " << p.x << "," << p.y;
            EXPECT_NEAR(w.y, size.height - wy, 1e-3) << size.width << " x " << size.height << " point " << p.x;
        }
    }
}

}  // namespace
