/*
 * Converts between window pixels and the plane z = 0 through the fixed camera, and loads that
 * camera into OpenGL.
 */
#include "render/camera.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

bool planePointAt(int32_t width, int32_t height, int32_t x, int32_t y, double& px, double& py) {
    if (height <= 0) return false;
    // k is world units per pixel on the plane: the plane's half height seen from the eye, divided
    // by half the window height. With height 600, k = 12·tan(10°)/300 ≈ 0.0071. Window y grows
    // downward, hence the minus sign.
    double k = kEyeDistance * std::tan(kPickHalfFieldOfView) / (0.5 * height);
    px = (x - 0.5 * width) * k;
    py = -(y - 0.5 * height) * k;
    return true;
}

Point2d projectToPlane(Vec3d p) {
    // Similar triangles from the eye at z = 12: a point at z = 6 is scaled by 12/6 = 2.
    const double scale = kEyeDistance / (kEyeDistance - p.z);
    return {p.x * scale, p.y * scale};
}

Point2d windowPointOf(int32_t width, int32_t height, Vec3d p) {
    const double k = kEyeDistance * std::tan(kPickHalfFieldOfView) / (0.5 * height);
    const Point2d q = projectToPlane(p);
    return {q.x / k + 0.5 * width, -q.y / k + 0.5 * height};
}

void setViewAndCamera(int width, int height, double farPlane) {
    // Static, so a zero-height call reuses the aspect of the last call that had height.
    static double lastAspect = 4.0 / 3.0;
    if (height > 0) lastAspect = static_cast<double>(width) / height;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(kFieldOfViewDegrees, lastAspect, kNearPlane, farPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(kEye.x, kEye.y, kEye.z, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
}
