#pragma once
// Deletes the triangles outside a clockwise constraint polygon, telling sides by edge direction.
#include <vector>

#include "engine/cut_engine.h"

// A triangle holding a constraint a->b in that direction is inside, one holding b->a outside;
// outside spreads to neighbours that have no constraint side. Removal moves the last triangle
// into each freed place. No constraints: nothing is removed.
void removeExteriorTriangles(std::vector<IndexTriple>& triangles,
                             const std::vector<IndexPair>& constraints);
