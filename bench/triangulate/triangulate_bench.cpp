// Construction time for region-like outlines: a stroke meandering across a face plus the face
// boundary, 50 to 10,000 points. "PlainScans" is the triangulator written with full scans of the
// triangle list for every insertion and every constraint, for comparison; "Cgal" is CGAL's
// constrained Delaunay triangulation of the same outline (when CGAL is installed).
#include <benchmark/benchmark.h>

#include <vector>

#include "outline_check.h"
#include "outline_shapes.h"
#include "reference_triangulation.h"
#include "triangulate/constrained_delaunay.h"

#ifdef QUORLIN_WITH_CGAL
#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#endif

namespace {

constexpr uint64_t kSeed = 20240611;

std::vector<Point2d> regionOutline(size_t n) {
    ShapeRandom random(kSeed + n);
    return regionLikeOutline(n, false, random);
}

// Times `build(outline, edges, triangles)` on the outline.
template <class Build>
void timeOn(benchmark::State& state, const std::vector<Point2d>& outline, const Build& build) {
    const std::vector<IndexPair> edges = outlineEdges(outline.size());
    std::vector<IndexTriple> triangles;
    for (auto _ : state) {
        triangles.clear();
        build(outline, edges, triangles);
        benchmark::DoNotOptimize(triangles.data());
    }
    state.counters["points"] = double(outline.size());
    state.counters["triangles"] = double(triangles.size());
    state.counters["tiled"] = outlineTilingFault(outline, triangles).empty() ? 1 : 0;
}

// The same on a region outline of state.range(0) points.
template <class Build>
void timeOnRegion(benchmark::State& state, const Build& build) {
    timeOn(state, regionOutline(size_t(state.range(0))), build);
}

void BM_ConstrainedDelaunay(benchmark::State& state) {
    timeOnRegion(state, [](const auto& points, const auto& edges, auto& triangles) {
        ConstrainedDelaunay(points, edges, triangles);
    });
}

// Without the completion of outlines the Delaunay construction leaves uncovered.
void BM_ConstrainedDelaunayAsBuilt(benchmark::State& state) {
    timeOnRegion(state, [](const auto& points, const auto& edges, auto& triangles) {
        ConstrainedDelaunay(points, edges, triangles, ConstrainedDelaunay::Completion::asBuilt);
    });
}

void BM_PlainScans(benchmark::State& state) {
    timeOnRegion(state, [](const auto& points, const auto& edges, auto& triangles) {
        triangles = referenceTriangulation(points, edges);
    });
}

// Points on one circle: within the in-circle tolerance every insertion's cavity is the whole
// triangulation so far, so the construction as defined makes about n * n / 2 triangles.
void BM_CoCircular(benchmark::State& state) {
    timeOn(state, circleOutline(size_t(state.range(0)), {0.3, 0.7}, 0.5),
           [](const auto& points, const auto& edges, auto& triangles) {
               ConstrainedDelaunay(points, edges, triangles);
           });
}
BENCHMARK(BM_CoCircular)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

#ifdef QUORLIN_WITH_CGAL
// The outline as one closed constraint; CGAL keeps the triangles outside it (the convex hull is
// triangulated), which our construction removes, so this favours CGAL a little.
void BM_Cgal(benchmark::State& state) {
    using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
    using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel>;
    const std::vector<Point2d> outline = regionOutline(size_t(state.range(0)));
    std::vector<Kernel::Point_2> points;
    for (const Point2d& p : outline) points.emplace_back(p.x, p.y);
    size_t faces = 0;
    for (auto _ : state) {
        Cdt cdt;
        cdt.insert_constraint(points.begin(), points.end(), true);
        faces = cdt.number_of_faces();
        benchmark::DoNotOptimize(faces);
    }
    state.counters["points"] = double(outline.size());
    state.counters["triangles"] = double(faces);
}
// Every point first, then the outline's edges: the order our construction works in, so the
// constraints cross the Delaunay triangles of the whole point set.
void BM_CgalPointsFirst(benchmark::State& state) {
    using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
    using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel>;
    const std::vector<Point2d> outline = regionOutline(size_t(state.range(0)));
    std::vector<Kernel::Point_2> points;
    for (const Point2d& p : outline) points.emplace_back(p.x, p.y);
    size_t faces = 0;
    for (auto _ : state) {
        Cdt cdt;
        std::vector<Cdt::Vertex_handle> handles;
        handles.reserve(points.size());
        Cdt::Face_handle hint;
        for (const auto& p : points) {
            handles.push_back(cdt.insert(p, hint));
            hint = handles.back()->face();
        }
        for (size_t i = 0; i < handles.size(); ++i)
            cdt.insert_constraint(handles[i], handles[(i + 1) % handles.size()]);
        faces = cdt.number_of_faces();
        benchmark::DoNotOptimize(faces);
    }
    state.counters["points"] = double(outline.size());
    state.counters["triangles"] = double(faces);
}
BENCHMARK(BM_CgalPointsFirst)->Arg(50)->Arg(200)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cgal)->Arg(50)->Arg(200)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
#endif

BENCHMARK(BM_ConstrainedDelaunay)->Arg(50)->Arg(200)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConstrainedDelaunayAsBuilt)->Arg(50)->Arg(200)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainScans)->Arg(50)->Arg(200)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
