#pragma once
// Replays a copy's transforms in software, composing them as OpenGL does, so that geometry
// can be placed without a display.
#include <array>
#include <cmath>
#include <vector>

#include "engine/solid.h"
#include "render/piece.h"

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

// The matrix stack of a walk; region() is left to the user.
class MatrixReplay : public PieceSink {
public:
    MatrixReplay() { stack_.push_back(identity4()); }
    void pushMatrix() override { stack_.push_back(stack_.back()); }
    void popMatrix() override { stack_.pop_back(); }
    void translate(double x, double y, double z) override { multiplyBy(12, 13, 14, x, y, z); }
    void rotate(double degrees, double x, double y, double z) override {
        double len = std::sqrt(x * x + y * y + z * z);
        x /= len;
        y /= len;
        z /= len;
        double a = degrees * kPi / 180.0, c = std::cos(a), s = std::sin(a);
        Mat4 r = {x * x * (1 - c) + c,     y * x * (1 - c) + z * s, x * z * (1 - c) - y * s, 0,
                  x * y * (1 - c) - z * s, y * y * (1 - c) + c,     y * z * (1 - c) + x * s, 0,
                  x * z * (1 - c) + y * s, y * z * (1 - c) - x * s, z * z * (1 - c) + c,     0,
                  0,                       0,                       0,                       1};
        multiply(r);
    }
    void scale(double x, double y, double z) override { multiplyBy(0, 5, 10, x, y, z); }
    void multMatrix(const GlMatrix& m) override {
        Mat4 t;
        for (int i = 0; i < 16; ++i) t[i] = m.g[i];
        multiply(t);
    }
    const Mat4& top() const { return stack_.back(); }
    size_t depth() const { return stack_.size(); }

private:
    void multiply(const Mat4& m) { stack_.back() = mul4(stack_.back(), m); }
    // By the identity with three entries replaced.
    void multiplyBy(int i, int j, int k, double x, double y, double z) {
        Mat4 t = identity4();
        t[i] = x;
        t[j] = y;
        t[k] = z;
        multiply(t);
    }
    std::vector<Mat4> stack_;
};
