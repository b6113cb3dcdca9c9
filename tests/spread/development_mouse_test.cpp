// Random cuts drawn the way a mouse draws them: whole pixels, turned into net points by the
// program's own picking, through the same handlers the window's callbacks call. A mouse that
// comes back over a pixel without the solid turning gives exactly the same net point again,
// which no continuous generator ever does. Every development must be sound.
//
// QUORLIN_MOUSE_CUTS sets the number of cuts per seed and mode (default a few dozen) and
// QUORLIN_MOUSE_SEED one seed to run instead of the fixed ones, to explore or to replay.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "app/input.h"
#include "app/picking.h"
#include "engine/cut_file.h"
#include "engine/net_topology.h"
#include "engine/solid.h"
#include "render/camera.h"
#include "tests/engine/cut_invariants.h"
#include "tests/spread/user_cuts.h"
#include "tests/render/landing_check.h"
#include "spread/development.h"

namespace {

const uint64_t kSeeds[] = {1213, 8086};
const int kDefaultCuts = 25;

struct Pixel {
    int x;
    int y;
};

// Cuts drawn, developed and branched; picked samples fed and those repeating an earlier one.
struct Tally {
    int cuts = 0, developed = 0, branched = 0;
    int samples = 0, revisits = 0;
};

class MouseDrawer {
public:
    MouseDrawer(uint64_t seed, bool turning) : rng_(seed), turning_(turning) {
        for (int i = 0; i < 4; ++i) state_.rotatedVertices[i] = state_.solidVertices[i];
    }

    // Draws one cut from a reset engine until it is developed or the tries run out; "" or
    // the first fault, with the cut as a fixture.
    std::string drawCut(Tally& tally) {
        handleKey(state_, engine_, 'r', 0);
        calls_.clear();
        fed_.clear();
        revisits_ = 0;
        tally.cuts += 1;
        for (int attempt = 0; attempt < 16 && currentDevelopment(engine_).regions.empty(); ++attempt) {
            if (turning_ && chance(0.5)) turn();
            drawStroke();
            const std::string cut = checkCut(engine_);
            if (!cut.empty()) return report("cut: " + cut);
        }
        tally.revisits += revisits_;
        const std::string saved = roundTripFault();
        if (!saved.empty()) return report("cut file: " + saved);
        if (currentDevelopment(engine_).regions.empty()) return "";
        tally.developed += 1;
        tally.branched += engine_.branchCount > 0;
        std::vector<std::string> faults = checkDevelopment(engine_, console_);
        const std::string tiling = tilingFault(engine_, 1, LandedCopies::widened);
        if (!tiling.empty()) faults.push_back("tiling: " + tiling);
        const std::string closing = closingFault(engine_);
        if (!closing.empty()) faults.push_back("closing: " + closing);
        for (const EngineCall& c : calls_) tally.samples += c.kind == 'a';
        if (faults.empty()) return "";
        return report(faults.front() + " (" + std::to_string(faults.size()) + " faults)");
    }

private:
    // The finished strokes saved and loaded again must come back exactly, by file and by link.
    std::string roundTripFault() const {
        const std::string text = cutFileText(engine_);
        CutEngine loaded;
        std::string problem;
        if (!loadCutText(text, loaded, problem)) return "does not load: " + problem + "\n" + text;
        if (cutFileText(loaded) != text) return "comes back different:\n" + text + "as\n" + cutFileText(loaded);
        // A link carries the same file.
        std::string linked;
        if (!cutTextOfLink(cutLinkText(engine_), linked, problem)) return "its link does not read: " + problem;
        if (linked != text) return "its link gives another file:\n" + text + "as\n" + linked;
        return "";
    }

    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
    bool chance(double p) { return uniform(0.0, 1.0) < p; }
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    std::string report(const std::string& fault) const {
        return fault + "\nconsole:\n" + console_ + "calls:\n" + callsAsFixture(calls_) +
               "cut file (for tests/engine/cut_fixtures, when it shows the fault too):\n" + cutFileText(engine_);
    }

    // The pixel over a point of the turned solid, through the camera.
    Pixel pixelOf(Vec3d p) const {
        const Point2d w = windowPointOf(state_.windowWidth, state_.windowHeight, p);
        return {static_cast<int>(std::lround(w.x)), static_cast<int>(std::lround(w.y))};
    }

    // The turned solid's point at net point p of face f.
    Vec3d solidPoint(Point2d p, int32_t f) const {
        return faceNetToSurface(state_.rotatedVertices, f, p);
    }

    // Near vertex v's pixel, a little towards the middle of the solid's picture.
    Pixel nearVertex(int32_t v) {
        const Vec3d p = state_.rotatedVertices[v];
        const double keep = 1.0 - uniform(0.0, 0.08);
        return pixelOf({p.x * keep, p.y * keep, p.z * keep});
    }

    // Over a point of a finished stroke that the current stroke may end on, if there is one.
    bool onSomeStroke(Pixel& pixel) {
        std::vector<int32_t> open;
        for (int32_t j = 0; j < engine_.strokeCount(); ++j) {
            if (engine_.canEndOnStroke(j)) open.push_back(j);
        }
        if (open.empty()) return false;
        const CutStroke& s = engine_.strokes[open[between(0, static_cast<int>(open.size()) - 1)]];
        const StrokeSegment& seg = s.segments[between(0, static_cast<int>(s.segments.size()) - 1)];
        const Point2d p = s.points[seg.to];
        pixel = pixelOf(solidPoint(p, seg.face >= 0 ? seg.face : faceOfPoint(p)));
        return true;
    }

    // A vertex that v is not yet connected to.
    int32_t openVertex(int32_t v) {
        std::vector<int32_t> open;
        for (int32_t w = 0; w < 4; ++w) {
            if (w != v && !engine_.nodesConnected(v, w)) open.push_back(w);
        }
        return open.empty() ? -1 : open[between(0, static_cast<int>(open.size()) - 1)];
    }

    // The pick a handler will make at pixel p.
    int32_t pickAt(Pixel p) {
        state_.mouseX = p.x;
        state_.mouseY = p.y;
        return pickAtMouse(state_);
    }

    void motion(Pixel p) {
        p.x = std::max(0, std::min(state_.windowWidth - 1, p.x));
        p.y = std::max(0, std::min(state_.windowHeight - 1, p.y));
        const bool feeds = pickAt(p) >= 0 && state_.drawing;
        if (feeds) {
            const Point2d picked = state_.pickedPoint;
            for (const Point2d& q : fed_) revisits_ += q.x == picked.x && q.y == picked.y;
            fed_.push_back(picked);
            calls_.push_back({'a', picked});
        }
        handleMotion(state_, engine_, p.x, p.y);
        at_ = p;
        trail_.push_back(p);
    }

    void leftDown() {
        if (pickAt(at_) >= 0) calls_.push_back({'a', state_.pickedPoint});
        handleMouse(state_, engine_, MouseButton::left, MouseState::down, at_.x, at_.y);
    }

    void leftUp() {
        if (currentDevelopment(engine_).regions.empty()) calls_.push_back({'f', {}});
        ConsoleCapture capture;
        handleMouse(state_, engine_, MouseButton::left, MouseState::up, at_.x, at_.y);
        console_ += capture.text();
    }

    void escape() {
        calls_.push_back({'c', {}});
        handleKey(state_, engine_, kEscapeKey, 0);
    }

    // A right drag somewhere over the window, by whole pixels.
    void turnDrag() {
        handleMouse(state_, engine_, MouseButton::right, MouseState::down, at_.x, at_.y);
        const int steps = between(3, 30);
        const int dx = between(-12, 12);
        const int dy = between(-12, 12);
        for (int k = 0; k < steps; ++k) motion({at_.x + dx + between(-2, 2), at_.y + dy + between(-2, 2)});
        handleMouse(state_, engine_, MouseButton::right, MouseState::up, at_.x, at_.y);
    }

    void turn() {
        const Pixel back = at_;
        at_ = {between(100, 540), between(100, 380)};
        turnDrag();
        at_ = back;
    }

    // One step of a drag towards target: mostly straight on, sometimes a curl back over the
    // pixels just visited, a hesitation, a horizontal run, a step back or a turn.
    void dragStep(Pixel target, double stepSize) {
        const double dx = target.x - at_.x;
        const double dy = target.y - at_.y;
        const double length = std::hypot(dx, dy);
        const double r = uniform(0, 1);
        if (r < 0.05 && trail_.size() > 3) {
            const size_t k = std::min(trail_.size() - 1, static_cast<size_t>(between(2, 10)));
            const std::vector<Pixel> back(trail_.end() - 1 - k, trail_.end() - 1);
            for (auto it = back.rbegin(); it != back.rend(); ++it) motion(*it);
            for (const Pixel& p : back) motion(p);
        } else if (r < 0.12) {
            const Pixel here = at_;
            motion({here.x + between(-1, 1), here.y + between(-1, 1)});
            motion(here);
        } else if (r < 0.22) {
            const int sign = dx >= 0 ? 1 : -1;
            for (int k = between(3, 15); k > 0; --k) motion({at_.x + sign * between(1, 3), at_.y});
        } else if (r < 0.26) {
            motion({at_.x - static_cast<int>(std::lround(dx / length * between(2, 10))),
                    at_.y - static_cast<int>(std::lround(dy / length * between(2, 10)))});
        } else if (r < 0.27 && turning_) {
            turnDrag();
        } else {
            const double step = std::min(stepSize, length);
            motion({at_.x + static_cast<int>(std::lround(dx / length * step + uniform(-1.5, 1.5))),
                    at_.y + static_cast<int>(std::lround(dy / length * step + uniform(-1.5, 1.5)))});
        }
    }

    void dragTo(Pixel target) {
        const double stepSize = uniform(1.0, 8.0);
        for (int n = 0; n < 500 && currentDevelopment(engine_).regions.empty(); ++n) {
            if (std::hypot(target.x - at_.x, target.y - at_.y) < 1.5) break;
            dragStep(target, stepSize);
            if (state_.drawing && engine_.currentStroke.points.empty() && chance(0.5)) break;
        }
        motion(target);
    }

    void drawStroke() {
        int32_t from = -1;
        if (engine_.currentStroke.points.empty()) {
            from = between(0, 3);
            const Pixel start = nearVertex(from);
            if (openVertex(from) < 0 || pickAt(start) < 0 || snapToVertex(state_.pickedPoint, 0.1f) != from) {
                return;  // nowhere to go, or hidden behind the solid
            }
            motion(start);
        } else {
            from = snapToVertex(engine_.currentStroke.points.front(), 0.1f);
        }
        trail_.clear();
        leftDown();
        std::vector<Pixel> waypoints;
        if (chance(0.3)) waypoints.push_back({between(150, 490), between(120, 360)});
        Pixel target;
        const int32_t to = openVertex(from);
        if (!(chance(0.3) && onSomeStroke(target))) target = nearVertex(to >= 0 ? to : between(0, 3));
        waypoints.push_back(target);
        for (const Pixel& w : waypoints) dragTo(w);
        if (chance(0.04)) escape();
        leftUp();
        if (!engine_.currentStroke.points.empty() && chance(0.3)) escape();
    }

    std::mt19937_64 rng_;
    bool turning_;
    AppState state_;
    CutEngine engine_;
    std::vector<EngineCall> calls_;
    std::vector<Point2d> fed_;
    std::vector<Pixel> trail_;
    Pixel at_{320, 240};
    std::string console_;
    int revisits_ = 0;
};

int cutsPerRun() {
    const char* text = std::getenv("QUORLIN_MOUSE_CUTS");
    const int n = text ? std::atoi(text) : kDefaultCuts;
    return n > 0 ? n : kDefaultCuts;
}

std::vector<uint64_t> seeds() {
    const char* text = std::getenv("QUORLIN_MOUSE_SEED");
    if (text) return {std::strtoull(text, nullptr, 10)};
    return {std::begin(kSeeds), std::end(kSeeds)};
}

void drawMany(bool turning) {
    const int cuts = cutsPerRun();
    for (uint64_t seed : seeds()) {
        MouseDrawer drawer(seed, turning);
        Tally tally;
        for (int c = 0; c < cuts; ++c) {
            const std::string fault = drawer.drawCut(tally);
            if (!fault.empty()) {
                FAIL() << "seed " << seed << (turning ? ", turning" : ", not turning") << ", cut " << c << ": "
                       << fault;
            }
        }
        std::cout << "seed " << seed << (turning ? ", turning: " : ", not turning: ") << tally.cuts << " cuts, "
                  << tally.developed << " developed, " << tally.branched << " with branch nodes, " << tally.samples
                  << " picked samples, " << tally.revisits << " exact revisits\n";
        // The drawing must reach developments, branches and revisited points, not just refusals.
        EXPECT_GT(tally.developed, cuts / 3);
        EXPECT_GT(tally.branched, 0);
        EXPECT_GT(tally.revisits, 0);
    }
}

TEST(PipelineMouse, PixelCutsWithoutTurningDevelopSoundly) { drawMany(false); }

TEST(PipelineMouse, PixelCutsWithTurningDevelopSoundly) { drawMany(true); }

}  // namespace
