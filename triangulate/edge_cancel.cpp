#include "triangulate/edge_cancel.h"

#include <algorithm>

namespace {

void cancel(IndexPair& e) { e = IndexPair{-1, -1}; }

bool pairs(const IndexPair& j, const IndexPair& k, bool sameDirectionToo) {
    return (j.a == k.b && j.b == k.a) || (sameDirectionToo && j.a == k.a && j.b == k.b);
}

}  // namespace

void cancelPairsByScan(std::vector<IndexPair>& edges, bool sameDirectionToo) {
    const size_t count = edges.size();
    for (size_t j = 0; j < count; ++j) {
        for (size_t k = j + 1; k < count && edges[j].a >= 0; ++k) {
            if (edges[k].a < 0 || !pairs(edges[j], edges[k], sameDirectionToo)) continue;
            cancel(edges[j]);
            cancel(edges[k]);
        }
    }
}

void EdgeCanceller::cancelPairs(std::vector<IndexPair>& edges, bool sameDirectionToo) {
    const int32_t count = int32_t(edges.size());
    next.resize(size_t(count));
    groupOf.resize(size_t(count));
    for (int32_t j = count; j-- > 0;) {
        const int32_t low = std::min(edges[j].a, edges[j].b);
        if (size_t(low) >= firstOf.size()) firstOf.resize(size_t(low) + 1, -1);
        groupOf[j] = low;
        next[j] = firstOf[low];
        firstOf[low] = j;
    }
    for (int32_t j = 0; j < count; ++j) {
        if (edges[j].a < 0) continue;
        for (int32_t k = next[j]; k >= 0; k = next[k]) {
            if (edges[k].a < 0 || !pairs(edges[j], edges[k], sameDirectionToo)) continue;
            cancel(edges[j]);
            cancel(edges[k]);
            break;
        }
    }
    for (int32_t j = 0; j < count; ++j) firstOf[groupOf[j]] = -1;
}
