#include "triangulate/constrained_delaunay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "triangulate/box_grid.h"
#include "triangulate/edge_cancel.h"
#include "triangulate/outline_completion.h"
#include "triangulate/small_triangulation.h"
#include "triangulate/triangle_slots.h"

namespace {

// Up to this many points, testing every triangle costs less than keeping a grid.
constexpr int32_t kFewPoints = 12;

// Boxes on a coarser grid take fewer cells each, which outweighs the extra tests.
constexpr size_t kPointsPerCell = 2;

// How many insertions a new circle is tested by directly before it is entered in the grid.
constexpr int32_t kYoungInsertions = 4;

struct Bounds {
    double minX, minY, maxX, maxY;
};

Bounds boundsOf(const std::vector<TriVertex>& vertices, int32_t n) {
    Bounds b{vertices[0].x, vertices[0].y, vertices[0].x, vertices[0].y};
    for (int32_t k = 1; k < n; ++k) {
        b.minX = std::min(b.minX, vertices[k].x);
        b.maxX = std::max(b.maxX, vertices[k].x);
        b.minY = std::min(b.minY, vertices[k].y);
        b.maxY = std::max(b.maxY, vertices[k].y);
    }
    return b;
}

// Flat, or NaN somewhere (a NaN squared radius gives a NaN limit).
bool neverInside(const CircleBound& c) {
    return !(c.limit > -std::numeric_limits<double>::infinity()) || std::isnan(c.cx) ||
           std::isnan(c.cy);
}

// Appends the ids from `from` on whose circle holds p, without a branch per circle.
void collectYoung(Point2d p, const std::vector<CircleBound>& circles, int32_t from,
                  std::vector<int32_t>& out) {
    size_t k = out.size();
    out.resize(k + circles.size() - size_t(from));
    int32_t* const ids = out.data();
    for (size_t id = size_t(from); id < circles.size(); ++id) {
        ids[k] = int32_t(id);
        k += reaches(p, circles[id]) ? 1 : 0;
    }
    out.resize(k);
}

// Every point whose in-circle test can succeed lies in this disk around the circle's centre:
// the test's squared distance bounds the true one up to rounding. The disk's bounding box is
// entered: a few more candidates cost less than finding the exact cells. sqrt(limit) is the
// radius widened by the test's tolerance. Circles too large for the grid go to `wide`.
void indexCircle(BoxGrid& grid, PackedItems<CircleBound>& wide, int32_t id, const CircleBound& c) {
    if (neverInside(c)) return;
    const double h = std::sqrt(c.limit) * (1.0 + 1e-9) +
                     1e-12 * (std::fabs(c.cx) + std::fabs(c.cy)) + 1e-300;
    if (!grid.insertIfNarrow(id, c.cx - h, c.cy - h, c.cx + h, c.cy + h)) wide.add(id, c);
}

// How far from a triangle a constraint can be and still be reported as crossing it. Where the
// constraint meets a side at a fair angle, the segment test errs by a few roundings of the
// coordinates: a margin in proportion to the outline's size, so that the search costs the same
// at every scale and place. Near-parallel sides are caught by the test's absolute 1e-10, which
// lets a side of length s accept segments that pass within about 1e-10 / s of it.
struct CrossingReach {
    double anySide;
    double perShortSide;
};

CrossingReach crossingReach(const Bounds& b) {
    const double span = std::hypot(b.maxX - b.minX, b.maxY - b.minY);
    const double place = std::fabs(b.minX) + std::fabs(b.maxX) + std::fabs(b.minY) + std::fabs(b.maxY);
    return {1e-9 * (span + place) + 1e-300, 2e-10 + 2e-15 * span * span};
}

// How far a crossing constraint can pass from the triangle with these corners.
double reachMargin(const Point2d* corners, const CrossingReach& reach) {
    const auto squared = [](Point2d u, Point2d w) {
        return (u.x - w.x) * (u.x - w.x) + (u.y - w.y) * (u.y - w.y);
    };
    const double shortest = std::sqrt(std::min(
        {squared(corners[0], corners[1]), squared(corners[1], corners[2]),
         squared(corners[2], corners[0])}));
    return reach.anySide + reach.perShortSide / shortest * 1.01;
}

// The triangle's bounding box widened by its reach margin.
Bounds reachBox(const Point2d* corners, double margin) {
    return {std::min({corners[0].x, corners[1].x, corners[2].x}) - margin,
            std::min({corners[0].y, corners[1].y, corners[2].y}) - margin,
            std::max({corners[0].x, corners[1].x, corners[2].x}) + margin,
            std::max({corners[0].y, corners[1].y, corners[2].y}) + margin};
}

// A NaN side compares false everywhere, so such a box overlaps everything.
bool overlap(const Bounds& u, const Bounds& w) {
    return !(u.maxX < w.minX || w.maxX < u.minX || u.maxY < w.minY || w.maxY < u.minY);
}

// Keeps the candidates that constraint c crosses. The crossing test runs for every candidate of
// every constraint: flattened into this loop, with nothing of its arithmetic changed.
__attribute__((flatten)) void keepCrossed(const std::vector<TriVertex>& vertices,
                                          const TriangleSlots& slots, IndexPair c,
                                          std::vector<int32_t>& ids) {
    size_t kept = 0;
    for (const int32_t id : ids) {
        const IndexTriple& t = slots.triangle(id);
        if (segmentCrossesTriangle(vertices, c.a, c.b, t.a, t.b, t.c)) ids[kept++] = id;
    }
    ids.resize(kept);
}

}  // namespace

ConstrainedDelaunay::ConstrainedDelaunay(const std::vector<Point2d>& points,
                                         const std::vector<IndexPair>& edges,
                                         std::vector<IndexTriple>& triangleList,
                                         Completion completion)
    : ConstrainedDelaunay(points, edges, triangleList, completion, 0) {}

ConstrainedDelaunay::ConstrainedDelaunay(const std::vector<Point2d>& points,
                                         const std::vector<IndexPair>& edges,
                                         std::vector<IndexTriple>& triangleList,
                                         Completion completion, int32_t nestingDepth)
    : constraints(edges), triangles(triangleList), nesting(nestingDepth) {
    if (!points.empty()) build(points, completion);
}

void ConstrainedDelaunay::build(const std::vector<Point2d>& points, Completion completion) {
    const int32_t n = int32_t(points.size());
    for (int32_t k = 0; k < n; ++k) vertices.push_back({points[k].x, points[k].y, k});
    if (n <= kFewPoints) {
        small.build(points, constraints, triangles, nesting);
    } else {
        appendSuperTriangle(vertices);
        triangles.push_back({n, n + 1, n + 2});
        insertPoints(n);
        removeSuperTriangle(triangles, n);
        vertices.resize(size_t(n));
        recoverConstraints();
        removeExteriorTriangles(triangles, constraints);
    }
    if (completion == Completion::fillOutline) {
        completeOutlineTriangulation(points, constraints, triangles);
    }
}

bool ConstrainedDelaunay::segmentCrossesTriangle(int32_t a, int32_t b, int32_t c, int32_t d,
                                                 int32_t e) const {
    return ::segmentCrossesTriangle(vertices, a, b, c, d, e);
}

// Bowyer-Watson. The triangles whose circumcircle holds the new point are found through a grid
// of cached circles; they are then removed in the order a scan of the list would have met them,
// so list and cavity edges come out the same.
void ConstrainedDelaunay::insertPoints(int32_t n) {
    const Bounds b = boundsOf(vertices, n);
    BoxGrid grid(b.minX, b.minY, b.maxX, b.maxY, size_t(n) / kPointsPerCell);
    TriangleSlots slots(triangles);
    std::vector<CircleBound> circles;  // per triangle id
    // The hull's triangles, which have a corner of the super-triangle, have circles wider than
    // the grid; every insertion tests them.
    PackedItems<CircleBound> wide;
    // Each insertion replaces a few triangles by a few more: about six ids per point.
    circles.reserve(size_t(n) * 6 + 8);
    slots.reserveIds(size_t(n) * 6 + 8);
    // Most triangles are replaced within a few insertions of their making: a new circle is
    // tested by every insertion until it has lived kYoungInsertions, and only then entered in
    // the grid, so that short-lived circles never fill its cells. Ids grow with the insertion
    // that made them, so the young circles are those from `grown` on; a removed triangle's
    // circle is made never to hold a point there.
    std::vector<int32_t> firstIdOf(size_t(n) + 1, 0);  // per insertion: its first new id
    int32_t grown = 0;
    const auto track = [&](int32_t id) {
        const IndexTriple& t = slots.triangle(id);
        circles.push_back(circleBoundOf(circumcircleOf(
            pointOf(vertices[t.a]), pointOf(vertices[t.b]), pointOf(vertices[t.c]))));
    };
    track(0);  // the super-triangle, made with insertion 0's triangles

    const auto alive = [&slots](int32_t id) { return slots.alive(id); };
    std::vector<int32_t> bad;
    std::vector<IndexPair> edges;
    EdgeCanceller canceller;
    for (int32_t v = 0; v < n; ++v) {
        const Point2d p = pointOf(vertices[v]);
        bad.clear();
        const auto test = [&](int32_t id) {
            if (reaches(p, circles[id])) bad.push_back(id);
        };
        grid.visitPoint(p.x, p.y, alive, test);
        const auto testPacked = [&p](const CircleBound& circle) { return reaches(p, circle); };
        wide.collect(testPacked, bad);
        collectYoung(p, circles, grown, bad);
        for (const int32_t id : bad) {
            wide.remove(id);
            circles[id].limit = -std::numeric_limits<double>::infinity();
        }
        edges.clear();
        slots.removeInScanOrder(bad, edges);
        canceller.cancelPairs(edges, false);
        for (const IndexPair& e : edges) {
            if (e.a >= 0 && e.b >= 0) track(slots.add({e.a, e.b, v}));
        }
        firstIdOf[size_t(v) + 1] = int32_t(circles.size());
        if (v < kYoungInsertions) continue;
        // Made by insertion v - kYoungInsertions or earlier.
        const int32_t end = firstIdOf[size_t(v - kYoungInsertions) + 1];
        for (; grown < end; ++grown) {
            if (slots.alive(grown)) indexCircle(grid, wide, grown, circles[grown]);
        }
    }
}

// For each constraint, the crossed triangles are found through a grid of triangle boxes widened
// by how far the crossing test can reach, then removed in the order a full scan would meet them. A triangle whose box misses the constraint's box is not
// tested at all.
void ConstrainedDelaunay::recoverConstraints() {
    if (constraints.empty() || triangles.empty()) return;
    const int32_t n = int32_t(vertices.size());
    const Bounds b = boundsOf(vertices, n);
    const CrossingReach reach = crossingReach(b);
    BoxGrid grid(b.minX, b.minY, b.maxX, b.maxY, size_t(n) / kPointsPerCell);
    TriangleSlots slots(triangles);
    // Per triangle id: the last constraint that met it, or kGone once it is removed. Whether a
    // grid entry lives and whether it was met already are read from one place.
    constexpr int32_t kGone = -1;
    std::vector<int32_t> seen(size_t(slots.idCount()), 0);
    std::vector<Bounds> boxes;  // per triangle id
    boxes.reserve(size_t(slots.idCount()) + 16);
    PackedItems<Bounds> wide;  // long triangles, tested by every constraint
    const auto track = [&](int32_t id) {
        const IndexTriple& t = slots.triangle(id);
        const Point2d corners[3] = {pointOf(vertices[t.a]), pointOf(vertices[t.b]),
                                    pointOf(vertices[t.c])};
        const double margin = reachMargin(corners, reach);
        boxes.push_back(reachBox(corners, margin));
        const Bounds& box = boxes.back();
        if (grid.insertIfNarrow(id, box.minX, box.minY, box.maxX, box.maxY)) return;
        // A long triangle across the outline (a fan along a diagonal): the cells it may touch.
        if (grid.insertConvexIfNarrow(id, corners, 3, margin)) return;
        wide.add(id, box);
    };
    for (int32_t id = 0; id < slots.idCount(); ++id) track(id);
    positionMap.assign(size_t(n), -1);

    const auto alive = [&seen](int32_t id) { return seen[id] != kGone; };
    std::vector<int32_t> crossed;
    std::vector<IndexPair> edges;
    EdgeCanceller canceller;
    std::vector<int32_t> cavity;
    std::vector<IndexTriple> added;
    int32_t stamp = 0;
    for (const IndexPair& c : constraints) {
        crossed.clear();
        ++stamp;
        const Point2d segment[2] = {pointOf(vertices[c.a]), pointOf(vertices[c.b])};
        const Bounds reached{std::min(segment[0].x, segment[1].x), std::min(segment[0].y, segment[1].y),
                             std::max(segment[0].x, segment[1].x), std::max(segment[0].y, segment[1].y)};
        grid.visitConvex(segment, 2, alive, [&](int32_t id) {
            if (seen[id] == stamp) return;
            seen[id] = stamp;
            if (overlap(boxes[id], reached)) crossed.push_back(id);
        });
        wide.forEach([&](int32_t id, const Bounds& box) {
            if (overlap(box, reached)) crossed.push_back(id);
        });
        keepCrossed(vertices, slots, c, crossed);
        if (crossed.empty()) continue;
        for (const int32_t id : crossed) {
            wide.remove(id);
            seen[id] = kGone;
        }
        edges.clear();
        slots.removeInScanOrder(crossed, edges);
        canceller.cancelPairs(edges, true);
        // The hole's vertices with the constraint's ends, each once, ascending.
        cavity.clear();
        const auto enter = [&](int32_t v) {
            if (positionMap[v] == -2) return;
            positionMap[v] = -2;
            cavity.push_back(v);
        };
        enter(c.a);
        enter(c.b);
        size_t k = 0;
        while (k < edges.size()) {
            if (edges[k].a < 0) {
                edges[k] = edges.back();
                edges.pop_back();
                continue;
            }
            enter(edges[k].a);
            enter(edges[k].b);
            ++k;
        }
        for (const int32_t v : cavity) positionMap[v] = -1;
        std::sort(cavity.begin(), cavity.end());
        added.clear();
        fillCavity(c.a, c.b, cavity, edges, added);
        for (const IndexTriple& t : added) {
            track(slots.add(t));
            seen.push_back(0);
        }
    }
}

// The hole's vertices on each side of a->b: the vertices are classified once and both sides'
// lists built in one pass, in ascending order as the plain scan of all vertices lists them.
void ConstrainedDelaunay::fillCavity(int32_t a, int32_t b, const std::vector<int32_t>& vertexIds,
                                     const std::vector<IndexPair>& boundary,
                                     std::vector<IndexTriple>& added) {
    CavityScratch& c = cavityScratch;
    std::vector<TriVertex>* const lists = c.sides;
    lists[0].clear();
    lists[1].clear();
    for (const int32_t l : vertexIds) {
        const TriVertex& v = vertices[l];
        const TriVertex entry{v.x, v.y, l};
        if (l == a || l == b) {
            lists[0].push_back(entry);
            lists[1].push_back(entry);
        } else {
            lists[onCavitySide(vertices[a], vertices[b], v, 0) ? 0 : 1].push_back(entry);
        }
    }
    for (const std::vector<TriVertex>& list : c.sides) fillCavitySide(list, boundary, added);
}

void ConstrainedDelaunay::fillCavitySide(const std::vector<TriVertex>& list,
                                         const std::vector<IndexPair>& boundary,
                                         std::vector<IndexTriple>& added) {
    if (list.size() <= 2 || nesting >= kMaxNesting) return;
    CavityScratch& c = cavityScratch;
    for (size_t m = 0; m < list.size(); ++m) positionMap[list[m].index] = int32_t(m);
    c.constraints.clear();
    if (list.size() != 3) {
        for (const IndexPair& e : boundary) {
            if (positionMap[e.a] >= 0 && positionMap[e.b] >= 0) {
                c.constraints.push_back({positionMap[e.a], positionMap[e.b]});
            }
        }
    }
    for (const TriVertex& v : list) positionMap[v.index] = -1;

    c.points.clear();
    for (const TriVertex& v : list) c.points.push_back(pointOf(v));
    c.triangles.clear();
    if (int32_t(list.size()) <= kFewPoints) {
        small.build(c.points, c.constraints, c.triangles, nesting + 1);
    } else {
        ConstrainedDelaunay nested(c.points, c.constraints, c.triangles, Completion::asBuilt,
                                   nesting + 1);
    }
    for (const IndexTriple& t : c.triangles) {
        added.push_back({list[t.a].index, list[t.b].index, list[t.c].index});
    }
}
