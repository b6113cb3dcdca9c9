/*
 * Maps the mouse to the plane z = 0 and updates the button hover flags from that point. It then
 * casts a ray from kEye through the point against the four faces and keeps the nearest hit as a
 * net point.
 */
#include "app/picking.h"

#include "render/camera.h"

namespace {

void updateHover(AppState& state, bool onPlane, double x, double y) {
    for (int32_t i = 0; i < state.buttonCount && i < 3; ++i) {
        ScreenButton& b = state.buttons[i];
        b.hover = 0;
        // Each flag is cleared first, and only an enabled, visible button containing the point
        // gets hover, so a mouse off the plane clears them all.
        if (onPlane && b.x0 <= x && x <= b.x1 && b.y0 <= y && y <= b.y1 && b.enabled && b.visible)
            b.hover = 1;
    }
}

}  // namespace

int32_t pickAtMouse(AppState& state) {
    double x = 0.0, y = 0.0;
    bool onPlane =
        planePointAt(state.windowWidth, state.windowHeight, state.mouseX, state.mouseY, x, y);
    updateHover(state, onPlane, x, y);
    if (!onPlane) return -1;

    const Vec3d p{x, y, 0.0};
    // Hits lie between the eye and the plane, so any real one beats this.
    double best = kFarAway;
    int32_t result = -1;
    double bestS = 0.0, bestT = 0.0;
    for (int32_t f = 0; f < 4; ++f) {
        const FaceRecord& face = state.faces[f];
        RayHit hit = intersectRayTriangle(kEye, p, state.rotatedVertices[face.vertex[0]],
                                          state.rotatedVertices[face.vertex[1]],
                                          state.rotatedVertices[face.vertex[2]]);
        if (!hit.found) continue;
        double s = hit.stu.x, t = hit.stu.y, u = hit.stu.z;
        // Nonnegative s and t with a sum of at most 1 keep the hit inside the triangle; the
        // smallest u wins, so where faces overlap on screen the front one is picked.
        if (s >= 0.0 && t >= 0.0 && s + t <= 1.0 && u < best) {
            best = u;
            bestS = s;
            bestT = t;
            result = f;
        }
    }
    if (result >= 0) state.pickedPoint = faceNetPoint(result, bestS, bestT);
    return result;
}
