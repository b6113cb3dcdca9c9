#include "triangulate/edge_cancel.h"

#include <algorithm>

namespace {

void cancel(IndexPair& e) { e = IndexPair{-1, -1}; }

bool pairs(const IndexPair& j, const IndexPair& k, bool sameDirectionToo) {
    return (j.a == k.b && j.b == k.a) || (sameDirectionToo && j.a == k.a && j.b == k.b);
}

constexpr size_t kMaskBits = 64;  // entries up to this many: one bit per entry
constexpr size_t kBuckets = 64;

// A partner has the same two ends, so the same bucket (from their exclusive or); other edges that
// share the bucket are told apart by comparing. Positions ascend with the bits, so the first
// partner is the lowest. An entry left live after its turn pairs with no later one (it would have
// found it), so each turn looks only at the entries still pending after it.
void cancelByMasks(std::vector<IndexPair>& edges, bool sameDirectionToo) {
    const size_t count = edges.size();
    uint8_t bucketOf[kMaskBits];
    uint64_t buckets[kBuckets] = {};  // positions of the entries whose ends fall here
    for (size_t j = 0; j < count; ++j) {
        bucketOf[j] = uint8_t(uint32_t(edges[j].a ^ edges[j].b) % kBuckets);
        buckets[bucketOf[j]] |= uint64_t(1) << j;
    }
    uint64_t pending = count == kMaskBits ? ~uint64_t(0) : (uint64_t(1) << count) - 1;
    while (pending != 0) {
        const size_t j = size_t(__builtin_ctzll(pending));
        pending &= pending - 1;
        for (uint64_t candidates = buckets[bucketOf[j]] & pending; candidates != 0;
             candidates &= candidates - 1) {
            const size_t k = size_t(__builtin_ctzll(candidates));
            if (!pairs(edges[j], edges[k], sameDirectionToo)) continue;
            cancel(edges[j]);
            cancel(edges[k]);
            pending &= ~(uint64_t(1) << k);
            break;
        }
    }
}

}  // namespace

void EdgeCanceller::cancelPairs(std::vector<IndexPair>& edges, bool sameDirectionToo) {
    if (edges.size() <= kMaskBits) {
        cancelByMasks(edges, sameDirectionToo);
    } else {
        cancelByChains(edges, sameDirectionToo);
    }
}

void EdgeCanceller::cancelByChains(std::vector<IndexPair>& edges, bool sameDirectionToo) {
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
