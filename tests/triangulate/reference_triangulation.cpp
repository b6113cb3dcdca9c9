/*
 * Builds a constrained Delaunay triangulation by plain scans over vectors, which the tests compare
 * with ConstrainedDelaunay triangle for triangle, so removal order matters. Reference::build
 * surrounds the points with a large triangle. It inserts each point by removing the triangles
 * whose circumcircle holds it and fanning the cavity boundary to it, then drops triangles touching
 * the outer corners. It recovers each constraint by removing the triangles it crosses and
 * triangulating each side through nestedTriangulation, and finally floods away exterior triangles.
 */
#include "reference_triangulation.h"

#include <algorithm>
#include <utility>

#include "triangulate/tri_predicates.h"

namespace {

bool holds(const IndexTriple& t, int32_t u, int32_t v) {
    // True when t has the directed side u->v in its cyclic order, so (0,1,2) holds 0->1 but not
    // 1->0.
    return (t.a == u && t.b == v) || (t.b == u && t.c == v) || (t.c == u && t.a == v);
}

bool isConstraint(const std::vector<IndexPair>& constraints, int32_t u, int32_t v) {
    for (const IndexPair& c : constraints) {
        if ((c.a == u && c.b == v) || (c.a == v && c.b == u)) return true;
    }
    return false;
}

// Removes every element `doomed` picks, scanning from the front, moving the last element into
// each freed place; `removed` sees the removed elements in scan order.
template <class T, class Doomed, class Removed>
void scanRemove(std::vector<T>& list, const Doomed& doomed, const Removed& removed) {
    // k does not advance after a removal, so the moved element is tested too: removing A and B
    // from A,B,C,D leaves D,C.
    size_t k = 0;
    while (k < list.size()) {
        if (!doomed(list[k])) {
            ++k;
            continue;
        }
        removed(list[k]);
        list[k] = list.back();
        list.pop_back();
    }
}

template <class Doomed>
void scanRemove(std::vector<IndexTriple>& triangles, std::vector<IndexPair>& edges,
                const Doomed& doomed) {
    // Each removed triangle leaves its three directed sides in edges, which become the cavity
    // boundary.
    scanRemove(triangles, doomed, [&edges](const IndexTriple& t) {
        edges.push_back({t.a, t.b});
        edges.push_back({t.b, t.c});
        edges.push_back({t.c, t.a});
    });
}

// The pair -1,-1 marks an edge as cancelled; both callers skip such edges.
void cancel(IndexPair& e) { e = {-1, -1}; }

bool reversed(const IndexPair& e, const IndexPair& f) { return e.a == f.b && e.b == f.a; }

struct Reference {
    int depth = 0;  // how many triangulators this one is nested in
    std::vector<TriVertex> vertices;
    std::vector<IndexPair> constraints;
    std::vector<IndexTriple> triangles;

    Point2d at(int32_t k) const { return {vertices[k].x, vertices[k].y}; }

    void build(const std::vector<Point2d>& points) {
        if (points.empty()) return;
        const int32_t n = int32_t(points.size());
        for (int32_t k = 0; k < n; ++k) vertices.push_back({points[k].x, points[k].y, k});
        double minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
        for (const Point2d& p : points) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        const double cx = (minX + maxX) * 0.5, cy = (maxY + minY) * 0.5;
        const double extent = std::max(maxX - minX, maxY - minY);
        // The outer triangle spans 40 times the larger bounding-box side, so every point lies
        // inside it; its corners take indices n, n+1 and n+2.
        vertices.push_back({cx - 20 * extent, cy - extent, 0});
        vertices.push_back({cx, cy + 20 * extent, 0});
        vertices.push_back({cx + 20 * extent, cy - extent, 0});
        triangles.push_back({n, n + 1, n + 2});
        for (int32_t v = 0; v < n; ++v) insert(v);
        std::vector<IndexPair> ignored;
        // Triangles using an outer corner are dropped, then the corners are cut from vertices so
        // that recovery sees only input points.
        scanRemove(triangles, ignored,
                   [n](const IndexTriple& t) { return t.a >= n || t.b >= n || t.c >= n; });
        vertices.resize(size_t(n));
        // Constraints are recovered in the given order, each against the triangles the previous
        // one left.
        for (size_t c = 0; c < constraints.size(); ++c) recover(constraints[c]);
        referenceRemoveExteriorTriangles(triangles, constraints);
    }

    void insert(int32_t v) {
        std::vector<IndexPair> edges;
        scanRemove(triangles, edges, [&](const IndexTriple& t) {
            // inCircumcircle counts points on the circle as inside, so co-circular triangles are
            // removed too.
            return inCircumcircle(at(v), at(t.a), at(t.b), at(t.c));
        });
        // Sides shared by two removed triangles come in opposite directions and cancel, leaving
        // the cavity boundary. Each surviving side a->b makes (a,b,v) in the boundary's own
        // direction. If no circumcircle holds v, nothing is removed and v joins no triangle.
        referenceCancelPairs(edges, false);
        for (const IndexPair& e : edges) {
            if (e.a >= 0 && e.b >= 0) triangles.push_back({e.a, e.b, v});
        }
    }

    void recover(IndexPair c) {
        std::vector<IndexPair> edges;
        scanRemove(triangles, edges, [&](const IndexTriple& t) {
            return segmentCrossesTriangle(vertices, c.a, c.b, t.a, t.b, t.c);
        });
        // If no triangle is crossed, the constraint needs no recovery.
        if (edges.empty()) return;
        // Here equal edges in the same direction cancel too. The loop then compacts away cancelled
        // edges and marks the boundary's vertices.
        referenceCancelPairs(edges, true);
        std::vector<char> cavity(vertices.size(), 0);
        size_t k = 0;
        while (k < edges.size()) {
            if (edges[k].a == -1 && edges[k].b == -1) {
                edges[k] = edges.back();
                edges.pop_back();
                continue;
            }
            cavity[edges[k].a] = cavity[edges[k].b] = 1;
            ++k;
        }
        const TriVertex A = vertices[c.a], B = vertices[c.b];
        for (int side = 0; side < 2; ++side) {
            std::vector<TriVertex> list;
            for (int32_t l = 0; l < int32_t(vertices.size()); ++l) {
                const TriVertex& v = vertices[l];
                // s is the cross product of v - A with B - A. Side 0 takes cavity vertices with s
                // < 0 and side 1 those with s >= 0, collinear ones included; both lists always
                // hold A and B.
                const double s = (v.x - A.x) * (B.y - A.y) - (v.y - A.y) * (B.x - A.x);
                if ((cavity[l] && (s < 0) != (side == 1)) || l == c.a || l == c.b) {
                    list.push_back({v.x, v.y, l});
                }
            }
            // The same bound on nesting as the program's: degenerate cavities can repeat forever.
            if (list.size() <= 2 || depth >= 64) continue;
            std::vector<int32_t> map(vertices.size(), -1);
            for (size_t m = 0; m < list.size(); ++m) map[list[m].index] = int32_t(m);
            std::vector<IndexPair> sub;
            // Three points form one triangle and need no constraints. Otherwise, boundary sides
            // with both ends on this side become the nested run's constraints, renumbered through
            // map, and its triangles are numbered back through list.
            if (list.size() != 3) {
                for (const IndexPair& e : edges) {
                    if (map[e.a] != -1 && map[e.b] != -1) sub.push_back({map[e.a], map[e.b]});
                }
            }
            std::vector<Point2d> subPoints;
            for (const TriVertex& v : list) subPoints.push_back({v.x, v.y});
            for (const IndexTriple& t : nestedTriangulation(subPoints, sub, depth + 1)) {
                triangles.push_back({list[t.a].index, list[t.b].index, list[t.c].index});
            }
        }
    }
};

}  // namespace

// A quadratic pairwise pass turns an edge and its reverse both into -1,-1, and with
// sameDirectionToo also two equal edges. A third copy survives once its pair has cancelled.
void referenceCancelPairs(std::vector<IndexPair>& edges, bool sameDirectionToo) {
    for (size_t j = 0; j < edges.size(); ++j) {
        for (size_t k = j + 1; k < edges.size(); ++k) {
            if (reversed(edges[j], edges[k])) {
                cancel(edges[j]);
                cancel(edges[k]);
            }
            if (sameDirectionToo && edges[j].a == edges[k].a && edges[j].b == edges[k].b) {
                cancel(edges[j]);
                cancel(edges[k]);
            }
        }
    }
}

std::vector<IndexTriple> referenceTriangulation(const std::vector<Point2d>& points,
                                                const std::vector<IndexPair>& edges) {
    return nestedTriangulation(points, edges, 0);
}

std::vector<IndexTriple> nestedTriangulation(const std::vector<Point2d>& points,
                                             const std::vector<IndexPair>& edges, int depth) {
    Reference r;
    r.depth = depth;
    r.constraints = edges;
    r.build(points);
    return r.triangles;
}

void referenceRemoveExteriorTriangles(std::vector<IndexTriple>& triangles,
                                      const std::vector<IndexPair>& constraints) {
    // With no constraints nothing is judged exterior, so the list stays as it is.
    if (constraints.empty()) return;
    std::vector<int> marks(triangles.size(), 0);
    // Marks persist across constraints: -1 keeps a triangle and 1 dooms it. A triangle holding the
    // constraint as given is kept, while one holding it reversed is doomed and seeds the flood.
    for (const IndexPair& c : constraints) {
        std::vector<size_t> stack;
        for (size_t i = 0; i < triangles.size(); ++i) {
            if (marks[i] != 0) continue;
            if (holds(triangles[i], c.a, c.b)) {
                marks[i] = -1;
            } else if (holds(triangles[i], c.b, c.a)) {
                marks[i] = 1;
                stack.push_back(i);
            }
        }
        while (!stack.empty()) {
            const IndexTriple g = triangles[stack.back()];
            stack.pop_back();
            for (size_t d = 0; d < triangles.size(); ++d) {
                const IndexTriple& t = triangles[d];
                if (marks[d] != 0) continue;
                // The flood crosses each side of g into the triangle holding it reversed, but
                // never enters a triangle with a constraint side. Such a triangle is reached only
                // as a seed of its own constraint, as (6,0,3) is in the flood case.
                if (!holds(t, g.b, g.a) && !holds(t, g.c, g.b) && !holds(t, g.a, g.c)) continue;
                if (isConstraint(constraints, t.a, t.b) || isConstraint(constraints, t.b, t.c) ||
                    isConstraint(constraints, t.c, t.a)) {
                    continue;
                }
                marks[d] = 1;
                stack.push_back(d);
            }
        }
    }
    std::vector<std::pair<IndexTriple, int>> marked;
    for (size_t i = 0; i < triangles.size(); ++i) marked.push_back({triangles[i], marks[i]});
    // Removal reuses scanRemove's swap order, so kept triangles come out in the order the tests
    // expect. In the flood case, (0,1,2) and (0,2,3) end as (0,2,3), (0,1,2).
    scanRemove(marked, [](const auto& m) { return m.second == 1; }, [](const auto&) {});
    triangles.clear();
    for (const auto& m : marked) triangles.push_back(m.first);
}
