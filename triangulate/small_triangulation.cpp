/*
 * Triangulates a small point set with constraints. Points go one by one into a triangle enclosing
 * them all; each replaces the triangles whose circle bound it reaches with a fan around the hole's
 * boundary, and the enclosing triangle's pieces are then dropped. Each constraint is recovered by
 * removing the triangles it crosses and triangulating each side of the cavity one level deeper,
 * mapping the results back. Levels keep their lists between calls.
 */
#include "triangulate/small_triangulation.h"

#include <algorithm>

#include "triangulate/edge_cancel.h"
#include "triangulate/tri_edges.h"

// Needs at least one vertex. E.g. points spanning x in [0, 2] and y in [0, 1]: centre (1, 0.5),
// extent 2, corners (-39, -1.5), (1, 40.5), (41, -1.5); their index field is 0.
void appendSuperTriangle(std::vector<TriVertex>& vertices) {
    double minX = vertices[0].x, maxX = minX, minY = vertices[0].y, maxY = minY;
    for (const TriVertex& v : vertices) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    const double cx = (minX + maxX) * 0.5;
    const double cy = (maxY + minY) * 0.5;
    const double extent = std::max(maxX - minX, maxY - minY);
    vertices.push_back({cx - 20 * extent, cy - extent, 0});
    vertices.push_back({cx, cy + 20 * extent, 0});
    vertices.push_back({cx + 20 * extent, cy - extent, 0});
}

// Drops every triangle using a vertex numbered n or above, a corner of the enclosing triangle. The
// last triangle fills each freed place, so the order changes and the moved triangle is tested at
// the same k.
void removeSuperTriangle(std::vector<IndexTriple>& triangles, int32_t n) {
    size_t k = 0;
    while (k < triangles.size()) {
        const IndexTriple& t = triangles[k];
        if (t.a < n && t.b < n && t.c < n) {
            ++k;
            continue;
        }
        triangles[k] = triangles.back();
        triangles.pop_back();
    }
}

namespace {

// Removes the triangles that the constraint crosses, in scan order, and lists their edges. Run
// for every sub-constraint of every small cavity: the crossing test is inlined here.
__attribute__((flatten)) void removeCrossed(const std::vector<TriVertex>& vertices, IndexPair c,
                                            std::vector<IndexTriple>& triangles,
                                            std::vector<IndexPair>& edges) {
    // Cleared here, so the list holds only the sides of the triangles this constraint crossed.
    edges.clear();
    size_t k = 0;
    while (k < triangles.size()) {
        const IndexTriple& t = triangles[k];
        if (!segmentCrossesTriangle(vertices, c.a, c.b, t.a, t.b, t.c)) {
            ++k;
            continue;
        }
        appendTriangleEdges(t, edges);
        triangles[k] = triangles.back();
        triangles.pop_back();
    }
}

}  // namespace

void SmallTriangulator::build(const std::vector<Point2d>& points,
                              const std::vector<IndexPair>& constraints,
                              std::vector<IndexTriple>& triangles, int32_t nesting) {
    if (levels.empty()) levels.emplace_back();
    Level& level = levels[0];
    level.vertices.clear();
    for (size_t k = 0; k < points.size(); ++k) {
        level.vertices.push_back({points[k].x, points[k].y, int32_t(k)});
    }
    level.constraints = constraints;
    run(0, nesting);
    triangles.assign(level.triangles.begin(), level.triangles.end());
}

void SmallTriangulator::run(size_t depth, int32_t nesting) {
    Level& level = levels[depth];
    level.triangles.clear();
    const int32_t n = int32_t(level.vertices.size());
    if (n == 0) return;
    appendSuperTriangle(level.vertices);
    // The enclosing triangle takes indices n, n + 1 and n + 2, which removeSuperTriangle
    // recognises as >= n.
    level.triangles.push_back({n, n + 1, n + 2});
    insertPoints(level, n);
    removeSuperTriangle(level.triangles, n);
    // The enclosing vertices go only once no triangle refers to them.
    level.vertices.resize(size_t(n));
    if (!level.triangles.empty()) {
        // Indexes levels[depth] afresh on each pass, because recover() may append levels, which
        // can move the Level that `level` refers to.
        for (size_t c = 0; c < levels[depth].constraints.size(); ++c) {
            recover(depth, nesting, levels[depth].constraints[c]);
        }
    }
    Level& done = levels[depth];  // recover() may have added levels
    exterior.remove(done.triangles, done.constraints);
}

void SmallTriangulator::insertPoints(Level& level, int32_t n) {
    const std::vector<TriVertex>& v = level.vertices;
    std::vector<Circled>& circled = level.circled;
    std::vector<IndexPair>& holeRoom = level.hole;
    const auto addCircled = [&](const IndexTriple& t) {
        circled.push_back(
            {t, circleBoundOf(circumcircleOf(pointOf(v[t.a]), pointOf(v[t.b]), pointOf(v[t.c])))});
    };
    circled.clear();
    // The enclosing triangle moves into the circle list; level.triangles stays empty until the
    // last point.
    addCircled(level.triangles[0]);  // n > 0: the first point tests it
    level.triangles.clear();
    for (int32_t p = 0; p < n; ++p) {
        const Point2d at = pointOf(v[p]);
        Circled* const list = circled.data();
        size_t count = circled.size();
        // Room for the edges of every triangle, so they are written without checks.
        if (holeRoom.size() < 3 * count) holeRoom.resize(3 * count);
        IndexPair* const hole = holeRoom.data();
        size_t holeEdges = 0;
        size_t k = 0;
        while (k < count) {
            const Circled& c = list[k];
            if (!reaches(at, c.circle)) {
                ++k;
                continue;
            }
            for (int side = 0; side < 3; ++side) hole[holeEdges++] = triangleEdge(c.triangle, side);
            // The last unchecked entry takes this place and is checked next, without advancing k.
            list[k] = list[--count];
        }
        circled.resize(count);
        // An edge shared by two removed triangles appears once in each direction. Cancelling the
        // reversed pairs leaves the hole's boundary.
        cancelPairsByScan(hole, holeEdges, false);
        if (p + 1 < n) {
            for (size_t e = 0; e < holeEdges; ++e) {
                // Cancelled entries are (-1, -1). Each boundary edge plus p makes a new triangle
                // with its own circle.
                if (hole[e].a >= 0 && hole[e].b >= 0) addCircled({hole[e].a, hole[e].b, p});
            }
            continue;
        }
        // The last point's triangles are never tested: no circles, straight into the result.
        for (const Circled& c : circled) level.triangles.push_back(c.triangle);
        for (size_t e = 0; e < holeEdges; ++e) {
            if (hole[e].a < 0 || hole[e].b < 0) continue;
            level.triangles.push_back({hole[e].a, hole[e].b, p});
        }
    }
}

void SmallTriangulator::recover(size_t depth, int32_t nesting, IndexPair c) {
    {
        Level& level = levels[depth];
        std::vector<IndexTriple>& triangles = level.triangles;
        std::vector<IndexPair>& edges = level.edges;
        removeCrossed(level.vertices, c, triangles, edges);
        // Nothing was crossed, so the triangulation stays as it is.
        if (edges.empty()) return;
        // Here pairs in either direction cancel, leaving the cavity's outline, whose vertices are
        // flagged in cavity.
        cancelPairsByScan(edges, true);
        level.cavity.assign(level.vertices.size(), 0);
        size_t k = 0;
        // Cancelled entries are swapped out, so edges keeps only the outline's edges, in a changed
        // order.
        while (k < edges.size()) {
            if (edges[k].a < 0) {
                edges[k] = edges.back();
                edges.pop_back();
                continue;
            }
            level.cavity[size_t(edges[k].a)] = 1;
            level.cavity[size_t(edges[k].b)] = 1;
            ++k;
        }
    }
    // Each side is triangulated one level deeper from the constraint's ends and the cavity
    // vertices that onCavitySide places on that side.
    for (int side = 0; side < 2; ++side) {
        // Grown before the references below are taken, since growing may move every Level.
        if (levels.size() <= depth + 1) levels.emplace_back();
        Level& level = levels[depth];
        Level& inner = levels[depth + 1];
        const TriVertex& A = level.vertices[c.a];
        const TriVertex& B = level.vertices[c.b];
        std::vector<TriVertex>& list = level.side;
        list.clear();
        for (int32_t l = 0; l < int32_t(level.vertices.size()); ++l) {
            const TriVertex& v = level.vertices[l];
            if (l == c.a || l == c.b || (level.cavity[l] && onCavitySide(A, B, v, side))) {
                list.push_back({v.x, v.y, l});
            }
        }
        // A side with at most two points, or one reached at nesting kMaxNesting, adds no
        // triangles.
        if (list.size() <= 2 || nesting >= kMaxNesting) continue;
        level.positionMap.assign(level.vertices.size(), -1);
        inner.vertices.clear();
        for (size_t m = 0; m < list.size(); ++m) {
            // Takes this level's vertex index to its place in the side list; every other vertex
            // maps to -1.
            level.positionMap[size_t(list[m].index)] = int32_t(m);
            inner.vertices.push_back({list[m].x, list[m].y, int32_t(m)});
        }
        inner.constraints.clear();
        // With three points, no constraints are passed. Otherwise the outline edges with both ends
        // on this side become constraints in the inner numbering.
        if (list.size() != 3) {
            for (const IndexPair& e : level.edges) {
                const int32_t u = level.positionMap[size_t(e.a)], w = level.positionMap[size_t(e.b)];
                if (u >= 0 && w >= 0) inner.constraints.push_back({u, w});
            }
        }
        run(depth + 1, nesting + 1);
        // Fetched again after run(), which may have appended levels. side[m].index maps the inner
        // numbering back to this level's.
        Level& outer = levels[depth];
        for (const IndexTriple& t : levels[depth + 1].triangles) {
            outer.triangles.push_back(
                {outer.side[t.a].index, outer.side[t.b].index, outer.side[t.c].index});
        }
    }
}
