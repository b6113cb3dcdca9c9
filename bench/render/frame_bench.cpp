// Frame time of the spread under the GL the machine has (Mesa's software renderer under Xvfb
// in CI), against a frame that draws only the solid. Run under a display, e.g. xvfb-run.
#include <GL/freeglut.h>
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/startup.h"
#include "developments.h"
#include "render/frame.h"
#include "render/spread_anim.h"

namespace {

struct BenchState : AppState {
    BenchState() {
        for (int i = 0; i < 4; ++i) rotatedVertices[i] = solidVertices[i];
    }
};

BenchState* state = nullptr;

void solidTexture(Velmar::Texture& t) {
    t.allocate(256, 128);
    t.fill(0xFF3080E0u);
    t.upload(GL_REPEAT, GL_LINEAR);
}

// Draws frames at a fixed clock: `landed` puts every copy in the lattice, otherwise two
// copies are in flight over a partly landed lattice.
void runFrames(benchmark::State& bench, const CutEngine& engine, bool landed) {
    SpreadSchedule schedule = spreadSchedule(engine.tileRange, 0);
    const double quarter = 3.141592653589793 / 2 * schedule.count / 0.002;
    const int32_t clock = static_cast<int32_t>(std::lround(landed ? quarter : quarter / 2));
    for (auto _ : bench) {
        state->animClock = clock;
        state->lastTick = 1000;
        drawFrame(*state, engine, 1000);
        glFinish();
    }
    bench.counters["copies"] = engine.regions.empty() ? 0 : schedule.count;
    bench.counters["regions"] = static_cast<double>(engine.regions.size());
    bench.counters["fps"] = benchmark::Counter(static_cast<double>(bench.iterations()), benchmark::Counter::kIsRate);
}

void BM_SolidOnly(benchmark::State& bench) {
    CutEngine engine;
    runFrames(bench, engine, true);
}

// A real development drawn as a user draws it, light (at most 10 regions) or dense. Its tile range only sets the size of the
// lattice, so it is widened to (-1, 0, 2, 1) for the 54-copy lattice that wider cuts produce.
bool fewRegions(const CutEngine& e) { return e.regions.size() <= 10; }

void BM_Spread(benchmark::State& bench) {
    CutEngine engine;
    if (!developRandomCut(engine, 7, bench.range(3) ? anyDevelopment : fewRegions)) {
        bench.SkipWithError("no development");
        return;
    }
    if (bench.range(0) == 54) {
        const int32_t wide[4] = {-1, 0, 2, 1};
        for (int k = 0; k < 4; ++k) engine.tileRange[k] = wide[k];
    }
    if (bench.range(2) == 0)
        for (CutRegion& r : engine.regions) r.edges.clear();
    runFrames(bench, engine, bench.range(1) == 1);
}

BENCHMARK(BM_SolidOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Spread)
    ->ArgsProduct({{30, 54}, {0, 1}, {1}, {0, 1}})
    ->Args({54, 1, 0, 1})
    ->ArgNames({"copies", "landed", "cutlines", "dense"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    glutInitWindowSize(640, 480);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutCreateWindow("Quorlin frame benchmark");
    static BenchState benchState;
    state = &benchState;
    solidTexture(state->faceTextures[0]);
    glViewport(0, 0, 640, 480);
    glClearColor(0.9f, 0.9f, 0.9f, 1.0f);
    glEnable(GL_DEPTH_TEST);
    setViewAndCamera(640, 480, 20.0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
