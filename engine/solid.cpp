#include "engine/solid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>


namespace {

// The solid of the box whose half-sides (a, b, c) already give circumradius sqrt 3.
Solid solidOfBox(double a, double b, double c) {
    Solid s;
    s.vertices[0] = {a, b, c};
    s.vertices[1] = {-a, b, -c};
    s.vertices[2] = {-a, -b, c};
    s.vertices[3] = {a, -b, -c};
    const double across = std::sqrt(a * a * b * b + b * b * c * c + c * c * a * a);
    const double firstEdge = std::sqrt(2.0 * (a * a + c * c));
    s.flatMap = {std::sqrt((a * a + c * c) / 2.0), a * a / firstEdge, 0.0, across / firstEdge};
    // Half the dihedral angle at an edge is the angle between a face and the plane through
    // the edge and the axis across it; its sine is the face normal's part along that axis.
    const double alongAxis[3] = {b * c, a * c, a * b};
    for (int32_t k = 0; k < 3; ++k) s.hingeTurns[k] = kPi - 2.0 * std::asin(alongAxis[k] / across);
    return s;
}

// The regular turn written as the fold has always computed it: a compiler may fold this constant
// expression where it calls the library for the general one, and the two may differ in the last
// bit (the page's library does).
Solid regularOfBox() {
    Solid s = solidOfBox(1.0, 1.0, 1.0);
    for (double& turn : s.hingeTurns) turn = kPi - 2.0 * std::asin(1.0 / std::sqrt(3.0));
    return s;
}

}  // namespace

int32_t faceOfPoint(Point2d p) {
    if (p.x < 1.0) return p.x + p.y < 1.0 ? 0 : 1;
    return p.x + p.y < 2.0 ? 2 : 3;
}

const Solid& regularSolid() {
    static const Solid solid = regularOfBox();
    return solid;
}

Solid shapedSolid(double a, double b, double c) {
    Solid s = regularSolid();
    if (!(a == b && b == c)) {
        const double k = std::sqrt(3.0 / (a * a + b * b + c * c));
        s = solidOfBox(a * k, b * k, c * k);
    }
    s.proportions[0] = a;
    s.proportions[1] = b;
    s.proportions[2] = c;
    return s;
}

bool isRegular(const Solid& solid) {
    return solid.proportions[0] == solid.proportions[1] && solid.proportions[1] == solid.proportions[2];
}

int32_t edgePair(int32_t u, int32_t v) {
    if (u == v || u < 0 || v < 0 || u >= kSolidVertexCount || v >= kSolidVertexCount) return -1;
    // Opposite edges join vertices whose numbers differ in the same bits.
    return (u ^ v) % 3;
}

double hingeTurn(const Solid& solid, int32_t u, int32_t v) {
    const int32_t pair = edgePair(u, v);
    return pair < 0 ? 0.0 : solid.hingeTurns[pair];
}

double edgeLength(const Solid& solid, int32_t u, int32_t v) {
    const Vec3d d = sub(solid.vertices[u], solid.vertices[v]);
    return std::sqrt(dot(d, d));
}

void faceAngles(const Solid& solid, double degrees[3]) {
    // Each face has one edge of each pair: face 0's edges v1 v2, v0 v1, v0 v2.
    const double side[3] = {edgeLength(solid, 1, 2), edgeLength(solid, 0, 1), edgeLength(solid, 0, 2)};
    for (int32_t k = 0; k < 3; ++k) {
        const double p = side[(k + 1) % 3], q = side[(k + 2) % 3];
        degrees[k] = std::acos((p * p + q * q - side[k] * side[k]) / (2.0 * p * q)) * 180.0 / kPi;
    }
}

bool parseShape(const std::string& text, double proportions[3], std::string& why) {
    const char* p = text.c_str();
    for (int32_t k = 0; k < 3; ++k) {
        char* end = nullptr;
        proportions[k] = std::strtod(p, &end);
        const char expected = k < 2 ? ':' : '\0';
        if (end == p || *end != expected) {
            why = "needs three numbers A:B:C, such as 1:1:2";
            return false;
        }
        if (!std::isfinite(proportions[k]) || proportions[k] <= 0.0) {
            why = "needs three positive numbers A:B:C";
            return false;
        }
        p = end + 1;
    }
    const double low = std::min({proportions[0], proportions[1], proportions[2]});
    const double high = std::max({proportions[0], proportions[1], proportions[2]});
    if (high > kShapeRatioLimit * low) {
        why = "proportions must lie within 1:8 of each other";
        return false;
    }
    return true;
}

void keepShapeReadable(double proportions[3], int32_t changed) {
    const double p = proportions[(changed + 1) % 3], q = proportions[(changed + 2) % 3];
    const double low = std::max(p, q) / kShapeRatioLimit, high = std::min(p, q) * kShapeRatioLimit;
    proportions[changed] = std::min(std::max(proportions[changed], low), high);
}

Point2d netToFlat(const Solid& solid, Point2d p) {
    const Matrix2d& m = solid.flatMap;
    return {m.m00 * p.x + m.m01 * p.y, m.m10 * p.x + m.m11 * p.y};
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
