#include "triangulate/edge_cancel.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "triangulate/tri_edges.h"

namespace {

// Entries grouped by directed edge, positions ascending within a group; a cursor per group
// skips what is behind the current j or already cancelled, both of which never come back.
class EdgeGroups {
public:
    explicit EdgeGroups(const std::vector<IndexPair>& edges) {
        order.reserve(edges.size());
        for (size_t i = 0; i < edges.size(); ++i) {
            order.emplace_back(directedKey(edges[i].a, edges[i].b), int32_t(i));
        }
        std::sort(order.begin(), order.end());
        cursor.resize(order.size());
        for (size_t i = 0; i < order.size(); ++i) cursor[i] = i;
    }

    // First live entry after j holding from->to, or -1.
    int32_t nextAfter(int32_t j, int32_t from, int32_t to, const std::vector<IndexPair>& edges) {
        const uint64_t key = directedKey(from, to);
        const auto group = std::lower_bound(order.begin(), order.end(),
                                            std::make_pair(key, INT32_MIN));
        if (group == order.end() || group->first != key) return -1;
        size_t& c = cursor[size_t(group - order.begin())];
        while (c < order.size() && order[c].first == key &&
               (order[c].second <= j || edges[order[c].second].a < 0)) {
            ++c;
        }
        if (c < order.size() && order[c].first == key) return order[c].second;
        return -1;
    }

private:
    std::vector<std::pair<uint64_t, int32_t>> order;
    std::vector<size_t> cursor;  // meaningful at the first entry of each group
};

void cancel(IndexPair& e) { e = IndexPair{-1, -1}; }

bool pairs(const IndexPair& j, const IndexPair& k, bool sameDirectionToo) {
    return (j.a == k.b && j.b == k.a) || (sameDirectionToo && j.a == k.a && j.b == k.b);
}

// Short lists, the usual case: the pairwise comparison itself is cheapest.
void cancelPairsDirectly(std::vector<IndexPair>& edges, bool sameDirectionToo) {
    for (size_t j = 0; j < edges.size(); ++j) {
        if (edges[j].a < 0) continue;
        for (size_t k = j + 1; k < edges.size(); ++k) {
            if (edges[k].a < 0 || !pairs(edges[j], edges[k], sameDirectionToo)) continue;
            cancel(edges[j]);
            cancel(edges[k]);
            break;
        }
    }
}

}  // namespace

void cancelPairedEdges(std::vector<IndexPair>& edges, bool sameDirectionToo) {
    if (edges.size() <= 48) {
        cancelPairsDirectly(edges, sameDirectionToo);
        return;
    }
    EdgeGroups groups(edges);
    for (int32_t j = 0; j < int32_t(edges.size()); ++j) {
        const IndexPair e = edges[j];
        if (e.a < 0) continue;
        int32_t k = groups.nextAfter(j, e.b, e.a, edges);
        if (sameDirectionToo) {
            const int32_t same = groups.nextAfter(j, e.a, e.b, edges);
            if (same >= 0 && (k < 0 || same < k)) k = same;
        }
        if (k < 0) continue;
        cancel(edges[j]);
        cancel(edges[k]);
    }
}
