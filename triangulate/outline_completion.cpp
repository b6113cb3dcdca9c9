#include "triangulate/outline_completion.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "triangulate/box_grid.h"
#include "triangulate/exact_orient.h"
#include "triangulate/tri_edges.h"

namespace {

bool allCollinear(const std::vector<Point2d>& points) {
    const Point2d first = points[0];
    size_t other = 1;
    while (other < points.size() && samePoint(points[other], first)) {
        ++other;
    }
    if (other == points.size()) return true;
    for (const Point2d& p : points) {
        if (orientationSign(first, points[other], p) != 0) return false;
    }
    return true;
}

double twiceCycleArea(const std::vector<Point2d>& points, const std::vector<int32_t>& cycle) {
    std::vector<Point2d> polygon;
    polygon.reserve(cycle.size());
    for (int32_t k : cycle) polygon.push_back(points[k]);
    return twiceSignedArea(polygon);
}

// The ring's corners in a uniform grid, each cell's live corners packed together with their
// coordinates, so that a triangle query reads few cells, no removed corner, and stops at the
// first corner that blocks.
class CornerGrid {
public:
    explicit CornerGrid(const std::vector<Point2d>& corners) {
        // Cells about n in number, shaped like the outline's edges on average: an ear is
        // about as wide and as high as the edges that make it.
        double minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
        double sumX = 0.0, sumY = 0.0;
        for (size_t i = 0; i < corners.size(); ++i) {
            const Point2d a = corners[i], b = corners[i + 1 == corners.size() ? 0 : i + 1];
            sumX += std::fabs(b.x - a.x);
            minX = std::min(minX, a.x);
            maxX = std::max(maxX, a.x);
            sumY += std::fabs(b.y - a.y);
            minY = std::min(minY, a.y);
            maxY = std::max(maxY, a.y);
        }
        const double width = maxX - minX, height = maxY - minY;
        const double aspect = !(sumY > 0.0) ? kMaxAspect
                              : !(sumX > 0.0) ? 1.0 / kMaxAspect
                                              : std::min(kMaxAspect, std::max(1.0 / kMaxAspect, sumX / sumY));
        const double cellArea = width * height / double(corners.size());
        cellSize.x = std::max(std::sqrt(cellArea * aspect), width / double(corners.size()));
        cellSize.y = std::max(std::sqrt(cellArea / aspect), height / double(corners.size()));
        // A box without width or height (or not finite) still gets finite cells.
        if (!(cellSize.x > 0.0) || !std::isfinite(cellSize.x)) cellSize.x = 1.0;
        if (!(cellSize.y > 0.0) || !std::isfinite(cellSize.y)) cellSize.y = cellSize.x;
        inverse.x = 1.0 / cellSize.x;
        inverse.y = 1.0 / cellSize.y;
        // Cover the rounding in mapping coordinates to cells and in the band crossings.
        const double magnitude = 1e-12 * (std::fabs(minX) + std::fabs(minY) + width + height);
        slack.x = 1e-6 * cellSize.x + magnitude;
        slack.y = 1e-6 * cellSize.y + magnitude;
        origin.x = minX;
        origin.y = minY;
        nx = int(std::min(width * inverse.x, double(kMaxCellsPerAxis))) + 1;
        ny = int(std::min(height * inverse.y, double(kMaxCellsPerAxis))) + 1;
        // Counting sort of the corners by cell.
        std::vector<int32_t> cellOf(corners.size());
        first.assign(size_t(nx) * size_t(ny) + 1, 0);
        for (size_t i = 0; i < corners.size(); ++i) {
            cellOf[i] = int32_t(size_t(cellY(corners[i].y)) * nx + cellX(corners[i].x));
            ++first[size_t(cellOf[i]) + 1];
        }
        for (size_t c = 1; c < first.size(); ++c) first[c] += first[c - 1];
        live.assign(first.begin(), first.end() - 1);
        slots.resize(corners.size());
        slotOf.resize(corners.size());
        for (size_t i = 0; i < corners.size(); ++i) {
            const int32_t at = live[size_t(cellOf[i])]++;
            slots[size_t(at)] = {corners[i], int32_t(i)};
            slotOf[i] = at;
        }
    }

    // The cell's last live corner takes the removed one's place.
    void remove(int32_t corner) {
        const int32_t at = slotOf[size_t(corner)];
        const Point2d p = slots[size_t(at)].p;
        const size_t cell = size_t(cellY(p.y)) * nx + cellX(p.x);
        const int32_t last = --live[cell];
        slots[size_t(at)] = slots[size_t(last)];
        slotOf[size_t(slots[size_t(at)].corner)] = at;
        slots[size_t(last)] = {p, corner};
        slotOf[size_t(corner)] = last;
    }

    // Whether `blocks(p, corner)` holds for a live corner in a cell the triangle may touch;
    // every live corner in the closed triangle is offered until one blocks.
    template <class Blocks>
    bool anyNear(const Point2d (&t)[3], const Blocks& blocks) const {
        const double minY = std::min({t[0].y, t[1].y, t[2].y});
        const double maxY = std::max({t[0].y, t[1].y, t[2].y});
        const int firstRow = cellY(minY - slack.y), lastRow = cellY(maxY + slack.y);
        for (int row = firstRow; row <= lastRow; ++row) {
            double left = kFarAway, right = -kFarAway;
            if (lastRow - firstRow < 2) {
                left = std::min({t[0].x, t[1].x, t[2].x});
                right = std::max({t[0].x, t[1].x, t[2].x});
            } else {
                xExtentInRow(t, row, left, right);
            }
            if (left > right) continue;
            const size_t rowStart = size_t(row) * nx;
            const int lastColumn = cellX(right + slack.x);
            for (int column = cellX(left - slack.x); column <= lastColumn; ++column) {
                const size_t cell = rowStart + column;
                for (int32_t at = first[cell]; at < live[cell]; ++at) {
                    if (blocks(slots[size_t(at)].p, slots[size_t(at)].corner)) return true;
                }
            }
        }
        return false;
    }

private:
    static constexpr int kMaxCellsPerAxis = 4096;
    static constexpr double kMaxAspect = 16.0;
    // The triangle's x extent within the row's band, the band widened by the slack.
    void xExtentInRow(const Point2d (&t)[3], int row, double& left, double& right) const {
        const double low = row == 0 ? -kFarAway : origin.y + row * cellSize.y - slack.y;
        const double high = row == ny - 1 ? kFarAway : origin.y + (row + 1) * cellSize.y + slack.y;
        widenByConvexInBand(t, 3, low, high, left, right);
    }
    // Monotone in the coordinate and clamped to the grid, so corners and queries agree.
    int cellX(double x) const { return clampCell((x - origin.x) * inverse.x, nx); }
    int cellY(double y) const { return clampCell((y - origin.y) * inverse.y, ny); }
    static int clampCell(double t, int count) { return t > 0.0 ? int(std::min(t, double(count - 1))) : 0; }

    struct Slot {
        Point2d p;
        int32_t corner;
    };
    Point2d origin{0.0, 0.0};
    Point2d cellSize{1.0, 1.0};
    Point2d inverse{1.0, 1.0};  // of the cell size
    Point2d slack{0.0, 0.0};
    int nx = 1, ny = 1;
    std::vector<int32_t> first;  // per cell: its first slot; one more entry at the end
    std::vector<int32_t> live;   // per cell: one past its last live slot
    std::vector<Slot> slots;
    std::vector<int32_t> slotOf;  // per corner
};

// The outline as a ring that loses one corner per clipped ear.
class EarClipper {
public:
    EarClipper(const std::vector<Point2d>& points, const std::vector<int32_t>& cycle,
               EarSearch search)
        : cycle(cycle), corners(ringCorners(points, cycle)), search(search), grid(corners) {
        const int32_t m = int32_t(cycle.size());
        for (int32_t i = 0; i < m; ++i) {
            prev.push_back((i + m - 1) % m);
            next.push_back((i + 1) % m);
        }
        removed.assign(cycle.size(), 0);
        blocker.assign(cycle.size(), -1);
        remaining = cycle.size();
    }

    bool run(std::vector<IndexTriple>& triangles) {
        triangles.reserve(triangles.size() + remaining - 2);
        // Ears whose area is nonzero in plain doubles too come first; a corner that is convex
        // only in exact arithmetic is clipped one at a time, when nothing else is left.
        while (remaining > 3) {
            if (!clipPass(true, triangles) && !clipPass(false, triangles)) return false;
        }
        int32_t last = 0;
        while (removed[last]) ++last;
        if (orientationSign(at(prev[last]), at(last), at(next[last])) >= 0) return false;
        triangles.push_back(cornerTriangle(last));
        return true;
    }

private:
    static std::vector<Point2d> ringCorners(const std::vector<Point2d>& points,
                                            const std::vector<int32_t>& cycle) {
        std::vector<Point2d> corners;
        corners.reserve(cycle.size());
        for (const int32_t i : cycle) corners.push_back(points[i]);
        return corners;
    }

    Point2d at(int32_t i) const { return corners[size_t(i)]; }

    // Tests every corner in ring order; after a clip, its two neighbours are tested again at
    // once, since only their triangles changed. A clip can also unblock a corner further away,
    // which the next pass finds. Returns whether anything was clipped.
    bool clipPass(bool strict, std::vector<IndexTriple>& triangles) {
        pending.clear();
        for (int32_t i = int32_t(cycle.size()); i-- > 0;) {
            if (!removed[i]) pending.push_back(i);
        }
        bool clipped = false;
        while (!pending.empty() && remaining > 3) {
            const int32_t i = pending.back();
            pending.pop_back();
            if (removed[i] || !isEar(i, strict)) continue;
            triangles.push_back(cornerTriangle(i));
            next[prev[i]] = next[i];
            prev[next[i]] = prev[i];
            removed[i] = 1;
            grid.remove(i);
            --remaining;
            clipped = true;
            if (!strict) return true;
            pending.push_back(next[i]);
            pending.push_back(prev[i]);
        }
        return clipped;
    }

    IndexTriple cornerTriangle(int32_t i) const {
        return {cycle[prev[i]], cycle[i], cycle[next[i]]};
    }

    // A strictly convex corner whose closed triangle holds no other corner of the ring.
    bool isEar(int32_t i, bool strict) {
        const Point2d u = at(prev[i]), v = at(i), w = at(next[i]);
        if (orientationSign(u, v, w) >= 0) return false;
        if (strict && twiceSignedArea(u, v, w) >= 0) return false;
        const double minX = std::min({u.x, v.x, w.x}), maxX = std::max({u.x, v.x, w.x});
        const double minY = std::min({u.y, v.y, w.y}), maxY = std::max({u.y, v.y, w.y});
        const auto blocks = [&](Point2d p) {
            if (p.x < minX || p.x > maxX || p.y < minY || p.y > maxY) return false;
            if (samePoint(p, u) || samePoint(p, v) || samePoint(p, w)) return false;
            return orientationSign(u, v, p) <= 0 && orientationSign(v, w, p) <= 0 &&
                   orientationSign(w, u, p) <= 0;
        };
        if (search == EarSearch::plainScan) {
            for (size_t k = 0; k < cycle.size(); ++k) {
                if (!removed[k] && blocks(at(int32_t(k)))) return false;
            }
            return true;
        }
        // A corner tested again after its neighbour was clipped is often blocked by the same
        // corner as before.
        int32_t& last = blocker[size_t(i)];
        if (last >= 0 && !removed[size_t(last)] && blocks(at(last))) return false;
        const Point2d triangle[3] = {u, v, w};
        return !grid.anyNear(triangle, [&](Point2d p, int32_t k) {
            if (!blocks(p)) return false;
            last = k;
            return true;
        });
    }

    const std::vector<int32_t>& cycle;
    const std::vector<Point2d> corners;  // the points in ring order
    const EarSearch search;
    CornerGrid grid;
    std::vector<int32_t> prev;
    std::vector<int32_t> next;
    std::vector<uint8_t> removed;
    std::vector<int32_t> blocker;  // per corner: the corner that last kept it from being an ear
    size_t remaining = 0;
    std::vector<int32_t> pending;  // corners to test, the next one last
};

}  // namespace

std::vector<int32_t> outlineCycle(size_t pointCount, const std::vector<IndexPair>& edges) {
    const int32_t n = int32_t(pointCount);
    if (edges.size() != pointCount || pointCount == 0) return {};
    std::vector<int32_t> successor(pointCount, -1);
    std::vector<uint8_t> reached(pointCount, 0);
    for (const IndexPair& e : edges) {
        if (e.a < 0 || e.a >= n || e.b < 0 || e.b >= n) return {};
        if (successor[e.a] >= 0 || reached[e.b]) return {};
        successor[e.a] = e.b;
        reached[e.b] = 1;
    }
    std::vector<int32_t> cycle{edges[0].a};
    while (cycle.size() < pointCount && successor[cycle.back()] != edges[0].a) {
        cycle.push_back(successor[cycle.back()]);
    }
    if (cycle.size() != pointCount) return {};
    return cycle;
}

std::vector<IndexPair> outlineEdges(size_t n) {
    std::vector<IndexPair> edges;
    edges.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        edges.push_back({static_cast<int32_t>(i), static_cast<int32_t>((i + 1) % n)});
    }
    return edges;
}

const char* tilingFault(const std::vector<Point2d>& points, const std::vector<int32_t>& cycle,
                        const std::vector<IndexTriple>& triangles) {
    if (cycle.size() < 3) return "outline of fewer than three points";
    if (triangles.size() != cycle.size() - 2) return "not outline size - 2 triangles";
    const int32_t n = int32_t(points.size());
    for (const IndexTriple& t : triangles) {
        if (std::min({t.a, t.b, t.c}) < 0 || std::max({t.a, t.b, t.c}) >= n) return "triangle index out of range";
        if (!(twiceSignedArea(points[t.a], points[t.b], points[t.c]) < 0)) return "triangle not clockwise or degenerate";
    }
    // Every undirected edge must net to zero: +1 for low->high, -1 for high->low, counting the
    // triangles' sides and the outline reversed. Edges are grouped by their low end.
    struct Side {
        int32_t high;
        int sign;
    };
    std::vector<int32_t> firstOf(size_t(n) + 1, 0);
    std::vector<Side> sides(triangles.size() * 3 + cycle.size());
    const auto forEachSide = [&](const auto& take) {
        for (const IndexTriple& t : triangles) {
            for (int k = 0; k < 3; ++k) {
                const IndexPair e = triangleEdge(t, k);
                take(e.a, e.b, 1);
            }
        }
        for (size_t i = 0; i < cycle.size(); ++i) take(cycle[i], cycle[(i + 1) % cycle.size()], -1);
    };
    forEachSide([&](int32_t from, int32_t to, int) { ++firstOf[size_t(std::min(from, to)) + 1]; });
    for (size_t v = 1; v < firstOf.size(); ++v) firstOf[v] += firstOf[v - 1];
    std::vector<int32_t> filled(firstOf.begin(), firstOf.end() - 1);
    forEachSide([&](int32_t from, int32_t to, int sign) {
        sides[size_t(filled[std::min(from, to)]++)] = {std::max(from, to), from < to ? sign : -sign};
    });
    std::vector<int> net(size_t(n), 0);
    for (int32_t low = 0; low < n; ++low) {
        for (int32_t i = firstOf[low]; i < firstOf[low + 1]; ++i) net[sides[i].high] += sides[i].sign;
        bool balanced = true;
        for (int32_t i = firstOf[low]; i < firstOf[low + 1]; ++i) {
            balanced = balanced && net[sides[i].high] == 0;
            net[sides[i].high] = 0;
        }
        if (!balanced) return "edges do not cancel in pairs leaving the outline";
    }
    return nullptr;
}

bool tilesOutline(const std::vector<Point2d>& points, const std::vector<int32_t>& cycle,
                  const std::vector<IndexTriple>& triangles) {
    return tilingFault(points, cycle, triangles) == nullptr;
}

bool clipOutlineEars(const std::vector<Point2d>& points, const std::vector<int32_t>& cycle,
                     std::vector<IndexTriple>& triangles, EarSearch search) {
    if (cycle.size() < 3) return false;
    EarClipper clipper(points, cycle, search);
    return clipper.run(triangles);
}

void completeOutlineTriangulation(const std::vector<Point2d>& points,
                                  const std::vector<IndexPair>& edges,
                                  std::vector<IndexTriple>& triangles) {
    if (points.size() < 3) return;
    const std::vector<int32_t> cycle = outlineCycle(points.size(), edges);
    if (cycle.empty()) return;
    if (allCollinear(points)) {
        triangles.clear();
        return;
    }
    if (!(twiceCycleArea(points, cycle) < 0)) return;
    if (tilesOutline(points, cycle, triangles)) return;
    std::vector<IndexTriple> clipped;
    if (clipOutlineEars(points, cycle, clipped)) triangles = clipped;
}
