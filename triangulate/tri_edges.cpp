/*
 * Indexes directed edges by counting sort: counts per first vertex become group starts, then each
 * edge fills its group's next slot.
 */
#include "triangulate/tri_edges.h"

#include <algorithm>

void DirectedEdgeIndex::rebuild(const std::vector<IndexTriple>& triangles) {
    int32_t highest = -1;
    for (const IndexTriple& t : triangles) highest = std::max({highest, t.a, t.b, t.c});
    // Slot v+1 counts v's edges, so the running sum makes firstOf[v] the start of v's group.
    firstOf.assign(size_t(highest) + 2, 0);
    for (const IndexTriple& t : triangles) {
        ++firstOf[size_t(t.a) + 1];
        ++firstOf[size_t(t.b) + 1];
        ++firstOf[size_t(t.c) + 1];
    }
    for (size_t v = 1; v < firstOf.size(); ++v) firstOf[v] += firstOf[v - 1];
    entries.resize(triangles.size() * 3);
    filled.assign(firstOf.begin(), firstOf.end() - 1);
    for (size_t i = 0; i < triangles.size(); ++i) {
        for (int k = 0; k < 3; ++k) {
            const IndexPair e = triangleEdge(triangles[i], k);
            // Triangles go in ascending order, so positions ascend within each group.
            entries[size_t(filled[e.a]++)] = {e.b, int32_t(i)};
        }
    }
}
