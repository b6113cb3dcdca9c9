// Time of buildDevelopment, which runs inside the mouse callback: a simple three-stroke cut
// and a dense cut of long zig-zag strokes with two branch nodes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <iostream>
#include <vector>

#include "tests/pipeline/development_check.h"
#include "tests/pipeline/user_cuts.h"

namespace {

const std::vector<DrawnStroke> simpleCut = {
    {{0, 0}, {0.3, 0.2}, {0.7, 0.2}, {0.95, 0.03}},
    {{1, 0}, {1.2, 0.4}, {1.05, 0.9}, {1.02, 0.97}},
    {{1, 1}, {0.6, 0.8}, {0.05, 0.97}},
};

// Drag samples 0.01 apart along the plane path, folded into the net.
DrawnStroke drag(const std::vector<Point2d>& path) {
    DrawnStroke samples;
    for (size_t k = 0; k + 1 < path.size(); ++k) {
        const Point2d a = path[k];
        const Point2d b = path[k + 1];
        const int steps = std::max(1, int(std::hypot(b.x - a.x, b.y - a.y) / 0.01));
        for (int s = 0; s < steps; ++s) {
            const double t = double(s) / steps;
            samples.push_back(foldIntoNet({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}));
        }
    }
    samples.push_back(foldIntoNet(path.back()));
    return samples;
}

// Zig-zag rows from y0 to y1 between x = left and x = right.
void zigzag(std::vector<Point2d>& path, double left, double right, double y0, double y1, double dy) {
    bool toRight = true;
    for (double y = y0; (dy > 0) ? y <= y1 : y >= y1; y += dy) {
        path.push_back({toRight ? right : left, y});
        toRight = !toRight;
    }
}

// Vertex 0 to 2 across edge 4 again and again (about 2,000 drag samples); vertex 1 over faces 2 and 3 into the first
// stroke (a branch node); vertex 3 down into the second (the other branch node).
std::vector<DrawnStroke> denseCut() {
    std::vector<Point2d> a{{0, 0}};
    zigzag(a, 0.04, 0.9, 0.06, 0.94, 0.04);
    a.push_back({0, 1});
    std::vector<Point2d> b{{1, 0}};
    zigzag(b, 1.03, 1.97, 0.08, 0.42, 0.04);
    b.push_back({1.205, 0.45});  // no sample exactly on x = 1
    b.push_back({0.505, 0.45});
    std::vector<Point2d> c{{1, 1}};
    zigzag(c, 1.02, 1.97, 0.94, 0.58, -0.04);
    c.push_back({1.5, 0.52});
    c.push_back({1.5, 0.2});
    return {drag(a), drag(b), drag(c)};
}

// Swallows the console report after it has been formatted.
class DiscardBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

void runBuild(benchmark::State& state, const std::vector<DrawnStroke>& strokes) {
    CutEngine drawn;
    drawCut(drawn, strokes);
    if (!drawn.isCutComplete()) {
        state.SkipWithError("cut not complete");
        return;
    }
    size_t points = 0;
    for (const CutStroke& s : drawn.strokes) points += s.points.size();
    DiscardBuffer discard;
    std::streambuf* saved = std::cout.rdbuf(&discard);
    size_t regions = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CutEngine engine = drawn;
        state.ResumeTiming();
        benchmark::DoNotOptimize(engine.buildDevelopment());
        regions = engine.regions.size();
    }
    std::cout.rdbuf(saved);
    state.counters["strokes"] = double(drawn.strokes.size());
    state.counters["points"] = double(points);
    state.counters["branches"] = double(drawn.branchCount);
    state.counters["regions"] = double(regions);
}

void BM_BuildDevelopmentSimpleCut(benchmark::State& state) { runBuild(state, simpleCut); }
void BM_BuildDevelopmentDenseCut(benchmark::State& state) { runBuild(state, denseCut()); }

BENCHMARK(BM_BuildDevelopmentSimpleCut)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildDevelopmentDenseCut)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
