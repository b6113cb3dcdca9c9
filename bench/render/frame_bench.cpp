// Frame time of the spread under the GL the machine has (Mesa's software renderer under Xvfb
// in CI), against a frame that draws only the solid. Every frame is drawn as the program draws
// it (landed frames from the kept picture unless asked otherwise), swapped and finished. Run
// under a display, e.g. xvfb-run.
#include <GL/freeglut.h>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "app/app_state.h"
#include "render/camera.h"
#include "developments.h"
#include "tests/common/frame_start.h"
#include "render/frame.h"
#include "render/landed_picture.h"
#include "render/piece.h"
#include "render/spread_anim.h"
#include "spread/development.h"
#include "tests/common/started_state.h"

namespace {

using BenchState = StartedAppState;

BenchState* state = nullptr;

void solidTexture(Velmar::Texture& t) {
    t.allocate(256, 128);
    t.fill(0xFF3080E0u);
    t.upload(GL_REPEAT, GL_LINEAR);
}

// The copies the spread lays for the cut, as the frame counts them.
int32_t copiesOf(const CutEngine& e) { return spreadSchedule(spreadLattice(state->orientation, currentDevelopment(e)), 0).count; }

// Light cuts from random drags (few regions) with the lattice size that the cut itself gives;
// dense cuts of long zig-zag strokes with two branch nodes.
enum class Cut { light30, light54, dense1000, dense2000, dense3000 };
const char* const kCutNames[] = {"light N=30", "light N=54", "dense 1,000 points", "dense 2,000 points",
                                 "dense 3,000 points"};
constexpr int64_t arg(Cut c) { return static_cast<int64_t>(c); }

bool developCut(CutEngine& engine, Cut cut) {
    if (cut == Cut::light30 || cut == Cut::light54) {
        const int32_t wanted = cut == Cut::light30 ? 30 : 54;
        return developRandomCut(engine, cut == Cut::light30 ? 7 : 8, [wanted](const CutEngine& e) {
            return currentDevelopment(e).regions.size() <= 10 && copiesOf(e) == wanted;
        });
    }
    const double step[] = {0.09, kDenseRowStep, 0.027};
    drawCut(engine, denseCut(step[arg(cut) - arg(Cut::dense1000)]));
    ConsoleCapture quiet;
    return buildDevelopment(engine) == 1 && isDeveloped(engine);
}

bool developLabelled(benchmark::State& bench, CutEngine& engine) {
    if (!developCut(engine, static_cast<Cut>(bench.range(0)))) {
        bench.SkipWithError("no development");
        return false;
    }
    bench.SetLabel(kCutNames[bench.range(0)]);
    return true;
}

int32_t strokePoints(const CutEngine& e) {
    size_t n = 0;
    for (const CutStroke& s : e.strokes) n += s.points.size();
    return static_cast<int32_t>(n);
}

void frame(int32_t clock, const CutEngine& engine) {
    state->animClock = clock;
    state->lastTick = 1000;
    drawFrame(*state, engine, 1000);
    glutSwapBuffers();
    glFinish();
}

// Processor time of the whole process, the renderer's threads included, in milliseconds.
double processMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

double startMs = 0.0;

void count(benchmark::State& bench, const CutEngine& engine) {
    // On a shared machine the wall-clock time counts other programs' turns too; this does not.
    bench.counters["process_ms"] = (processMs() - startMs) / static_cast<double>(bench.iterations());
    bench.counters["copies"] = !isDeveloped(engine) ? 0 : copiesOf(engine);
    bench.counters["regions"] = static_cast<double>(currentDevelopment(engine).regions.size());
    bench.counters["points"] = strokePoints(engine);
    bench.counters["fps"] = benchmark::Counter(static_cast<double>(bench.iterations()), benchmark::Counter::kIsRate);
}

// The clock at which every copy has landed.
int32_t landedClock(const CutEngine& engine) {
    return static_cast<int32_t>(std::lround(kPi / 2 * copiesOf(engine) / kScheduleRate));
}

void BM_SolidOnly(benchmark::State& bench) {
    CutEngine engine;
    startMs = processMs();
    for (auto _ : bench) frame(0, engine);
    count(bench, engine);
}

// Args: cut; whether landed frames copy back the picture kept from the first of them (1, as the
// program runs) or draw every copy (0); how copies are drawn (PiecePreparation: 0 regions
// refilled per draw, 1 prepared, 2 prepared with simplified outlines, 3 the program's way:
// simplified in frames with a copy in flight).
// A few landed frames are drawn before the timing starts, so that the figure is the frame the
// program shows for as long as the copies stay landed.
void BM_Landed(benchmark::State& bench) {
    CutEngine engine;
    if (!developLabelled(bench, engine)) return;
    setLandedPictureKeeping(bench.range(1) != 0);
    setPiecePreparation(static_cast<PiecePreparation>(bench.range(2)));
    const int32_t clock = landedClock(engine);
    for (int k = 0; k < 3; ++k) frame(clock, engine);
    startMs = processMs();
    for (auto _ : bench) frame(clock, engine);
    setPiecePreparation(kDefaultPiecePreparation);
    setLandedPictureKeeping(true);
    count(bench, engine);
}

// The average frame over whole cycles of the animation: kCycleFrames frames evenly spread
// over one cycle, repeated. The frames with a copy in flight, which are drawn in full, are also
// averaged on their own (flight_ms, wall clock), beside the share of frames with every copy
// landed. Args: cut; how copies are drawn (PiecePreparation, as in BM_Landed; 3 the program's
// way, outlines simplified in frames with a copy in flight).
constexpr int32_t kCycleFrames = 240;

void BM_Cycle(benchmark::State& bench) {
    CutEngine engine;
    if (!developLabelled(bench, engine)) return;
    const double cycle = 4.0 * landedClock(engine);
    const LatticeSize lattice = spreadLattice(state->orientation, currentDevelopment(engine));
    setPiecePreparation(static_cast<PiecePreparation>(bench.range(1)));
    int32_t k = 0;
    double flightSeconds = 0.0;
    int64_t flightFrames = 0, landedFrames = 0;
    startMs = processMs();
    for (auto _ : bench) {
        const int32_t clock = static_cast<int32_t>(cycle * k / kCycleFrames);
        const auto start = std::chrono::steady_clock::now();
        frame(clock, engine);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        const SpreadSchedule schedule = spreadSchedule(lattice, clock);
        bool inFlight = false;
        for (int32_t n = 0; n < schedule.count; ++n)
            inFlight = inFlight || copyPhase(schedule, n, nullptr) == CopyPhase::inFlight;
        if (inFlight) {
            flightSeconds += took.count();
            ++flightFrames;
        }
        landedFrames += everyCopyLanded(schedule);
        k = (k + 1) % kCycleFrames;
    }
    setPiecePreparation(kDefaultPiecePreparation);
    count(bench, engine);
    bench.counters["flight_ms"] = flightFrames ? 1e3 * flightSeconds / flightFrames : 0.0;
    bench.counters["landed_share"] = static_cast<double>(landedFrames) / static_cast<double>(bench.iterations());
}

// One frame's wall-clock and whole-process processor time, in seconds.
struct FrameCost {
    double wall = 0.0;
    double process = 0.0;
};

FrameCost costOfFrame(int64_t clock, const CutEngine& engine) {
    const double startProcess = processMs();
    const auto start = std::chrono::steady_clock::now();
    frame(static_cast<int32_t>(clock), engine);
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            (processMs() - startProcess) / 1e3};
}

// The costliest run of `count` frames in a row, and where it starts.
struct SlowestRun {
    FrameCost cost;
    size_t at = 0;
};

SlowestRun slowestRun(const std::vector<FrameCost>& frames, size_t count, double FrameCost::*by) {
    SlowestRun slowest;
    double window = 0.0;
    for (size_t f = 0; f < frames.size(); ++f) {
        window += frames[f].*by;
        if (f >= count) window -= frames[f - count].*by;
        if (f + 1 >= count && window > slowest.cost.*by) {
            slowest.cost.*by = window;
            slowest.at = f + 1 - count;
        }
    }
    return slowest;
}

// The whole cycle of the animation as a program drawing 60 frames a second steps through it,
// every frame drawn as the program draws it (kept picture, copies in flight over it); the
// slowest half second of it (30 frames in a row, the frames per second they give) against the
// solid alone at the same window size, in the same run. Frames spread over the cycle are drawn
// first, so that what is made once (buffers, the kept picture's storage) is not counted. Both
// wall-clock and processor time of the whole process (the renderer's threads included, other
// programs' turns not) are given. Args: cut; window width and height; whether the landed
// copies' picture is kept (1, the program's way) or every copy drawn in every frame (0,
// outlines simplified while copies fly, as before).
constexpr double kFrameStepMs = 1000.0 / 60.0;
constexpr size_t kHalfSecondFrames = 30;

void BM_SlowestHalfSecond(benchmark::State& bench) {
    CutEngine engine;
    if (!developLabelled(bench, engine)) return;
    const int width = static_cast<int>(bench.range(1)), height = static_cast<int>(bench.range(2));
    sizeWindow(width, height);
    if (glutGet(GLUT_WINDOW_WIDTH) != width || glutGet(GLUT_WINDOW_HEIGHT) != height) {
        bench.SkipWithError("the screen is smaller than the window");
        return;
    }
    setLandedPictureKeeping(bench.range(3) != 0);
    const CutEngine none;
    const double cycleMs = 4.0 * landedClock(engine);
    const size_t frames = static_cast<size_t>(cycleMs / kFrameStepMs);
    std::vector<FrameCost> solid, cycle;
    for (auto _ : bench) {
        for (size_t f = 0; f < frames; f += frames / 64) costOfFrame(std::llround(f * kFrameStepMs), engine);
        for (int k = 0; k < 3; ++k) costOfFrame(0, none);
        for (size_t k = 0; k < 4 * kHalfSecondFrames; ++k) solid.push_back(costOfFrame(0, none));
        for (size_t f = 0; f < frames; ++f) cycle.push_back(costOfFrame(std::llround(f * kFrameStepMs), engine));
    }
    double solidWall = 0.0, solidProcess = 0.0, cycleWall = 0.0, cycleProcess = 0.0;
    for (const FrameCost& c : solid) solidWall += c.wall, solidProcess += c.process;
    for (const FrameCost& c : cycle) cycleWall += c.wall, cycleProcess += c.process;
    const double halfSecond = static_cast<double>(kHalfSecondFrames);
    const double solidFps = static_cast<double>(solid.size()) / solidWall;
    const double solidProcessFps = static_cast<double>(solid.size()) / solidProcess;
    const SlowestRun wall = slowestRun(cycle, kHalfSecondFrames, &FrameCost::wall);
    const SlowestRun process = slowestRun(cycle, kHalfSecondFrames, &FrameCost::process);
    bench.counters["solid_fps"] = solidFps;
    bench.counters["slowest_fps"] = halfSecond / wall.cost.wall;
    bench.counters["ratio"] = halfSecond / wall.cost.wall / solidFps;
    // Where in the cycle (0 to 1, every copy landed at 0.25 and 0.75) the slowest half second starts.
    bench.counters["slowest_at"] = static_cast<double>(wall.at) * kFrameStepMs / cycleMs;
    // The same by processor time: frames per processor second.
    bench.counters["process_solid_fps"] = solidProcessFps;
    bench.counters["process_slowest_fps"] = halfSecond / process.cost.process;
    bench.counters["process_ratio"] = halfSecond / process.cost.process / solidProcessFps;
    bench.counters["cycle_fps"] = static_cast<double>(frames) / cycleWall;
    bench.counters["process_cycle_fps"] = static_cast<double>(frames) / cycleProcess;
    bench.counters["copies"] = copiesOf(engine);
    bench.counters["points"] = strokePoints(engine);
    setLandedPictureKeeping(true);
    sizeWindow(640, 480);
}

BENCHMARK(BM_SolidOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SlowestHalfSecond)
    // kept:0 (every copy in every frame) takes several minutes a case; add it to compare.
    ->ArgsProduct({{arg(Cut::light54), arg(Cut::dense2000)}, {640}, {480}, {1}})
    ->ArgsProduct({{arg(Cut::light54), arg(Cut::dense2000)}, {1920}, {1080}, {1}})
    ->ArgNames({"cut", "width", "height", "kept"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(BM_Landed)
    ->ArgsProduct({{arg(Cut::light30), arg(Cut::light54), arg(Cut::dense1000), arg(Cut::dense2000),
                    arg(Cut::dense3000)},
                   {1, 0},
                   {1}})
    ->ArgsProduct({{arg(Cut::light30), arg(Cut::dense2000)}, {0}, {0, 2}})
    ->ArgNames({"cut", "kept", "prepared"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Cycle)
    ->ArgsProduct({benchmark::CreateDenseRange(arg(Cut::light30), arg(Cut::dense3000), 1), {1, 2, 3}})
    ->ArgNames({"cut", "prepared"})
    ->Iterations(kCycleFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    glutInitWindowSize(640, 480);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutCreateWindow("Quorlin frame benchmark");
    glutDisplayFunc([] {});
    static BenchState benchState;
    state = &benchState;
    solidTexture(state->faceTextures[0]);
    startFrameState(640, 480, kReshapeFarPlane);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
