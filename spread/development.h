#pragma once
// The spreading pipeline driver: a complete cut turned into per-face pieces, paired face
// boundaries, region loops, triangulated regions and their placement.
#include <cstdint>
#include <vector>

#include "engine/cut_engine.h"

// One stretch of a face's boundary, walked counter-clockwise: the corner it starts at and
// the edge that follows, whose points are taken in ascending (+1) or descending (-1) order.
struct FaceBoundaryEntry {
    int32_t corner = 0;
    int32_t edge = 0;
    int32_t direction = 1;
};

extern const FaceBoundaryEntry faceBoundaryTable[4][3];

// Squared distance from (1, -1): equal on both net copies of a point of the glued edges and
// monotonic along every edge, so it orders the points of one edge in either copy.
double edgeSortKey(Point2d p);

// Node indices of the edge points of each edge 0..5 in ascending edgeSortKey; points with
// equal keys keep their creation order.
std::vector<std::vector<int32_t>> sortedEdgePoints(const std::vector<CutNode>& nodes);

// The net copy of (x, y) that lies on the given face's side (x mirrored to 2 - x where the
// face holds the other copy); unchanged for a face outside 0..3.
Point2d faceLocalCopy(double x, double y, int32_t face);
