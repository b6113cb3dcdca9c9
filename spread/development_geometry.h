#pragma once
// Where a development's regions and copies lie, worked out here once for the drawing, the printed
// sheets and the checker: the walk of the placement tree, each region's frame in the flat copy,
// the map of the regular flat copy to another solid's, and the lattice of landed copies.
// Composed as the drawing composes its transforms, so every reader gets the same doubles.
#include <cstdint>
#include <vector>

#include "engine/solid.h"
#include "math/mat4.h"
#include "spread/development.h"

struct PlacementVisit {
    int32_t region = 0;
    int32_t parent = -1;  // -1 for region 0
    int32_t depth = 0;    // hinges between the region and region 0
};

// The placement tree depth-first from region 0, each region's children in their order: the
// order the copies' regions are drawn in. A child out of range or met before is passed over,
// so every region comes at most once. Empty without regions or with too few placements.
std::vector<PlacementVisit> placementWalk(const Development& development);

// One step of a region's transform as the drawing issues it: a turn in degrees about an axis,
// a shift, or a linear map of the plane.
enum class FrameStepKind { turn, shift, planeMap };
struct FrameStep {
    FrameStepKind kind = FrameStepKind::shift;
    double degrees = 0.0;
    Vec3d vector;  // the turn's axis or the shift
    Matrix2d planeMap;
};
// From a region's parent's hinge frame to its own, the hinge folded by `foldDegrees` (0: flat).
struct HingeSteps {
    FrameStep steps[5];
};
HingeSteps hingeSteps(const RegionPlacement& placement, double foldDegrees);
// From a region's hinge frame to its net coordinates: the face centred on the unit triangle.
struct CentringSteps {
    FrameStep steps[3];
};
CentringSteps centringSteps(const RegionPlacement& placement);
// m followed by the steps, each multiplied on the right.
template <size_t N>
Mat4 followedBy(Mat4 m, const FrameStep (&steps)[N]);

// A region's net point in its hinge frame: on the unit triangle centred at the origin.
Point2d centredPoint(const RegionPlacement& placement, Point2d net);
// A region's net point in its parent's hinge frame, with the hinge between them flat.
Point2d inParentFrame(const RegionPlacement& child, Point2d net);

// Each region's net coordinates to the flat copy's frame (every hinge flat, region 0's hinge
// frame the identity). The identity for a region the walk does not reach.
std::vector<Mat4> regionFlatFrames(const Development& development);

// The regular flat copy's frame taken to the solid's flat plane: region 0's face stands in the
// regular frame as its placement lays it, and the solid lays the same lattice by its own flat
// map. The identity (up to rounding) for the regular solid.
Matrix2d shapeFrame(const Development& development, const Solid& solid);

// Where copy (i, j) of the landed lattice lies, with `unit` per face edge, taken `progress` of
// the way from the origin (1: landed). Rows are the regular solid's row height apart and shift
// half a column each; copies of odd rows are turned by a half-turn.
struct LandingPlace {
    Point2d offset;         // the place of the even row at or below j
    bool halfTurn = false;  // odd j: then stepped by `step` and turned
    Point2d step;
};
LandingPlace landingPlace(int32_t i, int32_t j, double unit, double progress);

Mat4 stepMatrix(const FrameStep& step);

template <size_t N>
Mat4 followedBy(Mat4 m, const FrameStep (&steps)[N]) {
    for (const FrameStep& step : steps) m = mul4(m, stepMatrix(step));
    return m;
}
