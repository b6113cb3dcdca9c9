#include "triangulate/exterior_removal.h"

#include <algorithm>
#include <cstdint>

#include "triangulate/tri_edges.h"

namespace {

constexpr int8_t kUndecided = 0;
constexpr int8_t kInside = -1;
constexpr int8_t kOutside = 1;

}  // namespace

// Marks come out the same as with full scans: a triangle with a constraint side takes its mark
// from the first constraint it holds, and the flood reaches the same closure in any order.
void ExteriorRemover::mark(const std::vector<IndexTriple>& triangles,
                           const std::vector<IndexPair>& constraints) {
    edges.rebuild(triangles);
    walled.assign(triangles.size(), 0);
    const auto flag = [this](int32_t i) { walled[i] = 1; };
    for (const IndexPair& c : constraints) {
        edges.forEach(c.a, c.b, flag);
        edges.forEach(c.b, c.a, flag);
    }
    marks.assign(triangles.size(), kUndecided);
    stack.clear();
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
}

void ExteriorRemover::remove(std::vector<IndexTriple>& triangles,
                             const std::vector<IndexPair>& constraints) {
    if (constraints.empty()) return;
    mark(triangles, constraints);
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

void removeExteriorTriangles(std::vector<IndexTriple>& triangles,
                             const std::vector<IndexPair>& constraints) {
    ExteriorRemover().remove(triangles, constraints);
}
