// Construction time for region-like outlines: a stroke meandering across a face plus the face
// boundary, 50 to 10,000 points. "PlainScans" is the triangulator written with full scans of the
// triangle list for every insertion and every constraint, for comparison; "Cgal" is CGAL's
// constrained Delaunay triangulation of the same outline (when CGAL is installed). The same for
// the one big region of a cut drawn in columns.
#include <benchmark/benchmark.h>

#include <vector>

#include "outline_check.h"
#include "outline_shapes.h"
#include "reference_triangulation.h"
#include "tests/common/console_capture.h"
#include "tests/spread/user_cuts.h"
#include "triangulate/constrained_delaunay.h"
#include "spread/development.h"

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

// The largest region of a cut whose long stroke fills one face with columns: the capture's
// minimum step keeps samples 0.02 apart along a column while the columns close up as the
// stroke grows, so the outline's edges cross more and more Delaunay triangles.
std::vector<Point2d> oneRegionOutline(int32_t strokePoints) {
    CutEngine engine;
    drawCut(engine, oneRegionCut(strokePoints));
    {
        ConsoleCapture quiet;
        buildDevelopment(engine);
    }
    std::vector<Point2d> largest;
    for (const CutRegion& region : currentDevelopment(engine).regions) {
        if (region.outline.size() > largest.size()) largest = region.outline;
    }
    return largest;
}

void BM_ConstrainedDelaunayOneRegion(benchmark::State& state) {
    timeOn(state, oneRegionOutline(int32_t(state.range(0))),
           [](const auto& points, const auto& edges, auto& triangles) {
               ConstrainedDelaunay(points, edges, triangles);
           });
}
BENCHMARK(BM_ConstrainedDelaunayOneRegion)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

#ifdef QUORLIN_WITH_CGAL
using CgalKernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<CgalKernel>;

// CGAL keeps the triangles outside the outline (the convex hull is triangulated), which our
// construction removes, so these favour CGAL a little.
template <class Build>
void timeCgal(benchmark::State& state, const std::vector<Point2d>& outline, const Build& build) {
    std::vector<CgalKernel::Point_2> points;
    for (const Point2d& p : outline) points.emplace_back(p.x, p.y);
    size_t faces = 0;
    for (auto _ : state) {
        Cdt cdt;
        build(cdt, points);
        faces = cdt.number_of_faces();
        benchmark::DoNotOptimize(faces);
    }
    state.counters["points"] = double(outline.size());
    state.counters["triangles"] = double(faces);
}

// The outline as one closed polyline: each point is inserted and at once tied to the one
// before, so a constraint meets only the points already there.
void interleaved(Cdt& cdt, const std::vector<CgalKernel::Point_2>& points) {
    cdt.insert_constraint(points.begin(), points.end(), true);
}

// Every point first, then the outline's edges: the order our construction works in, so the
// constraints cross the Delaunay triangles of the whole point set.
void pointsFirst(Cdt& cdt, const std::vector<CgalKernel::Point_2>& points) {
    std::vector<Cdt::Vertex_handle> handles;
    handles.reserve(points.size());
    Cdt::Face_handle hint;
    for (const auto& p : points) {
        handles.push_back(cdt.insert(p, hint));
        hint = handles.back()->face();
    }
    for (size_t i = 0; i < handles.size(); ++i) {
        cdt.insert_constraint(handles[i], handles[(i + 1) % handles.size()]);
    }
}

void BM_Cgal(benchmark::State& state) { timeCgal(state, regionOutline(size_t(state.range(0))), interleaved); }
void BM_CgalPointsFirst(benchmark::State& state) {
    timeCgal(state, regionOutline(size_t(state.range(0))), pointsFirst);
}
void BM_CgalOneRegion(benchmark::State& state) {
    timeCgal(state, oneRegionOutline(int32_t(state.range(0))), interleaved);
}
void BM_CgalPointsFirstOneRegion(benchmark::State& state) {
    timeCgal(state, oneRegionOutline(int32_t(state.range(0))), pointsFirst);
}
BENCHMARK(BM_Cgal)->Arg(50)->Arg(200)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgalPointsFirst)->Arg(50)->Arg(200)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgalOneRegion)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgalPointsFirstOneRegion)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
#endif

BENCHMARK(BM_ConstrainedDelaunay)->Arg(50)->Arg(200)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConstrainedDelaunayAsBuilt)->Arg(50)->Arg(200)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainScans)->Arg(50)->Arg(200)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
