#include "render/piece.h"

#include <cmath>
#include <vector>

#include "engine/solid.h"

namespace {

constexpr double latticeUnit = kLatticeUnit;
constexpr double kLatticeDepth = -3.0;

// Odd rows hold copies turned by a half-turn, which they spin through while flying.
void latticePlace(PieceSink& sink, double m, int32_t i, int32_t j) {
    const double rowHeight = regularSolid().flatMap.m11;
    if ((j & 1) == 0) {
        sink.translate(latticeUnit * m * (2.0 * i + 0.5 * j), latticeUnit * m * rowHeight * j,
                       kLatticeDepth * m);
        return;
    }
    sink.translate(latticeUnit * m * (2.0 * i + 0.5 * (j - 1)),
                   latticeUnit * m * rowHeight * (j - 1), kLatticeDepth * m);
    sink.translate(latticeUnit * m, -latticeUnit * (2.0 * rowHeight) * m / 3.0, 0.0);
    sink.rotate(180.0 * m, 0.0, 0.0, 1.0);
}

void orientTowardsSolid(PieceSink& sink, const Quatd& orientation, double a) {
    Quatd q1 = quatFromAxisAngle({1.0, 1.0, 0.0}, -0.5 * regularSolid().hingeTurns[0]);
    Quatd q2 = quatFromAxisAngle({0.0, 0.0, 1.0}, kPi * 0.9166666666666666);
    Quatd target = quatMultiply(quatMultiply(orientation, q1), q2);
    Quatd r = quatSlerp(Quatd{0.0, 0.0, 0.0, 1.0}, target, a);
    sink.multMatrix(matrix3ToGl(quatToMatrix3(r)));
}

void hingeToParent(PieceSink& sink, const RegionPlacement& p, double a, int32_t depth) {
    const double toDegrees = 180.0 / kPi;
    sink.rotate(-p.parentTurn * toDegrees, 0.0, 0.0, 1.0);
    sink.translate(0.0, p.hingeOffset, 0.0);
    sink.rotate(std::pow(a, depth + 1) * regularSolid().hingeTurns[0] * toDegrees, 1.0, 0.0, 0.0);
    sink.translate(0.0, p.hingeOffset, 0.0);
    sink.rotate(-p.childTurn * toDegrees, 0.0, 0.0, 1.0);
}

void visitRegion(PieceSink& sink, const CutEngine& engine, int32_t r, double a, int32_t depth) {
    const RegionPlacement& p = engine.placements[r];
    if (r != 0) hingeToParent(sink, p, a, depth);
    sink.pushMatrix();
    sink.translate(p.centreShift.x, p.centreShift.y, 0.0);
    sink.multMatrix(matrix2ToGl(p.matrix));
    sink.translate(p.netShift.x, p.netShift.y, 0.0);
    sink.region(r);
    sink.popMatrix();
}

struct WalkFrame {
    int32_t region;
    size_t nextChild;
};

}  // namespace

// Depth-first over the placement tree from region 0, with an explicit stack.
void walkPlacementTree(PieceSink& sink, const CutEngine& engine, double a) {
    const size_t regionCount = engine.regions.size();
    if (engine.placements.size() < regionCount) return;
    std::vector<WalkFrame> stack;
    visitRegion(sink, engine, 0, a, 0);
    stack.push_back({0, 0});
    while (!stack.empty()) {
        WalkFrame& top = stack.back();
        const std::vector<uint32_t>& children = engine.placements[top.region].children;
        if (top.nextChild < children.size()) {
            uint32_t child = children[top.nextChild++];
            if (child >= regionCount) continue;
            int32_t depth = static_cast<int32_t>(stack.size());
            sink.pushMatrix();
            visitRegion(sink, engine, static_cast<int32_t>(child), a, depth);
            stack.push_back({static_cast<int32_t>(child), 0});
        } else {
            stack.pop_back();
            if (!stack.empty()) sink.popMatrix();
        }
    }
}

void walkCopyFrame(PieceSink& sink, const Quatd& orientation, double a, int32_t i, int32_t j,
                   Vec3d shift, double shrink) {
    const double m = 1.0 - a;
    latticePlace(sink, m, i, j);
    sink.translate(a * shift.x, a * shift.y, a * shift.z);
    orientTowardsSolid(sink, orientation, a);
    const double sc = (shrink - 1.0) * a + 1.0;
    sink.scale(sc, sc, sc);
    sink.translate(0.0, 0.0, std::sqrt(1.0 / 3.0));
    const double k = latticeUnit + (2.0 * std::sqrt(2.0) - latticeUnit) * a;
    sink.scale(k, k, -k);
}

void walkPiece(PieceSink& sink, const Quatd& orientation, const CutEngine& engine, double a,
               int32_t i, int32_t j, Vec3d shift, double shrink) {
    if (engine.regions.empty()) return;
    sink.pushMatrix();
    walkCopyFrame(sink, orientation, a, i, j, shift, shrink);
    sink.pushMatrix();
    walkPlacementTree(sink, engine, a);
    sink.popMatrix();
    sink.popMatrix();
}
