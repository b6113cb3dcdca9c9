#include "engine/solid.h"

#include <cmath>

#include "engine/net_topology.h"

double foldAngle() {
    static const double angle = kPi - 2.0 * std::asin(1.0 / std::sqrt(3.0));
    return angle;
}

Point2d faceNetPoint(int32_t face, double s, double t) {
    const Point2d a = faceNetCorner(face, 0), b = faceNetCorner(face, 1), c = faceNetCorner(face, 2);
    return {a.x + s * (b.x - a.x) + t * (c.x - a.x), a.y + s * (b.y - a.y) + t * (c.y - a.y)};
}

Point2d faceCoordinates(int32_t face, Point2d p) {
    const Point2d a = faceNetCorner(face, 0), b = faceNetCorner(face, 1), c = faceNetCorner(face, 2);
    const double h = twiceSignedArea(a, b, c);
    if (h == 0.0) return {0.0, 0.0};
    return {twiceSignedArea(a, p, c) / h, twiceSignedArea(a, b, p) / h};
}

Vec3d faceNetToSurface(const Vec3d vertices[kSolidVertexCount], int32_t face, Point2d p) {
    const Point2d st = faceCoordinates(face, p);
    const double alpha = st.x, beta = st.y;
    const Vec3d& v0 = vertices[kFaceVertices[face][0]];
    const Vec3d& v1 = vertices[kFaceVertices[face][1]];
    const Vec3d& v2 = vertices[kFaceVertices[face][2]];
    return {v0.x + alpha * (v1.x - v0.x) + beta * (v2.x - v0.x),
            v0.y + alpha * (v1.y - v0.y) + beta * (v2.y - v0.y),
            v0.z + alpha * (v1.z - v0.z) + beta * (v2.z - v0.z)};
}

Vec3d netToSurface(const Vec3d vertices[kSolidVertexCount], Point2d p) {
    return faceNetToSurface(vertices, faceOfPoint(p), p);
}
