#pragma once
// Small double-precision toolkit shared by the shell, the renderer and the model.
#include <cstdint>
#include <vector>

struct Point2d {
    double x = 0.0;
    double y = 0.0;
};

struct Vec3d {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// Rotation quaternion, vector part first; unit length by construction, never renormalised.
struct Quatd {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 1.0;
};

// Row by row: row 0 = m[0], m[1], m[2].
struct Matrix3d {
    double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};

// Column-major, as glMultMatrixd takes it: element (r, c) at 4c + r.
struct GlMatrix {
    double g[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

// Acts on column vectors; row-major fields.
struct Matrix2d {
    double m00 = 1.0;
    double m01 = 0.0;
    double m10 = 0.0;
    double m11 = 1.0;

    Matrix2d multiply(const Matrix2d& other) const;
    Matrix2d inverse() const;
};

struct RayHit {
    int32_t found = 0;
    Vec3d stu;  // s along V1 - V0, t along V2 - V0, u the fraction from E to P
};

// Larger than any distance, ray parameter or coordinate the program meets: a starting
// "best so far" that every real value beats, and the open end of a search band.
constexpr double kFarAway = 1e300;

inline Vec3d add(Vec3d a, Vec3d b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3d sub(Vec3d a, Vec3d b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3d scale(Vec3d a, double k) { return {a.x * k, a.y * k, a.z * k}; }
inline double dot(Vec3d a, Vec3d b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3d cross(Vec3d a, Vec3d b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Exact equality of both coordinates: the model compares points exactly everywhere but in
// the tolerances it names.
inline bool samePoint(Point2d a, Point2d b) { return a.x == b.x && a.y == b.y; }

// Twice the signed area of the triangle (a, b, c) in plain doubles: negative for clockwise.
inline double twiceSignedArea(Point2d a, Point2d b, Point2d c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}
// Twice the signed area of a closed polygon (the shoelace sum): negative for clockwise.
double twiceSignedArea(const std::vector<Point2d>& polygon);
// Distance from p to the segment ab, the same whichever way round the segment is given (so a
// stretch walked backwards keeps the same points when simplified).
double distanceToSegment(Point2d p, Point2d a, Point2d b);

Vec3d normalize(Vec3d v);
Quatd quatMultiply(const Quatd& a, const Quatd& b);
Quatd quatFromAxisAngle(Vec3d axis, double angle);
Vec3d quatRotate(const Quatd& q, Vec3d v);
Matrix3d quatToMatrix3(const Quatd& q);
GlMatrix matrix3ToGl(const Matrix3d& m);
GlMatrix matrix2ToGl(const Matrix2d& m);
Quatd quatSlerp(const Quatd& from, Quatd to, double t);
Vec3d solve3x3(const Matrix3d& m, Vec3d r);
RayHit intersectRayTriangle(Vec3d e, Vec3d p, Vec3d v0, Vec3d v1, Vec3d v2);
