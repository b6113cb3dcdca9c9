#pragma once
// Edge keys and a lookup from directed edges to the triangles that hold them.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "math/index_records.h"

inline uint64_t directedKey(int32_t from, int32_t to) {
    return (uint64_t(uint32_t(from)) << 32) | uint64_t(uint32_t(to));
}

inline uint64_t undirectedKey(int32_t u, int32_t v) {
    return u < v ? directedKey(u, v) : directedKey(v, u);
}

// The three directed edges of a triangle, in the order t0->t1, t1->t2, t2->t0.
inline IndexPair triangleEdge(const IndexTriple& t, int k) {
    return k == 0 ? IndexPair{t.a, t.b} : k == 1 ? IndexPair{t.b, t.c} : IndexPair{t.c, t.a};
}

// Appends the three directed edges of a triangle, in that order.
inline void appendTriangleEdges(const IndexTriple& t, std::vector<IndexPair>& edges) {
    edges.push_back({t.a, t.b});
    edges.push_back({t.b, t.c});
    edges.push_back({t.c, t.a});
}

inline bool containsDirected(const IndexTriple& t, int32_t from, int32_t to) {
    return (t.a == from && t.b == to) || (t.b == from && t.c == to) || (t.c == from && t.a == to);
}

// Positions of the triangles holding each directed edge, in ascending position order.
class DirectedEdgeIndex {
public:
    DirectedEdgeIndex() = default;
    explicit DirectedEdgeIndex(const std::vector<IndexTriple>& triangles) { rebuild(triangles); }
    // Indexes these triangles instead, keeping the storage.
    void rebuild(const std::vector<IndexTriple>& triangles);
    // Visits the positions of the triangles that hold from->to.
    template <class Visit>
    void forEach(int32_t from, int32_t to, Visit&& visit) const {
        if (from < 0 || size_t(from) + 1 >= firstOf.size()) return;
        for (int32_t i = firstOf[from]; i < firstOf[from + 1]; ++i) {
            if (entries[i].to == to) visit(entries[i].triangle);
        }
    }

private:
    // Grouped by the edge's first vertex, positions ascending within a group.
    struct Entry {
        int32_t to;
        int32_t triangle;
    };
    std::vector<int32_t> firstOf;  // per vertex, and one past the last: start of its group
    std::vector<Entry> entries;
    std::vector<int32_t> filled;  // scratch while rebuilding
};
