#pragma once
// Topology of the net: the strip 0 <= x <= 2, 0 <= y <= 1 holding the four faces as triangles,
// its outer edges glued. Free functions without state.
//
// Faces (net corners):  0: (0,0) (1,0) (0,1)   1: (1,0) (1,1) (0,1)
//                       2: (1,0) (2,0) (1,1)   3: (2,0) (2,1) (1,1)
// Edges: 0 = x 0|2 (faces 0|3, glued by x +- 2), 1 = x 1 (faces 1|2),
//        2 = y 0 (faces 0|2, half-turn about (1,0)), 3 = y 1 (faces 1|3, half-turn about (1,1)),
//        4 = x+y 1 (faces 0|1), 5 = x+y 2 (faces 2|3).
#include <cstdint>

#include "engine/solid.h"
#include "math/vecmath.h"


// Outcome of the directed crossing test of a move with a segment.
struct SegmentCrossing {
    int32_t found = 0;
    Point2d point;
};

// Outcome of a move from p to q between two points of the net.
// edge -1: both points lie in one face (found 0, fromSide and toSide untouched).
// edge >= 0, found 1: the move crosses that edge at fromSide (seen from p's face), which is
//   the surface point toSide seen from q's face.
// edge >= 0, found 0: the two faces share that edge but no crossing was found (points
//   outside their faces, non-finite input); fromSide and toSide are then both p.
struct BoundaryCrossing {
    int32_t edge = -1;
    int32_t found = 0;
    Point2d fromSide;
    Point2d toSide;
};

// Tetrahedron edge shared by faces a and b, -1 when a == b (or either is out of range).
int32_t edgeBetweenFaces(int32_t a, int32_t b);

// Vertex whose lattice point lies strictly within tolerance of p, measured in the
// equilateral image of the net; -1 when none.
int32_t snapToVertex(Point2d p, float tolerance);

// Canonical net point of vertex v: (v mod 2, v div 2).
Point2d vertexPoint(int32_t v);

// True when p is exactly one of the six lattice points.
bool isLatticePoint(Point2d p);

// Directed crossing of the move a -> b with the segment s0 -> s1: a must lie on or left
// of the directed line, b on or right of it; end points count. A move lying on the
// segment's line finds nothing.
SegmentCrossing segmentCrossing(Point2d a, Point2d b, Point2d s0, Point2d s1);

// Where the move p -> q leaves p's face through the edge it shares with q's face on the
// solid, even if the straight net line would run through a third face.
BoundaryCrossing crossBoundary(Point2d p, Point2d q);

// True when the segment a -> b lies on one of the seven net lines
// (x = 0, 1, 2; y = 0, 1; x + y = 1, 2) within 1e-10; with a == b, when a lies on one.
bool segmentOnNetLine(Point2d a, Point2d b);
