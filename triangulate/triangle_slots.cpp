#include "triangulate/triangle_slots.h"

#include <algorithm>

#include "triangulate/tri_edges.h"

namespace {

constexpr size_t kFewDoomed = 16;

}  // namespace

TriangleSlots::TriangleSlots(std::vector<IndexTriple>& triangles) : list(triangles) {
    for (int32_t i = 0; i < int32_t(list.size()); ++i) {
        idAt.push_back(i);
        positionOf.push_back(i);
    }
}

inline void TriangleSlots::moveLastTo(int32_t position) {
    const int32_t last = int32_t(list.size()) - 1;
    if (position != last) {
        list[position] = list[last];
        idAt[position] = idAt[last];
        positionOf[idAt[position]] = position;
    }
    list.pop_back();
    idAt.pop_back();
}

// The scan always meets the lowest doomed position still in the list next. When it frees a
// place, the last triangle moves in; if that one is doomed too, it is the highest doomed
// position, and it is met again at once in its new place. So the doomed positions are worked
// off from the front while the back is fed in: a double-ended queue over the sorted positions.
void TriangleSlots::removeInScanOrder(const std::vector<int32_t>& ids,
                                      std::vector<IndexPair>& edges) {
    doomed.clear();
    for (const int32_t id : ids) doomed.push_back(positionOf[id]);
    // Usually a handful: sorted by insertion without std::sort's set-up.
    if (doomed.size() <= kFewDoomed) {
        for (size_t i = 1; i < doomed.size(); ++i) {
            const int32_t v = doomed[i];
            size_t j = i;
            for (; j > 0 && doomed[j - 1] > v; --j) doomed[j] = doomed[j - 1];
            doomed[j] = v;
        }
    } else {
        std::sort(doomed.begin(), doomed.end());
    }
    size_t head = 0;
    size_t tail = doomed.size();
    while (head < tail) {
        const int32_t k = doomed[head];
        const IndexTriple t = list[k];
        appendTriangleEdges(t, edges);
        positionOf[idAt[k]] = -1;
        const int32_t last = int32_t(list.size()) - 1;
        if (k != last && doomed[tail - 1] == last) {
            --tail;  // the doomed last triangle lands in k and is met there next
        } else {
            ++head;
        }
        moveLastTo(k);
    }
}
