#pragma once
// A uniform grid of ids, for finding triangles near a point or a segment. An item is entered
// in every cell its box touches; items that are not finite or would take too many cells go to
// one list that every query sees. Entries of removed items are
// dropped lazily when a query passes them. Cells at the border reach out to infinity.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "math/vecmath.h"

// Widens [minX, maxX] by the x extent of the convex polygon's part within the band
// low <= y <= high: it reaches furthest at a corner inside the band or where a side crosses one
// of the band's lines. Leaves them alone when the polygon misses the band.
inline void widenByConvexInBand(const Point2d* corners, int count, double low, double high,
                                double& minX, double& maxX) {
    const auto take = [&](double x) {
        minX = x < minX ? x : minX;
        maxX = x > maxX ? x : maxX;
    };
    for (int k = 0; k < count; ++k) {
        const Point2d u = corners[k], v = corners[(k + 1) % count];
        if (u.y >= low && u.y <= high) take(u.x);
        if (u.y == v.y) continue;
        for (const double line : {low, high}) {
            const double t = (line - u.y) / (v.y - u.y);
            if (t > 0 && t < 1) take(u.x + t * (v.x - u.x));
        }
    }
}

class BoxGrid {
public:
    // About `cellTarget` square cells over the box (minX, minY)-(maxX, maxY).
    BoxGrid(double minX, double minY, double maxX, double maxY, size_t cellTarget);

    // The box (x0, y0)-(x1, y1).
    void insert(int32_t id, double x0, double y0, double x1, double y1);
    // The same, except that an item too wide for the cells (or not finite) is not kept at all:
    // returns false, and the caller keeps it where its queries will find it.
    bool insertIfNarrow(int32_t id, double x0, double y0, double x1, double y1);
    // For a long thin shape whose box takes too many cells: the convex shape (`count` corners)
    // widened by `margin` is entered in every cell it may touch, found as visitConvex finds a
    // segment's cells. Returns false (nothing kept) when that is still too many cells or a
    // corner is not finite.
    bool insertConvexIfNarrow(int32_t id, const Point2d* corners, int count, double margin);

    // Visits every live id whose box may contain the point; each at most once.
    template <class Alive, class Visit>
    void visitPoint(double x, double y, const Alive& alive, const Visit& visit) {
        sweep(size_t(cellY(y)) * nx + cellX(x), alive, visit);
        sweep(wide, alive, visit);
    }

    // Visits every live id entered in a cell the triangle or segment may touch; an id may come
    // more than once.
    template <class Alive, class Visit>
    void visitConvex(const Point2d* corners, int count, const Alive& alive, const Visit& visit) {
        forEachConvexRow(corners, count, 0.0, [&](int row, int first, int last) {
            for (int i = first; i <= last; ++i) sweep(size_t(row) * nx + i, alive, visit);
        });
        sweep(wide, alive, visit);
    }

private:
    // Monotone in the coordinate and clamped to the grid, so box and point queries agree.
    int cellX(double x) const { return clampCell((x - originX) * inverseSize, nx); }
    int cellY(double y) const { return clampCell((y - originY) * inverseSize, ny); }
    static int clampCell(double t, int count) {
        if (!(t > 0.0)) return 0;
        if (t >= double(count - 1)) return count - 1;
        return int(t);
    }
    // For every row of cells between minY and maxY (widened): `extent` gives the shape's x
    // extent within the row's band, `span` gets the row and its first and last cell.
    template <class Extent, class Span>
    void forEachRow(double minY, double maxY, double widen, const Extent& extent,
                    const Span& span) const;
    template <class Span>
    void forEachConvexRow(const Point2d* corners, int count, double margin,
                          const Span& span) const;
    // Cell contents are singly linked lists in one pool, so no cell owns an allocation.
    struct Entry {
        int32_t id;
        int32_t next;
    };

    // Room for `count` more entries, made before a loop of addToCell.
    void reserveEntries(size_t count) {
        if (size_t(poolUsed) + count > pool.size()) pool.resize(2 * (size_t(poolUsed) + count));
    }
    // Room must have been reserved.
    void addToCell(size_t cell, int32_t id) {
        int32_t at = freeEntries;
        if (at >= 0) {
            freeEntries = pool[size_t(at)].next;
        } else {
            at = poolUsed++;
        }
        pool[size_t(at)] = {id, heads[cell]};
        heads[cell] = at;
    }

    // `visit` never enters anything in the grid, so the pool stays where it is.
    template <class Alive, class Visit>
    void sweep(size_t cell, const Alive& alive, const Visit& visit) {
        Entry* const entries = pool.data();
        int32_t* link = &heads[cell];
        int32_t free = freeEntries;
        while (*link >= 0) {
            Entry& entry = entries[*link];
            if (alive(entry.id)) {
                visit(entry.id);
                link = &entry.next;
                continue;
            }
            const int32_t at = *link;
            *link = entry.next;
            entry.next = free;
            free = at;
        }
        freeEntries = free;
    }

    template <class Alive, class Visit>
    static void sweep(std::vector<int32_t>& ids, const Alive& alive, const Visit& visit) {
        size_t kept = 0;
        for (size_t i = 0; i < ids.size(); ++i) {
            const int32_t id = ids[i];
            if (!alive(id)) continue;
            ids[kept++] = id;
            visit(id);
        }
        ids.resize(kept);
    }

    double cellSize = 1.0;
    double slack = 0.0;  // covers rounding in the mapping from coordinates to cells
    double originX = 0.0;
    double originY = 0.0;
    double inverseSize = 1.0;
    int nx = 1;
    int ny = 1;
    long maxCellsPerItem = 4;
    std::vector<int32_t> heads;  // per cell: first entry, -1 for none
    std::vector<Entry> pool;  // entries from poolUsed on are not in use yet
    int32_t poolUsed = 0;
    int32_t freeEntries = -1;
    std::vector<int32_t> wide;
};

// Items kept outside a grid, packed together with what their test needs, so that a query runs
// through them without looking anything up. Removal moves the last item into the gap.
template <class Key>
class PackedItems {
public:
    void add(int32_t id, const Key& key) {
        if (size_t(id) >= slotOf.size()) slotOf.resize(std::max(size_t(id) + 1, slotOf.size() * 2), -1);
        slotOf[size_t(id)] = int32_t(items.size());
        items.push_back({key, id});
    }
    // Nothing happens for an id not kept here.
    void remove(int32_t id) {
        if (size_t(id) >= slotOf.size() || slotOf[size_t(id)] < 0) return;
        const int32_t slot = slotOf[size_t(id)];
        items[size_t(slot)] = items.back();
        slotOf[size_t(items[size_t(slot)].id)] = slot;
        items.pop_back();
        slotOf[size_t(id)] = -1;
    }
    template <class Visit>
    void forEach(const Visit& visit) const {
        for (const Item& item : items) visit(item.id, item.key);
    }
    // Appends to `out` the id of every item whose key `keep` accepts, in item order, without a
    // branch per item (most are rejected, unpredictably).
    template <class Keep>
    void collect(const Keep& keep, std::vector<int32_t>& out) const {
        size_t k = out.size();
        out.resize(k + items.size());
        int32_t* const ids = out.data();
        for (const Item& item : items) {
            ids[k] = item.id;
            k += keep(item.key) ? 1 : 0;
        }
        out.resize(k);
    }

private:
    struct Item {
        Key key;
        int32_t id;
    };
    std::vector<Item> items;
    std::vector<int32_t> slotOf;  // per id: its place in items, -1 when not kept
};

template <class Extent, class Span>
void BoxGrid::forEachRow(double minY, double maxY, double widen, const Extent& extent,
                         const Span& span) const {
    const int firstRow = cellY(minY - widen), lastRow = cellY(maxY + widen);
    for (int row = firstRow; row <= lastRow; ++row) {
        const double low = row == 0 ? -kFarAway : originY + row * cellSize - widen;
        const double high = row == ny - 1 ? kFarAway : originY + (row + 1) * cellSize + widen;
        double minX = kFarAway, maxX = -kFarAway;
        extent(low, high, minX, maxX);
        if (minX > maxX) continue;
        span(row, cellX(minX - widen), cellX(maxX + widen));
    }
}

template <class Span>
void BoxGrid::forEachConvexRow(const Point2d* corners, int count, double margin,
                               const Span& span) const {
    double minY = corners[0].y, maxY = corners[0].y;
    for (int k = 1; k < count; ++k) {
        minY = corners[k].y < minY ? corners[k].y : minY;
        maxY = corners[k].y > maxY ? corners[k].y : maxY;
    }
    const auto extent = [&](double low, double high, double& minX, double& maxX) {
        widenByConvexInBand(corners, count, low, high, minX, maxX);
    };
    forEachRow(minY, maxY, margin + slack, extent, span);
}
