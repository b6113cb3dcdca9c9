/*
 * Lays a development's regions out through the placement tree. placementWalk orders the tree
 * depth-first from region 0. hingeSteps and centringSteps describe a placement as turns, shifts
 * and a plane map, which stepMatrix turns into 4×4 matrices. regionFlatFrames composes these down
 * the walk, each child building on its parent's hinge.
 */
#include "spread/development_geometry.h"

namespace {

FrameStep turnStep(double degrees, Vec3d axis) { return {FrameStepKind::turn, degrees, axis, {}}; }
FrameStep shiftStep(double x, double y) { return {FrameStepKind::shift, 0.0, {x, y, 0.0}, {}}; }

}  // namespace

std::vector<PlacementVisit> placementWalk(const Development& development) {
    const size_t count = development.regions.size();
    std::vector<PlacementVisit> order;
    // No regions, or fewer placements than regions, gives an empty walk.
    if (count == 0 || development.placements.size() < count) return order;
    std::vector<char> met(count, 0);
    struct Open {
        int32_t region;
        size_t nextChild;
    };
    // An explicit stack, each entry keeping its next child, visits in preorder, with depth 0 for
    // the root. Children that are out of range or already met are skipped, so repeats cannot loop.
    std::vector<Open> stack{{0, 0}};
    order.push_back({0, -1, 0});
    met[0] = 1;
    while (!stack.empty()) {
        Open& top = stack.back();
        const std::vector<uint32_t>& children = development.placements[top.region].children;
        if (top.nextChild >= children.size()) {
            stack.pop_back();
            continue;
        }
        const uint32_t child = children[top.nextChild++];
        if (child >= count || met[child]) continue;
        met[child] = 1;
        const int32_t parent = top.region;
        order.push_back({static_cast<int32_t>(child), parent, static_cast<int32_t>(stack.size())});
        stack.push_back({static_cast<int32_t>(child), 0});
    }
    return order;
}

HingeSteps hingeSteps(const RegionPlacement& p, double foldDegrees) {
    const double toDegrees = 180.0 / kPi;
    // Stored turns are radians, negated and converted to degrees. With foldDegrees 0 the middle
    // turn is the identity, which leaves the child flat beside its parent.
    return {{turnStep(-p.parentTurn * toDegrees, {0.0, 0.0, 1.0}), shiftStep(0.0, p.hingeOffset),
             turnStep(foldDegrees, {1.0, 0.0, 0.0}), shiftStep(0.0, p.hingeOffset),
             turnStep(-p.childTurn * toDegrees, {0.0, 0.0, 1.0})}};
}

CentringSteps centringSteps(const RegionPlacement& p) {
    return {{shiftStep(p.centreShift.x, p.centreShift.y), {FrameStepKind::planeMap, 0.0, {}, p.matrix},
             shiftStep(p.netShift.x, p.netShift.y)}};
}

Mat4 stepMatrix(const FrameStep& step) {
    switch (step.kind) {
        case FrameStepKind::turn:
            return rotation4(step.degrees * kPi / 180.0, step.vector.x, step.vector.y, step.vector.z);
        case FrameStepKind::shift:
            return translation4(step.vector.x, step.vector.y, step.vector.z);
        case FrameStepKind::planeMap:
            break;
    }
    // planeMap breaks out of the switch to reach this.
    return mat4Of(matrix2ToGl(step.planeMap));
}

Point2d centredPoint(const RegionPlacement& placement, Point2d net) {
    return applyToPlane(followedBy(identity4(), centringSteps(placement).steps), net);
}

Point2d inParentFrame(const RegionPlacement& child, Point2d net) {
    const Mat4 hinge = followedBy(identity4(), hingeSteps(child, 0.0).steps);
    return applyToPlane(followedBy(hinge, centringSteps(child).steps), net);
}

std::vector<Mat4> regionFlatFrames(const Development& development) {
    std::vector<Mat4> hinge(development.regions.size(), identity4());
    std::vector<Mat4> flat(development.regions.size(), identity4());
    for (const PlacementVisit& v : placementWalk(development)) {
        const RegionPlacement& p = development.placements[v.region];
        // Preorder puts the parent's hinge before the child's; regions never met keep the
        // identity.
        if (v.parent >= 0) hinge[v.region] = followedBy(hinge[v.parent], hingeSteps(p, 0.0).steps);
        flat[v.region] = followedBy(hinge[v.region], centringSteps(p).steps);
    }
    return flat;
}

Matrix2d shapeFrame(const Development& development, const Solid& solid) {
    const Matrix2d& regular =
        development.placements.empty() ? regularSolid().flatMap : development.placements[0].matrix;
    return solid.flatMap.multiply(regular.inverse());
}

LandingPlace landingPlace(int32_t i, int32_t j, double unit, double progress) {
    const double rowHeight = regularSolid().flatMap.m11;
    // j is rounded down to even, so j = 2 and 3 share row 2, and j = -1 gives -2; odd j adds a
    // half turn and a step. For i = 1, j = 3 and unit and progress 1, the offset is (3, 2 ×
    // rowHeight).
    const int32_t row = j - (j & 1);
    LandingPlace place;
    place.offset = {unit * progress * (2.0 * i + 0.5 * row), unit * progress * rowHeight * row};
    place.halfTurn = (j & 1) != 0;
    if (place.halfTurn) place.step = {unit * progress, -unit * (2.0 * rowHeight) * progress / 3.0};
    return place;
}
