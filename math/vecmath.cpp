/*
 * Plane and space helpers. Quaternions built by quatFromAxisAngle and composed by quatMultiply
 * rotate points through quatRotate, or become column-major 3x3 matrices that matrix3ToGl widens to
 * 16-entry OpenGL arrays. det3 drives the Cramer's-rule solver solve3x3, which
 * intersectRayTriangle uses for a ray's hit on a triangle.
 */
#include "math/vecmath.h"

#include <cmath>
#include <utility>

namespace {

// Determinant of the 3x3 matrix given by its rows.
double det3(Vec3d r0, Vec3d r1, Vec3d r2) {
    return r0.x * (r1.y * r2.z - r1.z * r2.y) - r0.y * (r1.x * r2.z - r1.z * r2.x) +
           r0.z * (r1.x * r2.y - r1.y * r2.x);
}

}  // namespace

// Shoelace sum, closed by wrapping to index 0; positive for counterclockwise order, zero for an
// empty list. The unit square (0,0),(1,0),(1,1),(0,1) gives 2.
double twiceSignedArea(const std::vector<Point2d>& polygon) {
    const size_t n = polygon.size();
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const Point2d& p = polygon[i];
        const Point2d& q = polygon[(i + 1) % n];
        sum += p.x * q.y - p.y * q.x;
    }
    return sum;
}

Matrix2d Matrix2d::multiply(const Matrix2d& o) const {
    return {m00 * o.m00 + m01 * o.m10, m00 * o.m01 + m01 * o.m11, m10 * o.m00 + m11 * o.m10,
            m10 * o.m01 + m11 * o.m11};
}

// Adjugate over determinant: diag(2, 4) gives diag(0.5, 0.25).
Matrix2d Matrix2d::inverse() const {
    const double det = m00 * m11 - m01 * m10;
    return {m11 / det, -m01 / det, -m10 / det, m00 / det};
}

double distanceToSegment(Point2d p, Point2d a, Point2d b) {
    // Ordering the ends makes the result the same, bit for bit, whichever way round the segment is
    // passed.
    if (b.x < a.x || (b.x == a.x && b.y < a.y)) std::swap(a, b);
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // t is p's projection along a -> b, clamped to the segment. With p = (1, 1), a = (0, 0), b =
    // (2, 0), t = 0.5 and the distance is 1. A zero-length segment measures to a.
    double t = len2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

Vec3d normalize(Vec3d v) {
    double len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // The zero vector has no direction, so it gets the x axis instead of a division by zero.
    if (len == 0.0) return {1.0, 0.0, 0.0};
    return {v.x / len, v.y / len, v.z / len};
}

// Hamilton product with w as the scalar part: the vector part is the cross product plus each
// vector scaled by the other's scalar.
Quatd quatMultiply(const Quatd& a, const Quatd& b) {
    Quatd r;
    r.x = (a.y * b.z - a.z * b.y) + a.w * b.x + b.w * a.x;
    r.y = (a.z * b.x - a.x * b.z) + a.w * b.y + b.w * a.y;
    r.z = (a.x * b.y - a.y * b.x) + a.w * b.z + b.w * a.z;
    r.w = a.w * b.w - (a.x * b.x + a.y * b.y + a.z * b.z);
    return r;
}

Quatd quatFromAxisAngle(Vec3d axis, double angle) {
    Vec3d n = normalize(axis);
    double s = std::sin(angle / 2.0);
    return {n.x * s, n.y * s, n.z * s, std::cos(angle / 2.0)};
}

// q v q*: a rotation of v when q has unit length.
Vec3d quatRotate(const Quatd& q, Vec3d v) {
    Quatd conj{-q.x, -q.y, -q.z, q.w};
    Quatd r = quatMultiply(quatMultiply(q, Quatd{v.x, v.y, v.z, 0.0}), conj);
    return {r.x, r.y, r.z};
}

// Stored column-major: m[1] is row 1, column 0, as matrix3ToGl reads it.
Matrix3d quatToMatrix3(const Quatd& q) {
    double x = q.x, y = q.y, z = q.z, w = q.w;
    Matrix3d r;
    r.m[0] = 1 - 2 * y * y - 2 * z * z;
    r.m[1] = 2 * x * y + 2 * w * z;
    r.m[2] = 2 * x * z - 2 * w * y;
    r.m[3] = 2 * x * y - 2 * w * z;
    r.m[4] = 1 - 2 * x * x - 2 * z * z;
    r.m[5] = 2 * y * z + 2 * w * x;
    r.m[6] = 2 * x * z + 2 * w * y;
    r.m[7] = 2 * y * z - 2 * w * x;
    r.m[8] = 1 - 2 * x * x - 2 * y * y;
    return r;
}

GlMatrix matrix3ToGl(const Matrix3d& m) {
    GlMatrix g;
    for (int i = 0; i < 16; ++i) g.g[i] = 0.0;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) g.g[4 * c + r] = m.m[3 * c + r];
    g.g[15] = 1.0;
    return g;
}

// The 2x2 goes into the upper-left block; g[10] keeps z unchanged.
GlMatrix matrix2ToGl(const Matrix2d& m) {
    GlMatrix g;
    for (int i = 0; i < 16; ++i) g.g[i] = 0.0;
    g.g[0] = m.m00;  // (0,0)
    g.g[4] = m.m01;  // (0,1)
    g.g[1] = m.m10;  // (1,0)
    g.g[5] = m.m11;  // (1,1)
    g.g[10] = 1.0;
    g.g[15] = 1.0;
    return g;
}

Quatd quatSlerp(const Quatd& from, Quatd to, double t) {
    double d = from.x * to.x + from.y * to.y + from.z * to.z + from.w * to.w;
    // q and -q are the same rotation; flipping makes the interpolation take the shorter way.
    if (d < 0.0) {
        to = {-to.x, -to.y, -to.z, -to.w};
        d = -d;
    }
    // Near-parallel ends are blended linearly, which avoids dividing by a tiny sin theta.
    if (d >= 0.95) {
        return {from.x + t * (to.x - from.x), from.y + t * (to.y - from.y),
                from.z + t * (to.z - from.z), from.w + t * (to.w - from.w)};
    }
    double theta = std::acos(d);
    double a = std::sin((1.0 - t) * theta);
    double b = std::sin(t * theta);
    double s = std::sin(theta);
    return {(a * from.x + b * to.x) / s, (a * from.y + b * to.y) / s,
            (a * from.z + b * to.z) / s, (a * from.w + b * to.w) / s};
}

Vec3d solve3x3(const Matrix3d& m, Vec3d r) {
    Vec3d r0{m.m[0], m.m[1], m.m[2]};
    Vec3d r1{m.m[3], m.m[4], m.m[5]};
    Vec3d r2{m.m[6], m.m[7], m.m[8]};
    double d = det3(r0, r1, r2);
    // A singular matrix returns the zero vector.
    if (d == 0.0) return {0.0, 0.0, 0.0};
    double inv = 1.0 / d;
    // Each numerator replaces one column of the matrix with r.
    double dx = det3({r.x, r0.y, r0.z}, {r.y, r1.y, r1.z}, {r.z, r2.y, r2.z});
    double dy = det3({r0.x, r.x, r0.z}, {r1.x, r.y, r1.z}, {r2.x, r.z, r2.z});
    double dz = det3({r0.x, r0.y, r.x}, {r1.x, r1.y, r.y}, {r2.x, r2.y, r.z});
    return {dx * inv, dy * inv, dz * inv};
}

RayHit intersectRayTriangle(Vec3d e, Vec3d p, Vec3d v0, Vec3d v1, Vec3d v2) {
    Vec3d c0 = sub(v1, v0), c1 = sub(v2, v0), c2 = sub(e, p);
    Matrix3d m;
    m.m[0] = c0.x; m.m[1] = c1.x; m.m[2] = c2.x;
    m.m[3] = c0.y; m.m[4] = c1.y; m.m[5] = c2.y;
    m.m[6] = c0.z; m.m[7] = c1.z; m.m[8] = c2.z;
    RayHit hit;
    // A zero determinant, meaning a ray parallel to the plane or a flat triangle, returns hit
    // without found set.
    if (det3({m.m[0], m.m[1], m.m[2]}, {m.m[3], m.m[4], m.m[5]}, {m.m[6], m.m[7], m.m[8]}) == 0.0)
        return hit;
    hit.found = 1;
    hit.stu = solve3x3(m, sub(e, v0));
    return hit;
}
