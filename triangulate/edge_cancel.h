#pragma once
// Cancelling the inner edges of a set of removed triangles, leaving the hole's boundary.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "math/index_records.h"

// An edge as one number. Cancelled entries (-1, -1) never equal a live edge's number, since
// vertices are not negative.
inline uint64_t packedEdge(const IndexPair& e) {
    static_assert(sizeof(IndexPair) == sizeof(uint64_t), "an edge packs into one number");
    uint64_t key;
    std::memcpy(&key, &e, sizeof key);
    return key;
}

// The same cancelling by comparing every pair j < k in order: cheapest for a handful of edges,
// and defined here to be inlined into the small cavities' loops. Vertices must not be negative.
inline void cancelPairsByScan(IndexPair* edges, size_t count, bool sameDirectionToo) {
    for (size_t j = 0; j < count; ++j) {
        if (edges[j].a < 0) continue;
        const uint64_t same = packedEdge(edges[j]);
        const uint64_t reversed = (same << 32) | (same >> 32);
        for (size_t k = j + 1; k < count; ++k) {
            const uint64_t key = packedEdge(edges[k]);
            if (key != reversed && !(sameDirectionToo && key == same)) continue;
            edges[j] = IndexPair{-1, -1};
            edges[k] = IndexPair{-1, -1};
            break;
        }
    }
}

inline void cancelPairsByScan(std::vector<IndexPair>& edges, bool sameDirectionToo) {
    cancelPairsByScan(edges.data(), edges.size(), sameDirectionToo);
}

// Keeps its lists between calls, so repeated cancelling allocates nothing.
class EdgeCanceller {
public:
    // For every live entry j in order, the first live later entry that is j reversed (or, with
    // `sameDirectionToo`, equal to j) is cancelled together with j. Cancelled entries become
    // (-1, -1). The same outcome as comparing every pair j < k in order, without the quadratic
    // cost. Vertices must not be negative.
    void cancelPairs(std::vector<IndexPair>& edges, bool sameDirectionToo);

private:
    // Entries are grouped where any partner of theirs is too: when they are few, in buckets by
    // their two ends, as bit masks of their positions (no lists needed); else in chains by their
    // lower vertex.
    void cancelByChains(std::vector<IndexPair>& edges, bool sameDirectionToo);

    std::vector<int32_t> firstOf;  // per vertex: first entry of its group, -1 between calls
    std::vector<int32_t> next;     // per entry: the next entry of its group, ascending
    std::vector<int32_t> groupOf;  // per entry: its lower vertex
};
