#pragma once
// The triangulator's working list with a stable id per triangle, so that search structures can
// name triangles while removals move them around the list.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "math/index_records.h"

class TriangleSlots {
public:
    // The triangles already in the list get the ids 0, 1, ... in list order.
    explicit TriangleSlots(std::vector<IndexTriple>& triangles);

    void reserveIds(size_t count) { positionOf.reserve(count); }
    // Inline: every insertion and every filled cavity adds a few.
    int32_t add(const IndexTriple& t) {
        const int32_t id = int32_t(positionOf.size());
        positionOf.push_back(int32_t(list.size()));
        idAt.push_back(id);
        list.push_back(t);
        return id;
    }
    bool alive(int32_t id) const { return positionOf[id] >= 0; }
    const IndexTriple& triangle(int32_t id) const { return list[positionOf[id]]; }
    int32_t idCount() const { return int32_t(positionOf.size()); }

    // Removes the given triangles exactly as a scan from the front would that moves the last
    // triangle into every freed place and examines that place again. Appends each removed
    // triangle's edges t0->t1, t1->t2, t2->t0 to `edges` in the order that scan meets them.
    void removeInScanOrder(const std::vector<int32_t>& ids, std::vector<IndexPair>& edges);

private:
    void moveLastTo(int32_t position);

    std::vector<IndexTriple>& list;
    std::vector<int32_t> idAt;        // per list position
    std::vector<int32_t> positionOf;  // per id; -1 once removed
    std::vector<int32_t> doomed;      // scratch: positions to remove, ascending
};
