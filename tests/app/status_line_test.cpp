// The status line words what the stroke capture did, and never contradicts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/app/app_scene.h"
#include "tests/engine/draw_helpers.h"

namespace {

using Outcome = CaptureOutcome;
using Scene = AppScene;

// Maps each result to its words, nullptr meaning none; the number beside an outcome changes the
// words, as completed with 2 says a branch was made and with 1 says nothing.
TEST(CaptureWords, EachOutcome) {
    const struct {
        CaptureResult result;
        const char* said;  // nullptr: nothing
    } cases[] = {
        {{1, Outcome::started}, nullptr},
        {{1, Outcome::accepted}, nullptr},
        {{2, Outcome::branched}, say::kBranchMade},
        {{1, Outcome::finished}, nullptr},
        {{1, Outcome::completed}, nullptr},
        {{2, Outcome::completed}, say::kBranchMade},
        {{0, Outcome::strayPoint}, nullptr},
        {{0, Outcome::startNotAtCorner}, say::kStartAtCorner},
        {{0, Outcome::cutIsComplete}, say::kCutComplete},
        {{0, Outcome::crossesItself}, say::kWouldCrossItself},
        {{0, Outcome::closesLoop}, say::kWouldCloseLoop},
        {{0, Outcome::alongEdge}, say::kAlongEdge},
        {{0, Outcome::onEdge}, nullptr},
        {{0, Outcome::cannotMeetThere}, say::kCannotMeetThere},
        {{0, Outcome::atCorner}, say::kAtCorner},
        {{0, Outcome::branchLimit}, say::kBranchLimit},
        {{0, Outcome::noStroke}, nullptr},
        {{0, Outcome::endNotAtCorner}, nullptr},
        {{0, Outcome::nothingDrawn}, nullptr},
        {{0, Outcome::lastLegRefused}, say::kLastLegRefused},
    };
    // Outcomes are used as indices from 0 to kCaptureOutcomeCount - 1; the loop after the table
    // fails for any outcome with no row here.
    std::vector<bool> covered(kCaptureOutcomeCount, false);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.result.outcome));
        covered[static_cast<size_t>(c.result.outcome)] = true;
        const char* words = captureWords(c.result);
        // Both sides map null to "(nothing)", so two nulls compare equal and a failure prints
        // text, not a null pointer.
        EXPECT_EQ(std::string(words ? words : "(nothing)"), std::string(c.said ? c.said : "(nothing)"));
    }
    for (int32_t o = 0; o < kCaptureOutcomeCount; ++o) EXPECT_TRUE(covered[static_cast<size_t>(o)]) << o;
    EXPECT_TRUE(isRefusalText(say::kWouldCloseLoop));
    EXPECT_FALSE(isRefusalText(say::kBranchMade));
    // An empty line is not a refusal, which the random test relies on when nothing is said.
    EXPECT_FALSE(isRefusalText(""));
}

// The bowed stroke 0-1 through (0.5, 0.2).
void stroke01(CutEngine& engine) { ASSERT_EQ(drawStroke(engine, {{0, 0}, {0.5, 0.2}, {1, 0}}), 1); }

// After the bow from (0,0) to (1,0), a stroke from corner (0,1) down to (0.45,0.1) meets the bow
// and feed returns 2; later samples in the same drag return 0 but must not replace the branch
// words.
TEST(StatusLine, ABranchStrokeDraggedOnStillSaysTheBranch) {
    AppScene s;
    stroke01(s.engine);
    s.state.strokeEndedInDrag = 0;  // as a left press sets it
    s.feed({0, 1});
    s.feed({0.45, 0.5});
    ASSERT_EQ(s.feed({0.45, 0.1}), 2);
    // The mouse goes on past the stroke, far from any corner.
    EXPECT_EQ(s.feed({0.45, 0.05}), 0);
    EXPECT_EQ(s.feed({0.6, 0.05}), 0);
    EXPECT_EQ(s.said(), say::kBranchMade);
    // A new press off a corner is told again.
    s.state.lastTick += 10;
    s.state.strokeEndedInDrag = 0;
    EXPECT_EQ(s.feed({0.3, 0.6}), 0);
    EXPECT_EQ(s.said(), say::kStartAtCorner);
}

// With 0-1 and 1-2 drawn, a stroke from corner (0,1) reaching (0,0) would close a loop and is
// refused; it then goes on to (1,1), and the release that completes the cut must clear that
// refusal.
TEST(StatusLine, ALastStrokeTakesAwayTheRefusalBeforeIt) {
    AppScene s;
    stroke01(s.engine);
    ASSERT_EQ(drawStroke(s.engine, {{1, 0}, {0.6, 0.6}, {0, 1}}), 1);
    s.feed({0, 1});
    s.feed({0.5, 0.8});
    // A sample on corner 0, joined to the start already: refused.
    EXPECT_EQ(s.feed({0, 0}), 0);
    EXPECT_EQ(s.said(), say::kWouldCloseLoop);
    s.feed({0.8, 0.9});
    s.feed({0.97, 0.98});
    s.state.drawing = 0;
    EXPECT_EQ(finishStrokeAndSay(s.state, s.engine), 1);
    EXPECT_EQ(s.engine.isCutComplete(), 1);
    EXPECT_EQ(s.said(), "");
}

// The six corner images of the two-by-one net, and the six directions along its lines, diagonals
// included.
TEST(StatusLine, ADragAlongAnEdgeFromEachCornerSaysSo) {
    // Every corner image, dragged a third of the way along each net line leaving it.
    const Point2d corners[] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
    const Point2d directions[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {-1, 1}, {1, -1}};
    int32_t alongEdges = 0;
    for (Point2d c : corners) {
        for (Point2d d : directions) {
            const Point2d p{c.x + d.x / 3.0, c.y + d.y / 3.0};
            if (p.x < 0 || p.x > 2 || p.y < 0 || p.y > 1) continue;
            SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " -> " + std::to_string(p.x) + "," +
                         std::to_string(p.y));
            AppScene s;
            ASSERT_EQ(s.feed(c), 1);
            EXPECT_EQ(s.feed(p), 0);
            EXPECT_EQ(s.said(), say::kAlongEdge);
            alongEdges += 1;
        }
    }
    // Counting by corner, (0,0) 2, (1,0) 4, (2,0) 3, (0,1) 3, (1,1) 4 and (2,1) 2 moves stay on
    // the net: 18 in all.
    EXPECT_EQ(alongEdges, 18);
}

// Random mouse-like strokes through the input handlers: a press near a corner or anywhere,
// a wobbly drag towards another corner, a finished stroke or anywhere, and a release (or not).
class MouseStrokes {
public:
    // A fixed seed makes every session repeat exactly, so a failure can be replayed.
    explicit MouseStrokes(uint64_t seed) : rng_(seed) {}

    // "" or what went wrong.
    std::string session() {
        AppScene s;
        // At most 12 strokes per session, fewer once the cut is complete; the first error ends the
        // session.
        for (int32_t stroke = 0; stroke < 12 && !s.engine.isCutComplete(); ++stroke) {
            const std::string error = oneStroke(s);
            if (!error.empty()) return error;
        }
        completed += s.engine.isCutComplete();
        return "";
    }

    // ended counts strokes that ended, by running into another during the drag or by a release
    // with a nonzero code; completed counts sessions that reached a complete cut.
    int32_t ended = 0;
    int32_t completed = 0;

private:
    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
    Point2d corner() {
        const Point2d corners[] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
        return corners[std::uniform_int_distribution<int>(0, 5)(rng_)];
    }
    // Jitters by up to r on each axis, then clamps into the net's extent, x in [0, 2] and y in [0,
    // 1].
    Point2d near(Point2d p, double r) {
        return {std::clamp(p.x + uniform(-r, r), 0.0, 2.0), std::clamp(p.y + uniform(-r, r), 0.0, 1.0)};
    }
    Point2d target(const AppScene& s) {
        // Three times in ten, when strokes exist, it aims at the middle point of a random finished
        // stroke so the drag can run into it and branch.
        if (!s.engine.strokes.empty() && uniform(0, 1) < 0.3) {
            const CutStroke& met = s.engine.strokes[std::uniform_int_distribution<size_t>(0, s.engine.strokes.size() - 1)(rng_)];
            return met.points[met.points.size() / 2];
        }
        return near(corner(), 0.05);
    }

    // Fails only when an action that succeeded leaves refusal words on the line.
    static std::string check(const AppScene& s, const char* what) {
        const std::string said = s.said();
        if (isRefusalText(said)) return std::string(what) + " made a stroke but the line says: " + said;
        return "";
    }

    std::string oneStroke(AppScene& s) {
        s.state.lastTick += 100;
        s.state.strokeEndedInDrag = 0;  // a left press
        // Eight presses in ten land within 0.08 of a corner; the rest are near (1, 0.5) with a
        // spread of 1, which after clamping covers the whole net.
        Point2d pos = uniform(0, 1) < 0.8 ? near(corner(), 0.08) : near({1, 0.5}, 1.0);
        const Point2d goal = target(s);
        const double step = uniform(0.01, 0.08);
        const double wobble = uniform(0.0, 0.04);
        // A stroke ended by running into another, and the drag has started no new one since.
        bool branched = false;
        // branched is set when a feed ends a stroke by running into another, and cleared once a
        // new stroke has points, so the check runs only while the drag is still on that branch.
        const auto feed = [&](Point2d p) {
            if (s.feed(p) == 2) {
                ended += 1;
                branched = true;
            } else if (!s.engine.currentStroke.points.empty()) {
                branched = false;
            }
        };
        // Steps towards the goal with a wobble, at most 200 samples, stopping within one step; the
        // goal itself is then fed exactly.
        for (int32_t i = 0; i < 200; ++i) {
            feed(pos);
            const double dx = goal.x - pos.x, dy = goal.y - pos.y, d = std::hypot(dx, dy);
            if (d < step) break;
            pos = near({pos.x + step * dx / d, pos.y + step * dy / d}, wobble);
        }
        feed(goal);
        if (branched) {
            if (const std::string e = check(s, "a drag that ran into a stroke"); !e.empty()) return e;
        }
        // Clearing drawing stands for the button coming up before the release handler runs.
        s.state.drawing = 0;
        // One time in ten there is no release, and the next press meets the stroke still waiting.
        if (uniform(0, 1) < 0.1) return "";  // no release yet
        const int32_t code = finishStrokeAndSay(s.state, s.engine);
        if (code != 0) ended += 1;
        if (code != 0 || branched) {
            if (const std::string e = check(s, "a release"); !e.empty()) return e;
        }
        // After a release that ended nothing, half the time Escape drops the waiting stroke, so
        // sessions go on both with and without it.
        if (code == 0 && uniform(0, 1) < 0.5) s.key(kEscapeKey);
        return "";
    }

    std::mt19937_64 rng_;
};

TEST(StatusLine, ASuccessfulStrokeNeverLeavesARefusal) {
    const uint64_t seed = 0xC0FFEE5EED;
    MouseStrokes strokes(seed);
    for (int32_t session = 0; session < 400; ++session) {
        const std::string error = strokes.session();
        ASSERT_EQ(error, "") << "seed " << seed << ", session " << session;
    }
    // The sessions must end strokes and complete cuts, not just refuse.
    EXPECT_GT(strokes.ended, 400);
    EXPECT_GT(strokes.completed, 40);
    std::printf("seed %llu: %d strokes ended, %d cuts complete\n", static_cast<unsigned long long>(seed),
                strokes.ended, strokes.completed);
}

// One refusal scene: the setup, the samples fed, and the exact words expected.
struct RefusalCase {
    const char* name;
    std::function<void(CutEngine&)> before;  // finished strokes and the stroke so far
    std::vector<Point2d> samples;            // the last one is refused
    std::string said;
};

TEST(StatusLine, EachRefusalSaysWhy) {
    const RefusalCase cases[] = {
        {"press off a corner", [](CutEngine&) {}, {{0.5, 0.3}}, say::kStartAtCorner},
        {"press on a complete cut",
         [](CutEngine& e) {
             drawEdge01(e);
             ASSERT_EQ(drawStroke(e, {{1, 0}, {0.6, 0.6}, {0, 1}}), 1);
             ASSERT_EQ(drawStroke(e, {{0, 1}, {0.8, 0.9}, {1, 1}}), 1);
         },
         {{0, 0}},
         say::kCutComplete},
        {"crossing itself", [](CutEngine&) {}, {{0, 0}, {0.4, 0.1}, {0.4, 0.4}, {0.1, 0.3}, {0.3, 0.02}},
         say::kWouldCrossItself},
        {"running into a stroke joined to its start", drawEdge01, {{1, 0}, {0.6, 0.3}, {0.4, 0.05}},
         say::kWouldCloseLoop},
        {"along an edge", [](CutEngine&) {}, {{0, 0}, {0.5, 0.0}}, say::kAlongEdge},
        {"dragging on past the end corner", [](CutEngine&) {}, {{0, 0}, {0.5, 0.3}, {1, 0}, {0.8, 0.1}},
         say::kAtCorner},
        {"a third branch",
         [](CutEngine& e) {
             drawEdge01(e);
             e.branchCount = 2;  // as if two branch points existed elsewhere
         },
         {{0, 1}, {0.45, 0.5}, {0.45, 0.1}},
         say::kBranchLimit},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        c.before(s.engine);
        // Every sample before the last must be taken, a nonzero code with nothing said, so the
        // words come only from the last sample.
        for (size_t i = 0; i + 1 < c.samples.size(); ++i) EXPECT_NE(s.feed(c.samples[i]), 0) << i;
        EXPECT_EQ(s.said(), "");
        EXPECT_EQ(s.feed(c.samples.back()), 0);
        EXPECT_EQ(s.said(), c.said);
    }
}

// A release that would close a loop returns 0 and keeps the current stroke, so the drawing can go
// on from it.
TEST(StatusLine, ReleasesThatCloseALoop) {
    // Back at its own start, and at a corner already joined to the start.
    const std::vector<Point2d> strokes[] = {{{0, 0}, {0.3, 0.2}, {0.2, 0.3}, {0.02, 0.05}},
                                            {{0, 0}, {0.4, 0.4}, {0.6, 0.1}, {0.95, 0.03}}};
    for (size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        Scene s;
        if (k == 1) drawEdge01(s.engine);
        for (Point2d p : strokes[k]) s.feed(p);
        EXPECT_EQ(finishStrokeAndSay(s.state, s.engine), 0);
        EXPECT_EQ(s.said(), say::kWouldCloseLoop);
        EXPECT_FALSE(s.engine.currentStroke.points.empty());
    }
}

// The waiting words come from the engine's state, not from a shown message: nothing while the
// button is down, one text for a stroke at its start, another for a stroke released mid-face,
// which also sets the pending-end mark.
TEST(StatusLine, AWaitingStrokeIsSaidAndMarked) {
    Scene s;
    EXPECT_EQ(statusTextAt(s.state, s.engine, 1000), "");
    s.feed({0, 0});  // the button is still down: nothing waits yet
    EXPECT_EQ(statusTextAt(s.state, s.engine, 1000), "");
    s.state.drawing = 0;
    EXPECT_EQ(statusTextAt(s.state, s.engine, 1000), say::kWaitingAtStart);
    s.feed({0.4, 0.3});
    s.state.drawing = 0;
    EXPECT_EQ(finishStrokeAndSay(s.state, s.engine), 0);  // released in mid-face
    EXPECT_EQ(statusTextAt(s.state, s.engine, 1000), say::kWaitingEnd);
    updateMarkers(s.state, s.engine, 1000);
    EXPECT_EQ(s.state.markPendingEnd, 1);
    EXPECT_EQ(s.state.markBranches, 0);
    s.key(kEscapeKey);
    updateMarkers(s.state, s.engine, 1000);
    EXPECT_EQ(statusTextAt(s.state, s.engine, 1000), "");
    EXPECT_EQ(s.state.markPendingEnd, 0);
}

// A message shown at 5000 still shows at 10999 and is gone at 11000. If ticks are 32-bit unsigned,
// 0x10 minus 0xFFFFFF00 wraps to 0x110, 272 ms, so it still shows after the wrap.
TEST(StatusLine, AMessageLastsSixSeconds) {
    Scene s;
    showStatus(s.state, "written: cut.json", 5000);
    EXPECT_EQ(statusTextAt(s.state, s.engine, 5000), "written: cut.json");
    EXPECT_EQ(statusTextAt(s.state, s.engine, 10999), "written: cut.json");
    EXPECT_EQ(statusTextAt(s.state, s.engine, 11000), "");
    showStatus(s.state, "across the wrap", 0xFFFFFF00u);
    EXPECT_EQ(statusTextAt(s.state, s.engine, 0x10u), "across the wrap");
}

// Branch marks show while a message is up, go once kStatusShowMs has passed, and come back while
// lines are thick.
TEST(StatusLine, BranchPointsMarkedWhileSomethingIsSaidOrLinesAreThick) {
    Scene s;
    drawEdge01(s.engine);
    s.feed({0, 1});
    s.feed({0.45, 0.5});
    EXPECT_EQ(s.feed({0.45, 0.1}), 2);
    EXPECT_EQ(s.said(), say::kBranchMade);
    updateMarkers(s.state, s.engine, s.state.lastTick);
    EXPECT_EQ(s.state.markBranches, 1);
    updateMarkers(s.state, s.engine, s.state.lastTick + kStatusShowMs);
    EXPECT_EQ(s.state.markBranches, 0);
    s.state.thickLines = 1;
    updateMarkers(s.state, s.engine, s.state.lastTick + kStatusShowMs);
    EXPECT_EQ(s.state.markBranches, 1);
}

}  // namespace
