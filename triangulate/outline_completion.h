#pragma once
// Making sure a clockwise outline ends up covered completely, with its edges kept.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "math/index_records.h"
#include "math/vecmath.h"

// The points in the order of the cycle the edges form, starting at the first edge; empty
// unless the edges are exactly one cycle through every point.
std::vector<int32_t> outlineCycle(size_t pointCount, const std::vector<IndexPair>& edges);

// The edges i -> i + 1 of an outline of n points in order, the last one back to the first.
std::vector<IndexPair> outlineEdges(size_t n);

// The one outline-tiling check, shared by the completion below and the tests: what keeps
// `triangles` from tiling the outline, or nullptr when they do. They tile it when there are
// cycle size - 2 triangles, each clockwise with nonzero area, whose edges cancel in pairs except
// the outline's own edges, each once in its direction.
const char* tilingFault(const std::vector<Point2d>& points, const std::vector<int32_t>& cycle,
                        const std::vector<IndexTriple>& triangles);

// tilingFault(points, cycle, triangles) == nullptr.
bool tilesOutline(const std::vector<Point2d>& points, const std::vector<int32_t>& cycle,
                  const std::vector<IndexTriple>& triangles);

// How ear clipping finds the corners inside a candidate ear: through a grid of the corners
// left, or by testing each of them (the plain definition, which the tests compare against).
enum class EarSearch { grid, plainScan };

// Ear clipping with exact orientation tests; collinear runs and points touching at a corner are
// fine. Returns false (and leaves `triangles` partial) when the outline is not simple.
bool clipOutlineEars(const std::vector<Point2d>& points, const std::vector<int32_t>& cycle,
                     std::vector<IndexTriple>& triangles, EarSearch search = EarSearch::grid);

// When the edges are one clockwise cycle through all points: all points collinear give no
// triangles, and triangles that do not tile the outline are replaced by its ear clipping.
void completeOutlineTriangulation(const std::vector<Point2d>& points,
                                  const std::vector<IndexPair>& edges,
                                  std::vector<IndexTriple>& triangles);
