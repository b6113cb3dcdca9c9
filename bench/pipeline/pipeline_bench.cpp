// Time of buildDevelopment, which runs inside the mouse callback: a simple three-stroke cut
// and a dense cut of long zig-zag strokes with two branch nodes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <iostream>
#include <vector>

#include "tests/spread/user_cuts.h"
#include "spread/development.h"

namespace {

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
    ConsoleCapture discarded(&discard);
    size_t regions = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CutEngine engine = drawn;
        state.ResumeTiming();
        benchmark::DoNotOptimize(buildDevelopment(engine));
        regions = currentDevelopment(engine).regions.size();
    }
    state.counters["strokes"] = double(drawn.strokes.size());
    state.counters["points"] = double(points);
    state.counters["branches"] = double(drawn.branchCount);
    state.counters["regions"] = double(regions);
}

void BM_BuildDevelopmentSimpleCut(benchmark::State& state) { runBuild(state, simpleCut()); }
void BM_BuildDevelopmentDenseCut(benchmark::State& state) { runBuild(state, denseCut(kDenseRowStep)); }

// Nearly every point in one region: how the build grows with the size of one region.
void BM_BuildDevelopmentOneRegion(benchmark::State& state) { runBuild(state, oneRegionCut(int32_t(state.range(0)))); }

BENCHMARK(BM_BuildDevelopmentSimpleCut)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildDevelopmentDenseCut)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildDevelopmentOneRegion)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
