#include "triangulate/exterior_removal.h"

#include <algorithm>
#include <cstdint>

#include "triangulate/tri_edges.h"

namespace {

constexpr int8_t kUndecided = 0;
constexpr int8_t kInside = -1;
constexpr int8_t kOutside = 1;

// Up to this many triangles, scanning them all costs less than building the edge index.
constexpr size_t kFewTriangles = 32;

bool holdsKey(const uint64_t* keys, uint64_t key) {
    return keys[0] == key || keys[1] == key || keys[2] == key;
}

}  // namespace

// Marks come out the same as with full scans of every constraint in turn: a triangle with a
// constraint side takes its mark from the first constraint it holds, in either direction; the
// flood then enters only triangles still undecided, which are exactly those without a constraint
// side, and reaches the same closure in any order. Here the edge index finds the triangles.
void ExteriorRemover::mark(const std::vector<IndexTriple>& triangles,
                           const std::vector<IndexPair>& constraints) {
    edges.rebuild(triangles);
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
    }
    while (!stack.empty()) {
        const IndexTriple g = triangles[size_t(stack.back())];
        stack.pop_back();
        for (int k = 0; k < 3; ++k) {
            const IndexPair e = triangleEdge(g, k);
            edges.forEach(e.b, e.a, [&](int32_t d) {
                if (marks[d] != kUndecided) return;
                marks[d] = kOutside;
                stack.push_back(d);
            });
        }
    }
}

// The same marks, the same way, with scans instead of the index.
void ExteriorRemover::markByScan(const std::vector<IndexTriple>& triangles,
                                 const std::vector<IndexPair>& constraints) {
    const size_t count = triangles.size();
    uint64_t keys[3 * kFewTriangles];  // per triangle: its three directed edges
    for (size_t i = 0; i < count; ++i) {
        for (int k = 0; k < 3; ++k) {
            const IndexPair e = triangleEdge(triangles[i], k);
            keys[3 * i + size_t(k)] = directedKey(e.a, e.b);
        }
    }
    constraintKeys.resize(2 * constraints.size());
    for (size_t c = 0; c < constraints.size(); ++c) {
        constraintKeys[2 * c] = directedKey(constraints[c].a, constraints[c].b);
        constraintKeys[2 * c + 1] = directedKey(constraints[c].b, constraints[c].a);
    }
    marks.assign(count, kUndecided);
    stack.clear();
    for (size_t i = 0; i < count; ++i) {
        const uint64_t* held = &keys[3 * i];
        for (size_t c = 0; c < constraintKeys.size(); c += 2) {
            if (holdsKey(held, constraintKeys[c])) {
                marks[i] = kInside;
                break;
            }
            if (holdsKey(held, constraintKeys[c + 1])) {
                marks[i] = kOutside;
                stack.push_back(int32_t(i));
                break;
            }
        }
    }
    while (!stack.empty()) {
        const IndexTriple g = triangles[size_t(stack.back())];
        stack.pop_back();
        const uint64_t across[3] = {directedKey(g.b, g.a), directedKey(g.c, g.b),
                                    directedKey(g.a, g.c)};
        for (size_t d = 0; d < count; ++d) {
            const uint64_t* held = &keys[3 * d];
            if (marks[d] != kUndecided ||
                (!holdsKey(held, across[0]) && !holdsKey(held, across[1]) &&
                 !holdsKey(held, across[2]))) {
                continue;
            }
            marks[d] = kOutside;
            stack.push_back(int32_t(d));
        }
    }
}

void ExteriorRemover::remove(std::vector<IndexTriple>& triangles,
                             const std::vector<IndexPair>& constraints) {
    if (constraints.empty()) return;
    if (triangles.size() <= kFewTriangles) {
        markByScan(triangles, constraints);
    } else {
        mark(triangles, constraints);
    }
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
