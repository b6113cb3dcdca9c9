#pragma once
// Replays a copy's transforms in software, composing them as OpenGL does, so that geometry
// can be placed without a display.
#include <vector>

#include "engine/solid.h"
#include "math/mat4.h"
#include "render/piece.h"

// The matrix stack of a walk; region() is left to the user.
class MatrixReplay : public PieceSink {
public:
    MatrixReplay() { stack_.push_back(identity4()); }
    void pushMatrix() override { stack_.push_back(stack_.back()); }
    void popMatrix() override { stack_.pop_back(); }
    void translate(double x, double y, double z) override { multiply(translation4(x, y, z)); }
    void rotate(double degrees, double x, double y, double z) override {
        multiply(rotation4(degrees * kPi / 180.0, x, y, z));
    }
    void scale(double x, double y, double z) override { multiply(scaling4(x, y, z)); }
    void multMatrix(const GlMatrix& m) override { multiply(mat4Of(m)); }
    const Mat4& top() const { return stack_.back(); }
    size_t depth() const { return stack_.size(); }

private:
    void multiply(const Mat4& m) { stack_.back() = mul4(stack_.back(), m); }
    std::vector<Mat4> stack_;
};
