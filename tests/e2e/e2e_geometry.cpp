/*
 * Turns the program's camera and solid into window pixels and rectangles for the end-to-end tests.
 * A View carries the window size and the solid's turn, shift and shrink. vertexPosition applies
 * these to the solid's vertices, project rounds the camera's window point to a Pixel, and the
 * face, stroke and box helpers are built from those two. Stroke paths are made in world space and
 * projected only at the end, so they stay inside a face however it is turned. Button rectangles
 * come from the starting button layout on the plane z = 0, apart from the solid.
 */
#include "tests/e2e/e2e_geometry.h"

#include <algorithm>
#include <cmath>

#include "app/input.h"
#include "engine/solid.h"
#include "render/camera.h"
#include "render/scene.h"

namespace {

// Pixels per world unit on the plane z = 0.
double pixelsPerUnit(const View& view) {
    // Measured as the window x distance between the images of (1,0,0) and the origin.
    return windowPointOf(view.width, view.height, {1, 0, 0}).x - windowPointOf(view.width, view.height, {0, 0, 0}).x;
}

Pixel projectPlanePoint(const View& view, double x, double y) { return project(view, {x, y, 0}); }

}  // namespace

// The horizontal part of the drag turns about the y axis and the vertical part about the x axis,
// each by kRotationPerWindowHeight per full window height. For example, a drag of half the window
// height turns by half that angle. The y turn is the left factor of the product.
Quat dragTurn(int dx, int dy, int windowHeight) {
    double perPixel = kRotationPerWindowHeight / windowHeight;
    return quatMultiply(quatFromAxisAngle({0, 1, 0}, perPixel * dx), quatFromAxisAngle({1, 0, 0}, perPixel * dy));
}

// lround rounds to the nearest pixel, halves away from zero, so a window point of 10.5 lands on 11
// rather than being truncated to 10.
Pixel project(const View& view, V3 world) {
    const Point2d w = windowPointOf(view.width, view.height, world);
    return {static_cast<int>(std::lround(w.x)), static_cast<int>(std::lround(w.y))};
}

// The vertex is turned, scaled by shrink about the origin, and only then moved by shift, so the
// shift itself is never shrunk.
V3 vertexPosition(const View& view, int k) {
    V3 turned = quatRotate(view.orientation, regularSolid().vertices[k]);
    return add(view.shift, scale(turned, view.shrink));
}

int faceVertex(int face, int c) { return kFaceVertices[face][c]; }

// With weights that sum to 1 the point lies in the face's plane; (1/3, 1/3, 1/3) gives its
// centroid.
V3 facePoint(const View& view, int face, double a, double b, double c) {
    return add(add(scale(vertexPosition(view, kFaceVertices[face][0]), a), scale(vertexPosition(view, kFaceVertices[face][1]), b)),
               scale(vertexPosition(view, kFaceVertices[face][2]), c));
}

bool faceTowardEye(const View& view, int face) {
    V3 p0 = vertexPosition(view, kFaceVertices[face][0]);
    // The sign of the cross product depends on the order of the corners in kFaceVertices, so it is
    // checked on the next line.
    V3 normal = cross(sub(vertexPosition(view, kFaceVertices[face][1]), p0), sub(vertexPosition(view, kFaceVertices[face][2]), p0));
    V3 centroid = facePoint(view, face, 1.0 / 3, 1.0 / 3, 1.0 / 3);
    // The normal is flipped when it points from the centroid towards view.shift, so that it points
    // away from that point.
    if (dot(normal, sub(centroid, view.shift)) < 0) normal = scale(normal, -1.0);
    // The face is front-facing when the eye lies on the side of its plane that the normal points
    // to.
    return dot(normal, sub(kEye, p0)) > 0;
}

// Scans faces 0 to 3 and returns the first one that holds both vertices and is turned to the eye.
int frontFaceWith(const View& view, int v0, int v1) {
    for (int f = 0; f < 4; ++f) {
        const int* c = kFaceVertices[f];
        bool has0 = c[0] == v0 || c[1] == v0 || c[2] == v0;
        bool has1 = c[0] == v1 || c[1] == v1 || c[2] == v1;
        if (has0 && has1 && faceTowardEye(view, f)) return f;
    }
    return -1;
}

V3 lerp(V3 a, V3 b, double t) { return add(a, scale(sub(b, a), t)); }

V3 nearVertex(const View& view, int v, V3 target) {
    // 0.06 of an edge from the vertex: well within the 0.1 edges at which strokes snap to it.
    V3 vertex = vertexPosition(view, v), way = sub(target, vertex);
    // The edge of the unshrunk solid is taken as 2*sqrt(2) and scaled by shrink. With shrink 0.5
    // the step is 0.06 * 1.414, about 0.085 world units.
    double edge = 2.0 * std::sqrt(2.0) * view.shrink;
    // The fraction is the step length over the distance to target, so the point is exactly that
    // step from the vertex, whatever the distance.
    return lerp(vertex, target, 0.06 * edge / std::sqrt(dot(way, way)));
}

std::vector<V3> strokeInFace(const View& view, int face, int from, int to, double depth) {
    double w[3];
    // The corners named by from and to each get (1 - depth)/2 and the third corner gets depth.
    // Depth 0.2 gives 0.4, 0.4 and 0.2. Depth 0 puts the middle on the from-to edge, and depth 1
    // puts it on the third corner.
    for (int c = 0; c < 3; ++c) w[c] = kFaceVertices[face][c] == from || kFaceVertices[face][c] == to ? 0.5 * (1 - depth) : depth;
    V3 middle = facePoint(view, face, w[0], w[1], w[2]);
    // Both ends are taken towards the middle point, so they lie inside the face, next to their
    // vertices.
    return {nearVertex(view, from, middle), middle, nearVertex(view, to, middle)};
}

std::vector<Pixel> projectPath(const View& view, const std::vector<V3>& path) {
    std::vector<Pixel> pixels;
    for (const V3& p : path) pixels.push_back(project(view, p));
    return pixels;
}

Pixel along(Pixel a, Pixel b, double t) {
    return {static_cast<int>(std::lround(a.x + t * (b.x - a.x))), static_cast<int>(std::lround(a.y + t * (b.y - a.y)))};
}

Box solidBox(const View& view) {
    // Starts inverted (x0 at the width, x1 at -1), so the first projected vertex sets all four
    // sides.
    Box box{view.width, view.height, -1, -1};
    for (int k = 0; k < 4; ++k) {
        Pixel p = project(view, vertexPosition(view, k));
        box = {std::min(box.x0, p.x), std::min(box.y0, p.y), std::max(box.x1, p.x), std::max(box.y1, p.y)};
    }
    return box;
}

Box solidArea(const View& view) {
    // Rings reach 0.26 of their (shrunk) radius beyond each vertex; vertices lie within
    // sqrt(3) of the centre, so the nearest one to the eye is at most that much closer.
    constexpr double ringReach = 0.26;
    double pixels = view.shrink * ringReach * pixelsPerUnit(view) * projectToPlane({1, 0, std::sqrt(3.0)}).x;
    // The rounded-up ring reach in pixels plus three pixels of margin grows the vertex box on
    // every side.
    return grown(solidBox(view), static_cast<int>(std::ceil(pixels)) + 3);
}

Box grown(Box box, int pixels) { return {box.x0 - pixels, box.y0 - pixels, box.x1 + pixels, box.y1 + pixels}; }

Box innerBox(Box box, double keep) {
    // Each margin is half of the part dropped. A box 100 pixels wide with keep 0.6 loses 20 pixels
    // at each side, and the int casts truncate.
    double mx = 0.5 * (box.x1 - box.x0) * (1 - keep), my = 0.5 * (box.y1 - box.y0) * (1 - keep);
    return {static_cast<int>(box.x0 + mx), static_cast<int>(box.y0 + my), static_cast<int>(box.x1 - mx),
            static_cast<int>(box.y1 - my)};
}

Box buttonBox(const View& view, ButtonIndex button) {
    const ScreenButton& r = kStartButtons[buttonSlot(button)];
    // The top left comes from (x0, y1) and the bottom right from (x1, y0), because window y grows
    // downwards.
    Pixel a = projectPlanePoint(view, r.x0, r.y1), b = projectPlanePoint(view, r.x1, r.y0);
    return {a.x + 2, a.y + 2, b.x - 2, b.y - 2};
}

Pixel buttonCentre(const View& view, ButtonIndex button) {
    Box b = buttonBox(view, button);
    return {(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
}

Box buttonStrip(const View& view) {
    // Spans from the texture button's left edge to the reset button's right edge, with 4 pixels to
    // spare, taking those two buttons as the ends of the row.
    Box left = buttonBox(view, ButtonIndex::texture), right = buttonBox(view, ButtonIndex::reset);
    return {left.x0 - 4, left.y0 - 4, right.x1 + 4, right.y1 + 4};
}
