#pragma once
// Invariants of a triangulated clockwise outline (points in outline order, edges i -> i + 1).
#include <string>
#include <vector>

#include "engine/cut_engine.h"
#include "math/vecmath.h"

std::vector<IndexPair> outlineEdges(size_t n);

// Empty when the triangles tile the outline: n - 2 of them, each clockwise with nonzero area,
// every outline edge present in its direction, every other edge used once each way, total area
// equal to the outline's, and no triangle's centre outside it. Otherwise what is wrong.
std::string outlineTilingFault(const std::vector<Point2d>& outline,
                               const std::vector<IndexTriple>& triangles);
