#include "tests/e2e/e2e_geometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double eyeDistance = 12.0;
constexpr double halfFieldOfView = 10.0 * 3.14159265358979323846 / 180.0;
constexpr double radiansPerWindowHeight = 2.4;

// The solid and its faces, as the program defines them.
constexpr double solid[4][3] = {{1, 1, 1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, -1}};
constexpr int faces[4][3] = {{0, 1, 2}, {2, 1, 3}, {3, 1, 0}, {3, 0, 2}};

struct WorldRect {
    double x0, y0, x1, y1;
};
constexpr WorldRect buttons[3] = {{0.5, 1.75, 1.5, 2.05}, {1.6, 1.75, 2.6, 2.05}, {-0.6, 1.75, 0.4, 2.05}};

V3 add(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 sub(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 scale(V3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// World units per pixel on the plane z = 0.
double worldPerPixel(const View& view) {
    return eyeDistance * std::tan(halfFieldOfView) / (0.5 * view.height);
}

Pixel projectPlanePoint(const View& view, double x, double y) {
    double k = worldPerPixel(view);
    return {static_cast<int>(std::lround(0.5 * view.width + x / k)),
            static_cast<int>(std::lround(0.5 * view.height - y / k))};
}

}  // namespace

Quat quatAxisAngle(V3 axis, double angle) {
    double s = std::sin(0.5 * angle);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(0.5 * angle)};
}

Quat quatMul(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

V3 quatRotate(Quat q, V3 v) {
    V3 u{q.x, q.y, q.z};
    V3 t = scale(cross(u, v), 2.0);
    return add(add(v, scale(t, q.w)), cross(u, t));
}

Quat dragTurn(int dx, int dy, int windowHeight) {
    double perPixel = radiansPerWindowHeight / windowHeight;
    return quatMul(quatAxisAngle({0, 1, 0}, perPixel * dx), quatAxisAngle({1, 0, 0}, perPixel * dy));
}

Pixel project(const View& view, V3 world) {
    // Where the ray from the eye through the point meets the plane z = 0.
    double toPlane = eyeDistance / (eyeDistance - world.z);
    return projectPlanePoint(view, world.x * toPlane, world.y * toPlane);
}

V3 vertexPosition(const View& view, int k) {
    V3 turned = quatRotate(view.orientation, {solid[k][0], solid[k][1], solid[k][2]});
    return add(view.shift, scale(turned, view.shrink));
}

int faceVertex(int face, int c) { return faces[face][c]; }

V3 facePoint(const View& view, int face, double a, double b, double c) {
    return add(add(scale(vertexPosition(view, faces[face][0]), a), scale(vertexPosition(view, faces[face][1]), b)),
               scale(vertexPosition(view, faces[face][2]), c));
}

bool faceTowardEye(const View& view, int face) {
    V3 p0 = vertexPosition(view, faces[face][0]);
    V3 normal = cross(sub(vertexPosition(view, faces[face][1]), p0), sub(vertexPosition(view, faces[face][2]), p0));
    V3 centroid = facePoint(view, face, 1.0 / 3, 1.0 / 3, 1.0 / 3);
    if (dot(normal, sub(centroid, view.shift)) < 0) normal = scale(normal, -1.0);
    return dot(normal, sub({0, 0, eyeDistance}, p0)) > 0;
}

int frontFaceWith(const View& view, int v0, int v1) {
    for (int f = 0; f < 4; ++f) {
        const int* c = faces[f];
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
    double edge = 2.0 * std::sqrt(2.0) * view.shrink;
    return lerp(vertex, target, 0.06 * edge / std::sqrt(dot(way, way)));
}

std::vector<V3> strokeInFace(const View& view, int face, int from, int to, double depth) {
    double w[3];
    for (int c = 0; c < 3; ++c) w[c] = faces[face][c] == from || faces[face][c] == to ? 0.5 * (1 - depth) : depth;
    V3 middle = facePoint(view, face, w[0], w[1], w[2]);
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
    double pixels = view.shrink * ringReach / worldPerPixel(view) * eyeDistance / (eyeDistance - std::sqrt(3.0));
    return grown(solidBox(view), static_cast<int>(std::ceil(pixels)) + 3);
}

Box grown(Box box, int pixels) { return {box.x0 - pixels, box.y0 - pixels, box.x1 + pixels, box.y1 + pixels}; }

Box innerBox(Box box, double keep) {
    double mx = 0.5 * (box.x1 - box.x0) * (1 - keep), my = 0.5 * (box.y1 - box.y0) * (1 - keep);
    return {static_cast<int>(box.x0 + mx), static_cast<int>(box.y0 + my), static_cast<int>(box.x1 - mx),
            static_cast<int>(box.y1 - my)};
}

Box buttonBox(const View& view, ButtonId button) {
    const WorldRect& r = buttons[button];
    Pixel a = projectPlanePoint(view, r.x0, r.y1), b = projectPlanePoint(view, r.x1, r.y0);
    return {a.x + 2, a.y + 2, b.x - 2, b.y - 2};
}

Pixel buttonCentre(const View& view, ButtonId button) {
    Box b = buttonBox(view, button);
    return {(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
}

Box buttonStrip(const View& view) {
    Box left = buttonBox(view, TextureStep), right = buttonBox(view, Reset);
    return {left.x0 - 4, left.y0 - 4, right.x1 + 4, right.y1 + 4};
}
