// Cost of one drag sample while many long strokes are on the solid: every sample scans
// all of their segments, so a long drag must stay far below a millisecond per sample.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/cut_engine.h"
#include "engine/cut_file.h"
#include "engine/net_topology.h"

namespace {

const int32_t kStrokes = 10;
const int32_t kPointsPerStroke = 500;
const int32_t kDragSamples = 200;

// Ten wavy strokes across faces 2 and 3, out of the way of the drags below.
void addFinishedStrokes(CutEngine& engine) {
    for (int32_t i = 0; i < kStrokes; ++i) {
        CutStroke s;
        const double y = 0.05 + 0.09 * i;
        for (int32_t j = 0; j < kPointsPerStroke; ++j) {
            const Point2d p{1.02 + 0.96 * j / (kPointsPerStroke - 1), y + 0.004 * std::sin(0.7 * j)};
            s.appendPoint(p, faceOfPoint(p));
        }
        // Nodes kept apart from vertex 0, so that the cut stays open for the drags.
        s.startNode = 1;
        s.endNode = 2;
        engine.strokes.push_back(s);
    }
}

// Samples zigzagging inside face 0 from vertex 0, or back and forth across the edge of
// faces 0 and 1 from vertex 2.
std::vector<Point2d> dragPath(bool acrossEdge) {
    std::vector<Point2d> path;
    for (int32_t j = 0; j < kDragSamples; ++j) {
        const double t = 0.1 + 0.8 * j / kDragSamples;
        const double side = j % 2 == 0 ? 1.0 : -1.0;
        if (acrossEdge) {
            path.push_back({t + 0.03 * side, 1.0 - t + 0.03 * side});
        } else {
            path.push_back({0.05 + 0.3 * t, 0.1 + 0.05 * (j % 2)});
        }
    }
    return path;
}

void dragSamples(benchmark::State& state, bool acrossEdge) {
    CutEngine engine;
    addFinishedStrokes(engine);
    const std::vector<Point2d> path = dragPath(acrossEdge);
    size_t next = path.size();
    int64_t taken = 0;
    for (auto _ : state) {
        if (next == path.size()) {
            state.PauseTiming();
            engine.currentStroke.clearStroke();
            engine.addStrokePoint(acrossEdge ? Point2d{0, 1} : Point2d{0, 0});
            next = 0;
            state.ResumeTiming();
        }
        taken += engine.addStrokePoint(path[next++]) == 1;
    }
    state.counters["finished segments"] = static_cast<double>(kStrokes * (kPointsPerStroke - 1));
    state.counters["taken"] = static_cast<double>(taken) / static_cast<double>(state.iterations());
    if (taken < state.iterations()) state.SkipWithError("a drag sample was refused");
}

// Columns up and down inside face 0 from vertex 0, samples 0.01 apart, until the stroke has
// `points` points; it ends at the foot of a column.
void drawLongStroke(CutEngine& engine, int64_t points) {
    engine.addStrokePoint({0, 0});
    const double step = 0.4 / (points / 60.0);  // columns of about 60 samples each
    bool up = true;
    for (double x = 0.02; engine.currentStroke.points.size() < size_t(points); x += step) {
        for (int k = 0; k <= 60 && engine.currentStroke.points.size() < size_t(points); ++k) {
            const double y = 0.02 + 0.6 * (up ? k : 60 - k) / 60.0;
            engine.addStrokePoint({x, y});
        }
        up = !up;
    }
}

// One more drag sample when the stroke being drawn already has state.range(0) points: the
// samples go on to the right, below the columns, and the stroke is put back every 50.
void BM_SampleAfterLongStroke(benchmark::State& state) {
    CutEngine engine;
    drawLongStroke(engine, state.range(0));
    const CutStroke drawn = engine.currentStroke;
    const Point2d last = drawn.points.back();
    int64_t taken = 0, k = 0;
    for (auto _ : state) {
        if (k == 50) {
            state.PauseTiming();
            engine.currentStroke = drawn;
            // A copied stroke starts without its segment grid; it is filled here, untimed.
            engine.currentStroke.selfCrosses(last, last);
            k = 0;
            state.ResumeTiming();
        }
        ++k;
        taken += engine.addStrokePoint({last.x + 0.002 * k, 0.005}) == 1;
    }
    state.counters["stroke points"] = static_cast<double>(drawn.points.size());
    state.counters["taken"] = static_cast<double>(taken) / static_cast<double>(state.iterations());
}

// Loading a saved cut of state.range(0) points in all: a long stroke from vertex 0 to vertex 1
// and a second one from vertex 2 that ends on it (a branch node). Version 2 files keep the
// sample that made the node; the same file as version 1 has the loader search for it.
void loadCut(benchmark::State& state, bool withMeetings) {
    CutEngine engine;
    drawLongStroke(engine, state.range(0) - 20);
    engine.addStrokePoint({0.9, 0.02});
    engine.addStrokePoint({1, 0});
    engine.finishStroke();
    engine.addStrokePoint({0, 1});
    engine.addStrokePoint({0.1, 0.8});
    const int32_t met = engine.addStrokePoint({0.3, 0.2});
    std::string text = cutFileText(engine);
    if (!withMeetings) {
        text.replace(text.find("\"version\": 2"), 12, "\"version\": 1");
        text.erase(text.find(",\n\"meetings\""), std::string::npos);
        text += "}\n";
    }
    size_t points = 0;
    for (const CutStroke& s : engine.strokes) points += s.points.size();
    bool same = true;
    for (auto _ : state) {
        CutEngine loaded;
        std::string problem;
        same = loadCutText(text, loaded, problem) && loaded.strokes.size() == engine.strokes.size();
        for (size_t i = 0; same && i < engine.strokes.size(); ++i)
            same = loaded.strokes[i].points.size() == engine.strokes[i].points.size();
    }
    state.counters["points"] = static_cast<double>(points);
    if (met != 2 || engine.branchCount != 1) state.SkipWithError("the second stroke did not end on the first");
    if (!same) state.SkipWithError("the cut did not load as saved");
}

void BM_LoadCutFileVersion2(benchmark::State& state) { loadCut(state, true); }
void BM_LoadCutFileVersion1(benchmark::State& state) { loadCut(state, false); }

void BM_DragSampleInsideFace(benchmark::State& state) { dragSamples(state, false); }
void BM_DragSampleAcrossEdge(benchmark::State& state) { dragSamples(state, true); }

BENCHMARK(BM_DragSampleInsideFace)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragSampleAcrossEdge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadCutFileVersion2)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCutFileVersion1)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SampleAfterLongStroke)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
