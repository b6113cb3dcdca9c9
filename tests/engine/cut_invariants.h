#pragma once
// The solid behind the net, and the invariants that every captured cut must keep.
#include <string>

#include "engine/cut_engine.h"
#include "engine/solid.h"

// The surface point of net point p read in face f (p may lie on the face's boundary).
Vec3d surfaceOf(Point2d p, int32_t face);

// True when p lies in the closed net triangle of face f, up to tolerance.
bool inClosedFace(Point2d p, int32_t face, double tolerance);

// Shape of one stroke as capture builds it: segments numbered in order, every face
// segment inside its face and off the net lines, points on an edge only where a crossing
// step joins the two net images of one edge point between two face segments, or at a
// vertex. "" when it holds.
// Segments before firstSegment are taken as checked already.
std::string checkStrokeShape(const CutStroke& stroke, size_t firstSegment = 0);

// Everything about the finished strokes: shapes, nodes 0..3+branchCount forming a
// forest, ends at their nodes (vertex ends at the canonical point), branch points, node
// degrees, and no two strokes meeting on the surface except at a node both end at.
// "" when it all holds, else the first violation found.
std::string checkCut(const CutEngine& engine);
