#pragma once
// 4x4 matrices composed as OpenGL composes them (column-major, each step multiplied on the
// right), so that the model, the printed sheets and the drawing place geometry with the same
// doubles.
#include <array>
#include <cmath>

#include "math/vecmath.h"

using Mat4 = std::array<double, 16>;  // column-major, like OpenGL

inline Mat4 identity4() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

inline Mat4 mul4(const Mat4& a, const Mat4& b) {
    Mat4 r{};
    for (int c = 0; c < 4; ++c)
        for (int rr = 0; rr < 4; ++rr) {
            double s = 0;
            for (int k = 0; k < 4; ++k) s += a[4 * k + rr] * b[4 * c + k];
            r[4 * c + rr] = s;
        }
    return r;
}

inline Vec3d apply4(const Mat4& m, double x, double y, double z) {
    return {m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
            m[2] * x + m[6] * y + m[10] * z + m[14]};
}

inline Point2d applyToPlane(const Mat4& m, Point2d p) {
    const Vec3d v = apply4(m, p.x, p.y, 0.0);
    return {v.x, v.y};
}

// The identity with three diagonal or translation entries replaced, as glScaled and
// glTranslated build them.
inline Mat4 replaced4(int i, int j, int k, double x, double y, double z) {
    Mat4 t = identity4();
    t[i] = x;
    t[j] = y;
    t[k] = z;
    return t;
}
inline Mat4 translation4(double x, double y, double z) { return replaced4(12, 13, 14, x, y, z); }
inline Mat4 scaling4(double x, double y, double z) { return replaced4(0, 5, 10, x, y, z); }

// Turn by `radians` about the axis (x, y, z), as glRotated builds it.
inline Mat4 rotation4(double radians, double x, double y, double z) {
    const double len = std::sqrt(x * x + y * y + z * z);
    x /= len;
    y /= len;
    z /= len;
    const double c = std::cos(radians), s = std::sin(radians);
    return {x * x * (1 - c) + c,     y * x * (1 - c) + z * s, x * z * (1 - c) - y * s, 0,
            x * y * (1 - c) - z * s, y * y * (1 - c) + c,     y * z * (1 - c) + x * s, 0,
            x * z * (1 - c) + y * s, y * z * (1 - c) - x * s, z * z * (1 - c) + c,     0,
            0,                       0,                       0,                       1};
}

inline Mat4 mat4Of(const GlMatrix& m) {
    Mat4 t;
    for (int i = 0; i < 16; ++i) t[i] = m.g[i];
    return t;
}

inline GlMatrix glMatrixOf(const Mat4& m) {
    GlMatrix g;
    for (int i = 0; i < 16; ++i) g.g[i] = m[i];
    return g;
}
