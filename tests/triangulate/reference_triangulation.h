#pragma once
// The triangulator written the plain way: every insertion and every constraint scans the whole
// triangle list, exterior removal scans everything too. The fast version must match it exactly.
#include <vector>

#include "math/index_records.h"
#include "math/vecmath.h"

std::vector<IndexTriple> referenceTriangulation(const std::vector<Point2d>& points,
                                                const std::vector<IndexPair>& edges);
// The same as a triangulator nested `depth` levels deep in others.
std::vector<IndexTriple> nestedTriangulation(const std::vector<Point2d>& points,
                                             const std::vector<IndexPair>& edges, int depth);

// Cancels both entries of every pair j < k, in order, where k is j reversed (or, with
// `sameDirectionToo`, equal to j as it now stands); cancelled entries become (-1, -1).
void referenceCancelPairs(std::vector<IndexPair>& edges, bool sameDirectionToo);

void referenceRemoveExteriorTriangles(std::vector<IndexTriple>& triangles,
                                      const std::vector<IndexPair>& constraints);
