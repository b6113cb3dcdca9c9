#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "outline_check.h"
#include "outline_shapes.h"
#include "reference_triangulation.h"
#include "triangle_print.h"
#include "triangulate/constrained_delaunay.h"
#include "triangulate/edge_cancel.h"

namespace {

using Triangles = std::vector<IndexTriple>;

struct Shape {
    std::string kind;
    std::vector<Point2d> outline;
};

// Mostly small outlines, now and then one near the largest size.
size_t pointCount(ShapeRandom& random, size_t largest) {
    const double t = std::uniform_real_distribution<double>(0, std::log(double(largest - 2)))(random);
    return 3 + size_t(std::exp(t));
}

Shape randomShape(uint64_t seed, size_t largest) {
    ShapeRandom random(seed);
    const size_t n = pointCount(random, largest);
    switch (random() % 8) {
        case 0: return {"star", starOutline(n, false, random)};
        case 1: return {"spiky star", starOutline(std::max<size_t>(n, 4), true, random)};
        case 2: return {"jagged strip", stripOutline(n, 0.01, 0.3, random)};
        case 3: return {"sliver strip", stripOutline(n, 0.001, 0.003, random)};
        case 4: return {"sliver along an edge", sliverAlongEdge(n, 2 + random() % 3, 0.001 + 0.02 * (random() % 2), random)};
        case 5: return {"cell path", cellPathOutline(n / 3 + 1, 1 << (random() % 3), random)};
        case 6: return {"region", regionLikeOutline(std::max<size_t>(n, 8), false, random)};
        default: return {"region, other side", regionLikeOutline(std::max<size_t>(n, 8), true, random)};
    }
}

std::string describe(uint64_t seed, const Shape& shape) {
    return "seed " + std::to_string(seed) + ": " + shape.kind + ", " +
           std::to_string(shape.outline.size()) + " points";
}

Triangles builtAsIs(const std::vector<Point2d>& points, const std::vector<IndexPair>& edges) {
    Triangles triangles;
    ConstrainedDelaunay(points, edges, triangles, ConstrainedDelaunay::Completion::asBuilt);
    return triangles;
}

TEST(TriangulationProperty, SearchStructuresChangeNoResult) {
    const uint64_t base = 7000;
    for (uint64_t seed = base; seed < base + 320; ++seed) {
        const Shape shape = randomShape(seed, seed % 40 == 0 ? 700 : 150);
        SCOPED_TRACE(describe(seed, shape));
        const std::vector<IndexPair> edges = outlineEdges(shape.outline.size());
        ASSERT_EQ(builtAsIs(shape.outline, edges), referenceTriangulation(shape.outline, edges));
    }
}

// The search margins follow the outline's size and place, so the fast construction still
// equals the plain one when the same shapes span from a thousandth to ten thousand units.
TEST(TriangulationProperty, SearchStructuresChangeNoResultAtAnyScale) {
    const uint64_t base = 9100;
    for (double scale : {1e-3, 0.1, 10.0, 1e3, 1e4}) {
        for (uint64_t seed = base; seed < base + 40; ++seed) {
            Shape shape = randomShape(seed, 120);
            for (Point2d& p : shape.outline) p = {p.x * scale + 3 * scale, p.y * scale - 7 * scale};
            SCOPED_TRACE(describe(seed, shape) + ", scale " + std::to_string(scale));
            const std::vector<IndexPair> edges = outlineEdges(shape.outline.size());
            ASSERT_EQ(builtAsIs(shape.outline, edges), referenceTriangulation(shape.outline, edges));
        }
    }
}

TEST(TriangulationProperty, LooseConstraintsChangeNoResult) {
    // Scattered points with no constraints or with random chords, crossing each other.
    const uint64_t base = 9000;
    for (uint64_t seed = base; seed < base + 120; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ShapeRandom random(seed);
        std::uniform_real_distribution<double> coordinate(0, 1);
        std::vector<Point2d> points(3 + random() % 60);
        for (Point2d& p : points) {
            p = seed % 3 == 0 ? Point2d{double(random() % 8) / 8, double(random() % 8) / 8}
                              : Point2d{coordinate(random), coordinate(random)};
        }
        std::vector<IndexPair> edges(seed % 2 ? random() % 12 : 0);
        for (IndexPair& e : edges) {
            e = {int32_t(random() % points.size()), int32_t(random() % points.size())};
            if (e.a == e.b) e.b = (e.a + 1) % int32_t(points.size());
        }
        ASSERT_EQ(builtAsIs(points, edges), referenceTriangulation(points, edges));
    }
}

TEST(TriangulationProperty, EveryOutlineIsTiledCompletely) {
    const uint64_t base = 11000;
    for (uint64_t seed = base; seed < base + 240; ++seed) {
        const Shape shape = randomShape(seed, seed % 4 == 0 ? 2000 : 300);
        SCOPED_TRACE(describe(seed, shape));
        ASSERT_LT(twiceSignedArea(shape.outline), 0);
        const std::vector<IndexPair> edges = outlineEdges(shape.outline.size());
        Triangles triangles;
        ConstrainedDelaunay(shape.outline, edges, triangles);
        ASSERT_EQ(outlineTilingFault(shape.outline, triangles), "");
        const Triangles asBuilt = builtAsIs(shape.outline, edges);
        if (outlineTilingFault(shape.outline, asBuilt).empty()) {
            ASSERT_EQ(triangles, asBuilt);  // complete already: kept as built
        }
    }
}

TEST(TriangulationProperty, ExteriorRemovalMatchesPlainScans) {
    // Triangle soups over few vertices: shared, repeated and reversed edges of every kind.
    const uint64_t base = 13000;
    for (uint64_t seed = base; seed < base + 300; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ShapeRandom random(seed);
        const int32_t vertices = 4 + int32_t(random() % 8);
        const auto vertex = [&] { return int32_t(random() % uint64_t(vertices)); };
        Triangles triangles(random() % 40);
        for (IndexTriple& t : triangles) {
            t = {vertex(), vertex(), vertex()};
            while (t.b == t.a) t.b = vertex();
            while (t.c == t.a || t.c == t.b) t.c = vertex();
        }
        std::vector<IndexPair> constraints(random() % 8);
        for (IndexPair& c : constraints) c = {vertex(), vertex()};
        Triangles fast = triangles;
        removeExteriorTriangles(fast, constraints);
        referenceRemoveExteriorTriangles(triangles, constraints);
        ASSERT_EQ(fast, triangles);
    }
}

TEST(TriangulationProperty, EdgeCancellingMatchesPairScans) {
    // Edges over few vertices: repeated, reversed and repeated-reversed entries of every kind;
    // short lists and long ones, vertices that share the cancellers' buckets and ones that don't.
    const uint64_t base = 15000;
    EdgeCanceller canceller;  // kept between lists, as the triangulator keeps it
    for (uint64_t seed = base; seed < base + 400; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ShapeRandom random(seed);
        const int32_t vertices = 2 + int32_t(random() % 5) + (seed % 7 == 0 ? 60 : 0);
        const auto vertex = [&] { return int32_t(random() % uint64_t(vertices)); };
        std::vector<IndexPair> edges(random() % (seed % 5 == 0 ? 130 : 30));
        for (IndexPair& e : edges) e = {vertex(), vertex()};
        for (const bool sameDirectionToo : {false, true}) {
            std::vector<IndexPair> expected = edges;
            referenceCancelPairs(expected, sameDirectionToo);
            std::vector<IndexPair> scanned = edges;
            cancelPairsByScan(scanned, sameDirectionToo);
            std::vector<IndexPair> grouped = edges;
            canceller.cancelPairs(grouped, sameDirectionToo);
            ASSERT_EQ(scanned, expected) << "by scan, same direction too: " << sameDirectionToo;
            ASSERT_EQ(grouped, expected) << "grouped, same direction too: " << sameDirectionToo;
        }
    }
}

// Points on one circle make every insertion's cavity the whole triangulation (within the
// in-circle tolerance); a comb of narrow columns makes nearly every outline edge a crossing
// constraint. Both take the search structures' rarer paths.
TEST(TriangulationProperty, CoCircularPointsAndCombsChangeNoResult) {
    const struct {
        std::string name;
        std::vector<Point2d> outline;
    } cases[] = {
        {"circle of 7", circleOutline(7, {0.3, 0.7}, 0.5)},
        {"circle of 60", circleOutline(60, {0.3, 0.7}, 0.5)},
        {"circle of 150", circleOutline(150, {0.3, 0.7}, 0.5)},
        {"circle of 60, far and large", circleOutline(60, {3e3, -7e3}, 500)},
        {"comb of 12 x 30, columns 0.002 apart", combOutline(12, 30, 0.002)},
        {"comb of 40 x 12, columns 0.0005 apart", combOutline(40, 12, 0.0005)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<IndexPair> edges = outlineEdges(c.outline.size());
        ASSERT_EQ(builtAsIs(c.outline, edges), referenceTriangulation(c.outline, edges));
    }
}

// Points that put the predicates' tolerances to work where the search grids decide what is
// tested. A frame of 503 points just inside the border of the square `size` wide at `corner`
// (its corners exact): with 512 points in all, the grids cut the square into sixteenths, and
// the features below sit on those cell borders (another grid still makes a fair comparison).
// - A point 9e-6 from the centre of a triangle 1e-7 across that is older than the last few
//   insertions: outside its circle, but inside by the in-circle test's absolute 1e-10 on
//   squared distances, and across a column border from the circle.
// - A long triangle whose short lowest side (length `shortSide`, nearly horizontal) lies just
//   above a row border, and a constraint below that border, nearly parallel to the side and
//   up to 0.94e-10 / shortSide below it: the segment test's absolute 1e-10 on the parallel
//   determinant reports a crossing. The triangle runs steeply up and left to a far corner (its
//   circle, tangent at the short side, holds no other point), so its box is too big for the
//   grid and it is entered along its shape.
// The outline is the frame with a bay cut up from the bottom to the constraint, so both lie
// inside and what the tolerances decide stays in the result.
struct ToleranceScene {
    std::vector<Point2d> points;
    std::vector<IndexPair> constraints;
};

ToleranceScene toleranceScene(double size, Point2d corner, double shortSide, uint64_t seed) {
    const double cell = size / 16;
    const auto at = [&](double x, double y) { return Point2d{corner.x + x, corner.y + y}; };
    ToleranceScene scene;
    std::vector<Point2d>& p = scene.points;
    // The small triangle first, so it has aged by the time the last point comes.
    const Point2d centre = at(13 * cell + 8e-6, 14.5 * cell);
    for (int k = 0; k < 3; ++k) {
        const double angle = 2.0944 * k + 0.3;
        p.push_back({centre.x + 1e-7 * std::cos(angle), centre.y + 1e-7 * std::sin(angle)});
    }
    // The long triangle C, D, E and the constraint A-B.
    const double reach = 1e-10 / shortSide;  // of the parallel test, past a side this long
    const Point2d c = at(8.7 * cell, 3 * cell + 0.75 * reach);
    const double run = 8 * cell;
    // The short side rises a little to the right (at least by one step of the coordinates), so
    // the constraint, which runs from just above its line on the left to below it on the right,
    // stays below the side's end C all along.
    const Point2d d{c.x + shortSide, std::max(c.y + shortSide * 0.5 * reach / run,
                                              std::nextafter(c.y, c.y + 1))};
    const auto belowLine = [&](double x, double depth) {
        return Point2d{x, c.y + (x - c.x) * (d.y - c.y) / (d.x - c.x) - depth * reach};
    };
    const double radius = 4.8 * cell;  // of the empty circle tangent at C
    p.push_back(c);
    p.push_back(d);
    p.push_back({c.x - 0.866 * radius, c.y + 1.5 * radius});
    p.push_back(belowLine(c.x - run, -0.02));
    p.push_back(belowLine(d.x + 0.02 * run, 0.96));
    const int32_t a = int32_t(p.size()) - 2;
    // The frame, counter-clockwise from the corner, pushed inwards a little at random.
    ShapeRandom random(seed);
    std::uniform_real_distribution<double> inwards(0, 0.003 * size);
    const int perSide = 126;  // the last one is left out
    const int32_t frame = int32_t(p.size());
    for (int side = 0; side < 4 && p.size() < 511; ++side) {
        for (int j = 0; j < perSide && p.size() < 511; ++j) {
            const double t = size * j / perSide, in = j == 0 ? 0.0 : inwards(random);
            const Point2d q = side == 0 ? Point2d{t, in}
                              : side == 1 ? Point2d{size - in, t}
                              : side == 2 ? Point2d{size - t, size - in}
                                          : Point2d{in, size - t};
            p.push_back(at(q.x, q.y));
        }
    }
    // The outline, counter-clockwise and then reversed; the bay's side runs from B to A.
    std::vector<int32_t> ring;
    bool bay = false;
    for (int32_t v = frame; v < int32_t(p.size()); ++v) {
        const bool bottom = v < frame + perSide;
        if (bottom && !bay && p[v].x > p[a].x) {
            ring.push_back(a);
            ring.push_back(a + 1);
            bay = true;
        }
        if (!bottom || p[v].x > p[a + 1].x || p[v].x < p[a].x) ring.push_back(v);
    }
    std::reverse(ring.begin(), ring.end());
    for (size_t k = 0; k < ring.size(); ++k) {
        scene.constraints.push_back({ring[k], ring[(k + 1) % ring.size()]});
    }
    // Last, the point just outside the small triangle's circle, in the next column.
    p.push_back({centre.x - 9e-6, centre.y});
    return scene;
}

TEST(TriangulationProperty, ToleranceReachesAcrossCellBordersChangeNoResult) {
    const struct {
        const char* name;
        double size;
        Point2d corner;
        double shortSide;
    } cases[] = {
        {"unit square at the origin", 1, {0, 0}, 1e-6},
        {"a sixty-fourth, off the origin", 1.0 / 64, {0.25, -0.5}, 1e-5},
        {"64 wide, away from the origin", 64, {-192, 320}, 1e-6},
        {"1024 wide, far away", 1024, {-3072, 5120}, 1e-7},
    };
    for (const auto& c : cases) {
        const uint64_t seed = 17000;
        SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
        const ToleranceScene scene = toleranceScene(c.size, c.corner, c.shortSide, seed);
        ASSERT_EQ(scene.points.size(), 512u);
        EXPECT_EQ(builtAsIs(scene.points, scene.constraints),
                  referenceTriangulation(scene.points, scene.constraints));
    }
}

// The outline and its copy turned half a round about its corner furthest along (1, 0.001): two
// clockwise lobes that touch at that corner only, the corner appearing twice in the ring.
std::vector<Point2d> touchingCopy(const std::vector<Point2d>& outline) {
    const auto along = [](Point2d p) { return p.x + 0.001 * p.y; };
    size_t tip = 0;
    for (size_t k = 1; k < outline.size(); ++k) {
        if (along(outline[k]) > along(outline[tip])) tip = k;
    }
    const Point2d c = outline[tip];
    std::vector<Point2d> joined(outline.begin(), outline.begin() + long(tip) + 1);
    for (size_t k = 1; k <= outline.size(); ++k) {
        const Point2d p = outline[(tip + k) % outline.size()];
        joined.push_back({2 * c.x - p.x, 2 * c.y - p.y});
    }
    joined.insert(joined.end(), outline.begin() + long(tip) + 1, outline.end());
    return joined;
}

// The ear clipper's grid (cells shaped like the outline's edges, searches that stop at the first
// blocking corner) must find what testing every corner finds: the same triangles in the same
// order. Shapes also turned a quarter (tall cells instead of wide), small or large and far from
// the origin, as combs and circles, and with points that appear twice in the ring: touching a
// copy of themselves at a corner, or repeated (an edge of length zero). Clipping stops part way
// on those last two, as it always has; the part must still be the same.
TEST(TriangulationProperty, EarClippingGridChangesNoResult) {
    const struct {
        const char* name;
        double scale;
        bool turned;
        bool touching;
        bool repeated;
    } variants[] = {
        {"as drawn", 1, false, false, false},
        {"turned", 1, true, false, false},
        {"a thousandth, far away", 1e-3, false, false, false},
        {"ten thousand, far away, turned", 1e4, true, false, false},
        {"touching a copy at a corner", 1, false, true, false},
        {"every fifth point repeated", 1, false, false, true},
    };
    std::vector<Shape> shapes = {{"comb", combOutline(20, 25, 0.001)},
                                 {"circle", circleOutline(300, {0.3, 0.7}, 0.5)}};
    for (uint64_t seed = 15000; seed < 15060; ++seed) {
        Shape shape = randomShape(seed, 400);
        shape.kind = describe(seed, shape);
        shapes.push_back(shape);
    }
    for (const auto& variant : variants) {
        for (const Shape& shape : shapes) {
            std::vector<Point2d> outline;
            for (size_t k = 0; k < shape.outline.size(); ++k) {
                const Point2d p = shape.outline[k];
                const Point2d q = variant.turned ? Point2d{p.y, p.x} : p;
                outline.push_back({(q.x + 3) * variant.scale, (q.y - 7) * variant.scale});
                if (variant.repeated && k % 5 == 0) outline.push_back(outline.back());
            }
            if (variant.turned) makeClockwise(outline);
            if (variant.touching) outline = touchingCopy(outline);
            SCOPED_TRACE(std::string(variant.name) + ", " + shape.kind);
            std::vector<int32_t> cycle(outline.size());
            for (size_t k = 0; k < cycle.size(); ++k) cycle[k] = int32_t(k);
            Triangles byGrid, byScan;
            const bool gridDone = clipOutlineEars(outline, cycle, byGrid);
            ASSERT_EQ(clipOutlineEars(outline, cycle, byScan, EarSearch::plainScan), gridDone);
            ASSERT_EQ(byGrid, byScan);
            if (gridDone) {
                ASSERT_EQ(outlineTilingFault(outline, byGrid), "");
            }
        }
    }
}

}  // namespace
