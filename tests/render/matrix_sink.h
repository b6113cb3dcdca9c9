#pragma once
// Records where each drawn region's outline points land under a copy's transforms.
#include <vector>

#include "render/matrix_replay.h"
#include "spread/development.h"

struct DrawnRegion {
    int32_t region;
    std::vector<Vec3d> outline;  // the region's outline points, transformed
    Mat4 matrix;
};

class MatrixSink : public MatrixReplay {
public:
    explicit MatrixSink(const CutEngine& engine) : engine_(engine) {}
    void region(int32_t r) override {
        DrawnRegion d{r, {}, top()};
        for (const Point2d& p : currentDevelopment(engine_).regions[r].outline) d.outline.push_back(apply4(top(), p.x, p.y, 0.0));
        drawn.push_back(d);
    }

    std::vector<DrawnRegion> drawn;

private:
    const CutEngine& engine_;
};
