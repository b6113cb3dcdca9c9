#pragma once
// Invariants of a triangulated clockwise outline (points in outline order, edges i -> i + 1).
#include <string>
#include <vector>

#include "math/index_records.h"
#include "math/vecmath.h"
#include "triangulate/outline_completion.h"

// Empty when the triangles tile the outline: the triangulation's own tiling check
// (tilingFault), then the geometry it implies for a simple outline, total area equal to the
// outline's and no triangle's centre outside it. Otherwise what is wrong.
std::string outlineTilingFault(const std::vector<Point2d>& outline,
                               const std::vector<IndexTriple>& triangles);
