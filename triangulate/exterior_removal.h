#pragma once
// Deletes the triangles outside a clockwise constraint polygon, telling sides by edge direction.
#include <cstdint>
#include <vector>

#include "math/index_records.h"
#include "triangulate/tri_edges.h"

// A triangle holding a constraint a->b in that direction is inside, one holding b->a outside;
// outside spreads to neighbours that have no constraint side. Removal moves the last triangle
// into each freed place. No constraints: nothing is removed.
void removeExteriorTriangles(std::vector<IndexTriple>& triangles,
                             const std::vector<IndexPair>& constraints);

// The same, keeping its working lists from one call to the next (for the many small cavities).
class ExteriorRemover {
public:
    void remove(std::vector<IndexTriple>& triangles, const std::vector<IndexPair>& constraints);

private:
    void mark(const std::vector<IndexTriple>& triangles, const std::vector<IndexPair>& constraints);
    // The same marks by scanning every triangle: cheaper than an index for a handful.
    void markByScan(const std::vector<IndexTriple>& triangles,
                    const std::vector<IndexPair>& constraints);

    DirectedEdgeIndex edges;
    std::vector<uint64_t> constraintKeys;  // per constraint: along, against
    std::vector<int8_t> marks;    // per triangle
    std::vector<int32_t> stack;
};
