#include "triangulate/exterior_removal.h"

#include <algorithm>
#include <cstdint>

#include "triangulate/tri_edges.h"

namespace {

constexpr int8_t kUndecided = 0;
constexpr int8_t kInside = -1;
constexpr int8_t kOutside = 1;

std::vector<uint8_t> trianglesWithConstraintSide(const DirectedEdgeIndex& edges,
                                                 size_t triangleCount,
                                                 const std::vector<IndexPair>& constraints) {
    std::vector<uint8_t> flags(triangleCount, 0);
    const auto flag = [&flags](int32_t i) { flags[i] = 1; };
    for (const IndexPair& c : constraints) {
        edges.forEach(c.a, c.b, flag);
        edges.forEach(c.b, c.a, flag);
    }
    return flags;
}

// Marks come out the same as with full scans: a triangle with a constraint side takes its mark
// from the first constraint it holds, and the flood reaches the same closure in any order.
std::vector<int8_t> markTriangles(const std::vector<IndexTriple>& triangles,
                                  const std::vector<IndexPair>& constraints) {
    const DirectedEdgeIndex edges(triangles);
    const std::vector<uint8_t> walled =
        trianglesWithConstraintSide(edges, triangles.size(), constraints);
    std::vector<int8_t> marks(triangles.size(), kUndecided);
    std::vector<int32_t> stack;
    for (const IndexPair& c : constraints) {
        edges.forEach(c.a, c.b, [&](int32_t i) {
            if (marks[i] == kUndecided) marks[i] = kInside;
        });
        edges.forEach(c.b, c.a, [&](int32_t i) {
            if (marks[i] != kUndecided) return;
            marks[i] = kOutside;
            stack.push_back(i);
        });
        while (!stack.empty()) {
            const IndexTriple g = triangles[stack.back()];
            stack.pop_back();
            for (int k = 0; k < 3; ++k) {
                const IndexPair e = triangleEdge(g, k);
                edges.forEach(e.b, e.a, [&](int32_t d) {
                    if (marks[d] != kUndecided || walled[d]) return;
                    marks[d] = kOutside;
                    stack.push_back(d);
                });
            }
        }
    }
    return marks;
}

}  // namespace

void removeExteriorTriangles(std::vector<IndexTriple>& triangles,
                             const std::vector<IndexPair>& constraints) {
    if (constraints.empty()) return;
    std::vector<int8_t> marks = markTriangles(triangles, constraints);
    size_t k = 0;
    while (k < triangles.size()) {
        if (marks[k] != kOutside) {
            ++k;
            continue;
        }
        triangles[k] = triangles.back();
        marks[k] = marks.back();
        triangles.pop_back();
        marks.pop_back();
    }
}
