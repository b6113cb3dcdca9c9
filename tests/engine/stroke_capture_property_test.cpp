// Random drawing sessions made the way a user draws: pointer paths over the solid's
// surface, turned into net points the way picking does, with scribbles, jumps, stray
// samples, Escape and releases anywhere. After every call the cut must stay sound.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/net_topology.h"
#include "engine/solid.h"
#include "tests/engine/cut_invariants.h"

namespace {

// A fixed seed: a failure report gives it together with the session number.
const uint64_t kSeed = 0x5175A7E5EEDull;
const int32_t kSessions = 700;

double length3(Vec3d a) { return std::sqrt(dot(a, a)); }

// The face of the solid seen from the centre along x, and the net point there: the pick
// ray meets the same face point, and turns it into net coordinates through the face's
// corners the same way.
Point2d pickNetPoint(Vec3d x) {
    // Face f is taken as the one whose vertex opposite[f] lies most against x; reach is the
    // projection of x on that vertex negated.
    const int32_t opposite[4] = {3, 0, 2, 1};
    int32_t face = 0;
    double best = -1.0;
    for (int32_t f = 0; f < 4; ++f) {
        const double reach = -dot(regularSolid().vertices[opposite[f]], x);
        if (reach > best) {
            best = reach;
            face = f;
        }
    }
    // Scales x along its ray until its reach is exactly 1. best is positive for any nonzero x: the
    // four regular vertices sum to zero, so the reaches do too, and they cannot all be zero.
    const Vec3d y = scale(x, 1.0 / best);
    const Vec3d v0 = regularSolid().vertices[kFaceVertices[face][0]];
    const Vec3d e1 = sub(regularSolid().vertices[kFaceVertices[face][1]], v0);
    const Vec3d e2 = sub(regularSolid().vertices[kFaceVertices[face][2]], v0);
    const Vec3d r = sub(y, v0);
    // Solves r = s e1 + t e2 in least squares by Cramer's rule on the 2x2 system of dot products;
    // det is nonzero because e1 and e2 are two sides of one face.
    const double a = dot(e1, e1), b = dot(e1, e2), c = dot(e2, e2);
    const double det = a * c - b * b;
    const double s = (c * dot(e1, r) - b * dot(e2, r)) / det;
    const double t = (a * dot(e2, r) - b * dot(e1, r)) / det;
    return faceNetPoint(face, s, t);
}

// One call on the engine, kept to print a failing session as a fixture.
struct Call {
    // Each engine call is logged with its point and returned code, so a failing session can be
    // printed and replayed.
    enum class Kind { add, finish, clear } kind;
    Point2d p;
    int32_t result;

    std::string text() const {
        char line[96];
        if (kind == Kind::add) {
            // %.17g prints a double with enough digits to read back the identical value.
            std::snprintf(line, sizeof line, "add {%.17g, %.17g} -> %d", p.x, p.y, result);
        } else {
            std::snprintf(line, sizeof line, "%s -> %d", kind == Kind::finish ? "finishStroke" : "clearStroke",
                          result);
        }
        return line;
    }
};

class Drawer {
public:
    explicit Drawer(uint64_t seed) : rng_(seed) {}

    // One session from an empty engine; "" or the first violation with the call log.
    std::string runSession() {
        // Each session starts from an empty engine and log and attempts up to 14 strokes; a
        // completed cut is probed by checkLocked before stopping.
        engine_.resetEngine();
        log_.clear();
        for (int32_t attempt = 0; attempt < 14 && error_.empty(); ++attempt) {
            if (engine_.isCutComplete()) {
                checkLocked();
                break;
            }
            drawOneStroke();
        }
        if (error_.empty()) return "";
        std::string out = error_ + "\ncalls:\n";
        for (const Call& c : log_) out += c.text() + "\n";
        return out;
    }

    // Totals over all sessions, which the test reads to show the sessions reach complete cuts and
    // branches.
    int32_t paths = 0;
    int32_t completed = 0;
    int32_t branches = 0;

private:
    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
    bool chance(double p) { return uniform(0.0, 1.0) < p; }
    // n must be at least 1; onSomeStroke draws only after finished strokes exist.
    int32_t pickIndex(int32_t n) { return std::uniform_int_distribution<int32_t>(0, n - 1)(rng_); }

    // Normal components give a direction uniform over the sphere; near-zero draws are redrawn so
    // dividing by the length stays finite.
    Vec3d randomDirection() {
        std::normal_distribution<double> g(0.0, 1.0);
        Vec3d v{g(rng_), g(rng_), g(rng_)};
        while (length3(v) < 1e-6) v = {g(rng_), g(rng_), g(rng_)};
        return v;
    }

    Vec3d nearVertex(int32_t v, double radius) {
        const Vec3d d = randomDirection();
        // A point up to radius from vertex v in a random direction; the distance itself is
        // uniform, so points crowd towards the vertex.
        return add(regularSolid().vertices[v], scale(d, radius * uniform(0, 1) / length3(d)));
    }

    // A point on a finished stroke, to steer into it.
    Vec3d onSomeStroke() {
        const CutStroke& s = engine_.strokes[pickIndex(static_cast<int32_t>(engine_.strokes.size()))];
        const StrokeSegment& seg = s.segments[pickIndex(static_cast<int32_t>(s.segments.size()))];
        // A segment with face -1 has no face of its own, so the face of its end point is used
        // before mapping to the surface.
        const int32_t face = seg.face >= 0 ? seg.face : faceOfPoint(s.points[seg.to]);
        return surfaceOf(s.points[seg.to], face);
    }

    // Samples a user could not make, and some a picker makes only rarely.
    Point2d straySample(Point2d usual) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // Seven kinds: a NaN x, y just above 1, an integer point, a point on y = 0, a point on x =
        // 1, the current stroke's last point again, and a nudge of at most 1e-12.
        switch (pickIndex(7)) {
            case 0:
                return {nan, usual.y};
            case 1:
                return {usual.x, 1.0 + uniform(1e-6, 0.5)};
            case 2:
                return {static_cast<double>(pickIndex(3)), static_cast<double>(pickIndex(2))};
            case 3:
                return {uniform(0, 1), 0.0};
            case 4:
                return {1.0, uniform(0, 1)};
            case 5:
                return engine_.currentStroke.points.empty() ? usual : engine_.currentStroke.lastPoint();
            default:
                return {usual.x + uniform(-1e-12, 1e-12), usual.y};
        }
    }

    void drawOneStroke() {
        paths += 1;
        const int32_t from = pickIndex(4);
        // Starts within 0.25 of a vertex nine times in ten, otherwise within 0.8.
        Vec3d pos = nearVertex(from, chance(0.9) ? 0.25 : 0.8);
        // A stroke left current by the previous attempt is sometimes continued rather than pressed
        // afresh.
        if (engine_.currentStroke.points.empty() || chance(0.5)) press(pos);
        std::vector<Vec3d> waypoints;
        if (chance(0.5)) waypoints.push_back(scale(randomDirection(), 1.0));
        // The final waypoint heads into a finished stroke a quarter of the time when one exists,
        // otherwise near a different vertex; half the paths first detour through a random
        // unit-sphere point.
        if (!engine_.strokes.empty() && chance(0.25)) {
            waypoints.push_back(onSomeStroke());
        } else {
            int32_t to = pickIndex(4);
            if (to == from) to = (to + 1) % 4;
            waypoints.push_back(nearVertex(to, 0.12));
        }
        const double stepSize = uniform(0.01, 0.12);
        const double wobble = chance(0.3) ? uniform(0.02, 0.2) : 0.01;
        for (const Vec3d& target : waypoints) {
            // Each step moves stepSize towards the target plus a wobble; the cap of 120 steps ends
            // paths that never come within stepSize.
            for (int32_t step = 0; step < 120 && error_.empty(); ++step) {
                const Vec3d towards = sub(target, pos);
                if (length3(towards) < stepSize) break;
                pos = add(pos, scale(towards, stepSize / length3(towards)));
                pos = add(pos, scale(randomDirection(), wobble / 1.7));
                if (chance(0.02)) pos = scale(randomDirection(), 1.5);  // a jump
                // Keeps the pointer off the centre, where the pick direction would vanish.
                if (length3(pos) < 0.2) pos = scale(randomDirection(), 1.0);
                const Point2d p = pickNetPoint(pos);
                drag(chance(0.03) ? straySample(p) : p);
                // After a refused or abandoned start the path is given up 30% of the time.
                if (engine_.currentStroke.points.empty() && chance(0.3)) return;
            }
        }
        // Ends the path: 6% clear the stroke, 86% release, and the other 8% leave it current for
        // the next attempt.
        const double r = uniform(0, 1);
        if (r < 0.06) {
            // Clearing has no check of its own; call still checks the current stroke's shape.
            call(Call{Call::Kind::clear, {}, engine_.currentStroke.clearStroke()}, [] {});
        } else if (r < 0.92) {
            release();
        }
    }

    void press(Vec3d pos) { drag(pickNetPoint(pos)); }

    void drag(Point2d p) {
        const Snapshot before = snapshot();
        // The snapshot comes first so the checks compare the engine before and after this one
        // sample.
        const CaptureResult result = engine_.captureStrokePoint(p);
        const int32_t r = result.code;
        call(Call{Call::Kind::add, p, r}, [&] {
            checkAdd(before, r);
            checkAddOutcome(before, result);
        });
    }

    void release() {
        const Snapshot before = snapshot();
        const CaptureResult result = engine_.captureRelease();
        const int32_t r = result.code;
        call(Call{Call::Kind::finish, {}, r}, [&] {
            checkFinish(before, r);
            checkReleaseOutcome(before, result);
        });
    }

    template <typename Check>
    void call(const Call& c, Check check) {
        // Logged before checking so the failing call closes the printed log; after the first error
        // calls are only logged.
        log_.push_back(c);
        if (!error_.empty()) return;
        check();
        // Earlier segments of the current stroke were checked when they came; one before
        // them too, as the crossing step rule looks at its neighbours.
        const size_t checked = engine_.currentStroke.segments.size() < shapeChecked_ ? 0 : shapeChecked_;
        const std::string shape = checkStrokeShape(engine_.currentStroke, checked == 0 ? 0 : checked - 1);
        shapeChecked_ = engine_.currentStroke.segments.size();
        if (error_.empty() && !shape.empty()) error_ = "current stroke: " + shape;
        if (error_.empty() && strokesChanged_) {
            error_ = checkCut(engine_);
            // The four vertices and b branch nodes joined as a tree take 3 + b strokes: with one
            // branch node, four strokes mean a complete cut.
            const bool tree = engine_.strokes.size() >= 3 &&
                              engine_.strokes.size() == static_cast<size_t>(3 + engine_.branchCount);
            if (error_.empty() && (engine_.isCutComplete() == 1) != tree) error_ = "isCutComplete disagrees";
            if (error_.empty() && tree) completed += 1;
        }
        // Cleared so checkCut runs only after calls that ended a stroke.
        strokesChanged_ = false;
    }

    // Finished stroke count, their points together, current stroke points, its last point and
    // branch nodes.
    struct Snapshot {
        size_t strokes;
        size_t strokePoints;
        size_t points;
        Point2d last;
        int32_t branchCount;
    };

    Snapshot snapshot() const {
        size_t total = 0;
        for (const CutStroke& s : engine_.strokes) total += s.points.size();
        return {engine_.strokes.size(), total, engine_.currentStroke.points.size(),
                engine_.currentStroke.lastPoint(), engine_.branchCount};
    }

    // Finished strokes count as untouched when their number, total points and the branch count are
    // unchanged.
    bool strokesKept(const Snapshot& before) const {
        const Snapshot now = snapshot();
        return now.strokes == before.strokes && now.strokePoints == before.strokePoints &&
               now.branchCount == before.branchCount;
    }

    void fail(const char* what) {
        // Only the first violation is kept.
        if (error_.empty()) error_ = what;
    }

    // Setting strokesChanged_ makes call run the full cut check afterwards.
    void checkEnded(const Snapshot& before, size_t newStrokes, int32_t newBranches) {
        strokesChanged_ = true;
        if (!engine_.currentStroke.points.empty()) fail("ended stroke still current");
        if (engine_.strokes.size() != before.strokes + newStrokes)
            fail("wrong number of strokes after an end");
        if (engine_.branchCount != before.branchCount + newBranches) fail("wrong branchCount after an end");
        branches += newBranches;
    }

    void checkAdd(const Snapshot& before, int32_t r) {
        const Snapshot now = snapshot();
        // Code 2 from a sample means the stroke met a finished one and ended there: two more
        // strokes and one more branch node.
        if (r == 2) return checkEnded(before, 2, 1);
        if (!strokesKept(before)) return fail("strokes changed without a stroke ending");
        if (r == 1) {
            // A taken point may add several points but removes none, and the old last point must
            // stay where it was.
            if (now.points < before.points || (before.points > 0 && now.points == 0))
                fail("taken point shrank the stroke");
            if (before.points > 0 && (engine_.currentStroke.points[before.points - 1].x != before.last.x ||
                                      engine_.currentStroke.points[before.points - 1].y != before.last.y)) {
                fail("taken point rewrote the stroke");
            }
            return;
        }
        if (r != 0) return fail("result out of range");
        const bool unchanged =
            now.points == before.points && samePoint(now.last, before.last);
        // A refusal may instead empty the stroke, but only when two branch nodes already existed.
        const bool abandoned = now.points == 0 && before.branchCount == 2;
        if (!unchanged && !abandoned) fail("refused point changed the stroke");
    }

    void checkFinish(const Snapshot& before, int32_t r) {
        if (r == 1) return checkEnded(before, 1, 0);
        if (r == 2) return checkEnded(before, 2, 1);
        if (r != 0) return fail("result out of range");
        if (!strokesKept(before)) fail("strokes changed by a refused release");
    }

    // A stored stroke is named as such, and as completing the cut exactly when it did.
    bool endedAsSaid(const CaptureResult& result) {
        // completed must match isCutComplete exactly; any other stored outcome leaves the cut
        // incomplete and names a branch for code 2 or a plain finish for code 1.
        if (result.outcome == CaptureOutcome::completed) return engine_.isCutComplete() == 1;
        return engine_.isCutComplete() == 0 &&
               result.outcome == (result.code == 2 ? CaptureOutcome::branched : CaptureOutcome::finished);
    }

    // The outcome names what the code and the engine show happened.
    void checkAddOutcome(const Snapshot& before, const CaptureResult& result) {
        const CaptureOutcome o = result.outcome;
        const bool emptied = before.points > 0 && engine_.currentStroke.points.empty();
        if (result.code == 2 && !endedAsSaid(result)) return fail("a branch named otherwise");
        if (result.code == 1 && o != (before.points == 0 ? CaptureOutcome::started : CaptureOutcome::accepted))
            return fail("a taken point named otherwise");
        if (result.code != 0) return;
        if (strokeEnded(o) || o == CaptureOutcome::started || o == CaptureOutcome::accepted)
            return fail("a refused point named as taken");
        // A refusal empties the stroke exactly when it is named branchLimit.
        if (emptied != (o == CaptureOutcome::branchLimit)) return fail("an abandoned stroke named otherwise");
        // A first sample may be refused as startNotAtCorner, cutIsComplete or strayPoint, and the
        // first two never apply to a stroke under way.
        const bool startRefusal = o == CaptureOutcome::startNotAtCorner || o == CaptureOutcome::cutIsComplete;
        if (before.points > 0 && startRefusal) return fail("a start refusal for a stroke under way");
        if (before.points == 0 && !startRefusal && o != CaptureOutcome::strayPoint)
            return fail("a refused start named otherwise");
    }

    void checkReleaseOutcome(const Snapshot& before, const CaptureResult& result) {
        const CaptureOutcome o = result.outcome;
        if (result.code != 0) {
            if (!endedAsSaid(result)) fail("a stored stroke named otherwise");
            return;
        }
        const bool emptied = before.points > 0 && engine_.currentStroke.points.empty();
        // A refused release that empties the stroke must be lastLegRefused or branchLimit; one
        // that keeps it must be endNotAtCorner, nothingDrawn or closesLoop.
        const bool abandons = o == CaptureOutcome::lastLegRefused || o == CaptureOutcome::branchLimit;
        const bool waits = o == CaptureOutcome::endNotAtCorner || o == CaptureOutcome::nothingDrawn ||
                           o == CaptureOutcome::closesLoop;
        // noStroke is named exactly when no stroke was under way.
        if ((before.points == 0) != (o == CaptureOutcome::noStroke)) return fail("a release without a stroke misnamed");
        if (before.points > 0 && !(emptied ? abandons : waits)) return fail("a refused release named otherwise");
    }

    // A complete cut takes no new stroke anywhere.
    void checkLocked() {
        // Tries a sample within 0.05 of each vertex; each must be refused and start nothing.
        for (int32_t v = 0; v < 4 && error_.empty(); ++v) {
            const Point2d p = pickNetPoint(nearVertex(v, 0.05));
            const int32_t r = engine_.addStrokePoint(p);
            log_.push_back(Call{Call::Kind::add, p, r});
            if (r != 0 || !engine_.currentStroke.points.empty()) fail("complete cut took a new stroke");
        }
    }

    // One generator runs through every session, so a session's samples depend on all earlier ones;
    // the call log is what replays a failure on its own.
    std::mt19937_64 rng_;
    CutEngine engine_;
    std::vector<Call> log_;
    std::string error_;
    bool strokesChanged_ = false;
    size_t shapeChecked_ = 0;
};

TEST(CaptureProperty, RandomDrawingKeepsTheCutSound) {
    // One Drawer runs all 700 sessions in turn, and the test stops at the first session with a
    // violation.
    Drawer drawer(kSeed);
    for (int32_t session = 0; session < kSessions; ++session) {
        const std::string error = drawer.runSession();
        ASSERT_EQ(error, "") << "seed " << kSeed << ", session " << session;
    }
    // The sessions must reach the interesting states, not just refuse everything.
    EXPECT_GT(drawer.completed, kSessions / 4);
    EXPECT_GT(drawer.branches, kSessions / 10);
    std::printf("seed %llu: %d pointer paths, %d complete cuts, %d branch nodes\n",
                static_cast<unsigned long long>(kSeed), drawer.paths, drawer.completed, drawer.branches);
}

}  // namespace
