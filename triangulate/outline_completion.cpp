#include "triangulate/outline_completion.h"

#include <algorithm>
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

// The outline as a ring that loses one corner per clipped ear.
class EarClipper {
public:
    EarClipper(const std::vector<Point2d>& points, const std::vector<int32_t>& cycle)
        : points(points), cycle(cycle), grid(makeGrid(points, cycle)) {
        const int32_t m = int32_t(cycle.size());
        for (int32_t i = 0; i < m; ++i) {
            prev.push_back((i + m - 1) % m);
            next.push_back((i + 1) % m);
            const Point2d p = at(i);
            grid.insert(i, p.x, p.y, p.x, p.y);
        }
        removed.assign(cycle.size(), 0);
        remaining = cycle.size();
    }

    bool run(std::vector<IndexTriple>& triangles) {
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
    static BoxGrid makeGrid(const std::vector<Point2d>& points, const std::vector<int32_t>& cycle) {
        double minX = points[cycle[0]].x, maxX = minX, minY = points[cycle[0]].y, maxY = minY;
        for (const int32_t i : cycle) {
            minX = std::min(minX, points[i].x);
            maxX = std::max(maxX, points[i].x);
            minY = std::min(minY, points[i].y);
            maxY = std::max(maxY, points[i].y);
        }
        return BoxGrid(minX, minY, maxX, maxY, cycle.size());
    }

    Point2d at(int32_t i) const { return points[cycle[i]]; }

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
        bool blocked = false;
        const auto alive = [this](int32_t k) { return removed[k] == 0; };
        const Point2d corners[3] = {u, v, w};
        grid.visitConvex(corners, 3, alive,
                      [&](int32_t k) {
                          if (blocked) return;
                          const Point2d p = at(k);
                          if (samePoint(p, u) || samePoint(p, v) || samePoint(p, w)) return;
                          blocked = orientationSign(u, v, p) <= 0 &&
                                    orientationSign(v, w, p) <= 0 &&
                                    orientationSign(w, u, p) <= 0;
                      });
        return !blocked;
    }

    const std::vector<Point2d>& points;
    const std::vector<int32_t>& cycle;
    BoxGrid grid;
    std::vector<int32_t> prev;
    std::vector<int32_t> next;
    std::vector<uint8_t> removed;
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
                     std::vector<IndexTriple>& triangles) {
    if (cycle.size() < 3) return false;
    EarClipper clipper(points, cycle);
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
