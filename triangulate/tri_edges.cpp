#include "triangulate/tri_edges.h"

#include <algorithm>

DirectedEdgeIndex::DirectedEdgeIndex(const std::vector<IndexTriple>& triangles) {
    entries.reserve(triangles.size() * 3);
    for (size_t i = 0; i < triangles.size(); ++i) {
        for (int k = 0; k < 3; ++k) {
            const IndexPair e = triangleEdge(triangles[i], k);
            entries.emplace_back(directedKey(e.a, e.b), int32_t(i));
        }
    }
    std::sort(entries.begin(), entries.end());
}

std::pair<size_t, size_t> DirectedEdgeIndex::find(uint64_t key) const {
    const auto lower = std::lower_bound(entries.begin(), entries.end(),
                                        std::make_pair(key, INT32_MIN));
    auto upper = lower;
    while (upper != entries.end() && upper->first == key) ++upper;
    return {size_t(lower - entries.begin()), size_t(upper - entries.begin())};
}
