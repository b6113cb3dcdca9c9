#pragma once
// Replays a copy's transforms in software, as OpenGL would apply them, and records where
// each drawn region's outline points land.
#include <array>
#include <cmath>
#include <vector>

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

struct DrawnRegion {
    int32_t region;
    std::vector<Vec3d> outline;  // the region's outline points, transformed
    Mat4 matrix;
};

class MatrixSink : public PieceSink {
public:
    explicit MatrixSink(const CutEngine& engine) : engine_(engine) { stack_.push_back(identity4()); }
    void pushMatrix() override { stack_.push_back(stack_.back()); }
    void popMatrix() override { stack_.pop_back(); }
    void translate(double x, double y, double z) override {
        Mat4 t = identity4();
        t[12] = x;
        t[13] = y;
        t[14] = z;
        multiply(t);
    }
    void rotate(double degrees, double x, double y, double z) override {
        double len = std::sqrt(x * x + y * y + z * z);
        x /= len;
        y /= len;
        z /= len;
        double a = degrees * 3.141592653589793 / 180.0, c = std::cos(a), s = std::sin(a);
        Mat4 r = {x * x * (1 - c) + c,     y * x * (1 - c) + z * s, x * z * (1 - c) - y * s, 0,
                  x * y * (1 - c) - z * s, y * y * (1 - c) + c,     y * z * (1 - c) + x * s, 0,
                  x * z * (1 - c) + y * s, y * z * (1 - c) - x * s, z * z * (1 - c) + c,     0,
                  0,                       0,                       0,                       1};
        multiply(r);
    }
    void scale(double x, double y, double z) override {
        Mat4 t = identity4();
        t[0] = x;
        t[5] = y;
        t[10] = z;
        multiply(t);
    }
    void multMatrix(const GlMatrix& m) override {
        Mat4 t;
        for (int i = 0; i < 16; ++i) t[i] = m.g[i];
        multiply(t);
    }
    void region(int32_t r) override {
        DrawnRegion d{r, {}, stack_.back()};
        for (const Point2d& p : engine_.regions[r].outline)
            d.outline.push_back(apply4(stack_.back(), p.x, p.y, 0.0));
        drawn.push_back(d);
    }
    size_t depth() const { return stack_.size(); }

    std::vector<DrawnRegion> drawn;

private:
    void multiply(const Mat4& m) { stack_.back() = mul4(stack_.back(), m); }
    const CutEngine& engine_;
    std::vector<Mat4> stack_;
};
