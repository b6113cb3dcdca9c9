// Construction time for region-like outlines: a stroke meandering across a face plus the face
// boundary, 50 to 3,000 points. "PlainScans" is the triangulator written with full scans of the
// triangle list for every insertion and every constraint, for comparison.
#include <benchmark/benchmark.h>

#include <vector>

#include "outline_check.h"
#include "outline_shapes.h"
#include "reference_triangulation.h"
#include "triangulate/constrained_delaunay.h"

namespace {

constexpr uint64_t kSeed = 20240611;

std::vector<Point2d> regionOutline(size_t n) {
    ShapeRandom random(kSeed + n);
    return regionLikeOutline(n, false, random);
}

// Times `build(outline, edges, triangles)` on a region outline of state.range(0) points.
template <class Build>
void timeOnRegion(benchmark::State& state, const Build& build) {
    const std::vector<Point2d> outline = regionOutline(size_t(state.range(0)));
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

BENCHMARK(BM_ConstrainedDelaunay)->Arg(50)->Arg(200)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConstrainedDelaunayAsBuilt)->Arg(50)->Arg(200)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainScans)->Arg(50)->Arg(200)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
