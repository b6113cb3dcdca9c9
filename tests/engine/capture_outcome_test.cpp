// Every outcome the stroke capture names, each with the sample or release that gives it, and
// the result code that goes with it.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include "tests/engine/draw_helpers.h"

namespace {

using Outcome = CaptureOutcome;

// A bowed stroke 0-1 through (0.5, 0.2), in face 0.
void stroke01(CutEngine& e) { ASSERT_EQ(drawStroke(e, {{0, 0}, {0.5, 0.2}, {1, 0}}), 1); }
// A stroke 3-1, up face 2.
void stroke31(CutEngine& e) { ASSERT_EQ(drawStroke(e, {{1, 1}, {0.9, 0.5}, {1, 0}}), 1); }
// Draws strokes 0-1, 1-2 and 2-3, a path through all four corners; the "press on a complete cut"
// case expects the engine to treat it as complete and refuse any new press.
void completeCut(CutEngine& e) {
    stroke01(e);
    ASSERT_EQ(drawStroke(e, {{1, 0}, {0.6, 0.6}, {0, 1}}), 1);
    ASSERT_EQ(drawStroke(e, {{0, 1}, {0.8, 0.9}, {1, 1}}), 1);
}
// Setup for the cases that start from an empty engine.
void noStrokes(CutEngine&) {}

// A stroke 0-3 through face 0 and face 1, over edge 4 at (0.5, 0.5).
void strokeOverEdge4(CutEngine& e) { ASSERT_EQ(drawStroke(e, {{0, 0}, {0.3, 0.3}, {0.7, 0.7}, {0.97, 0.98}}), 1); }

// Chooses the call under test: captureStrokePoint on the last sample, or captureRelease after
// every sample has been fed.
enum class Last { sample, release };

// One row of the outcome table; `before` runs on a fresh engine, then the samples are fed and the
// last call's result is compared with `code` and `outcome`.
struct OutcomeCase {
    const char* name;
    std::function<void(CutEngine&)> before;
    std::vector<Point2d> samples;  // all but the last are taken
    Last last;                     // the last sample, or a release after all of them
    // The integer the capture call returns: 1 for an ordinary success, 2 when the stroke ends on a
    // branch node, 0 for every refusal in the table.
    int32_t code;
    Outcome outcome;
};

// NaN compares false with everything, so a sample with a NaN coordinate can lie on no face and is
// reported as a stray point.
const double kNan = std::numeric_limits<double>::quiet_NaN();

// A "running into a stroke" row works like this: stroke01 is drawn first, a press at vertex 2 (0,
// 1) is fed, then (0.45, 0.5), and the checked sample (0.45, 0.1) reaches the bowed stroke 0-1,
// giving code 2 and branched.
const OutcomeCase kCases[] = {
    {"press at a corner", noStrokes, {{0.03, 0.02}}, Last::sample, 1, Outcome::started},
    {"a drag sample", noStrokes, {{0, 0}, {0.4, 0.3}}, Last::sample, 1, Outcome::accepted},
    {"a sample too close to count", noStrokes, {{0, 0}, {0.4, 0.3}, {0.41, 0.3}}, Last::sample, 1, Outcome::accepted},
    {"running into a stroke", stroke01, {{0, 1}, {0.45, 0.5}, {0.45, 0.1}}, Last::sample, 2, Outcome::branched},
    {"released at a corner", noStrokes, {{0, 0}, {0.5, 0.3}, {1, 0}}, Last::release, 1, Outcome::finished},
    {"released at the last corner", [](CutEngine& e) {
         // Strokes 0-1 and 1-2 leave only vertex 3 unjoined, so the release at (1, 1) finishes the
         // cut.
         stroke01(e);
         ASSERT_EQ(drawStroke(e, {{1, 0}, {0.6, 0.6}, {0, 1}}), 1);
     },
     {{0, 1}, {0.8, 0.9}, {1, 1}}, Last::release, 1, Outcome::completed},
    {"a branch that completes the cut", [](CutEngine& e) {
         // With 0-1 and 3-1 drawn, a branch from vertex 2 into stroke 0-1 reaches every corner, so
         // that branch completes the cut.
         stroke01(e);
         stroke31(e);
     },
     {{0, 1}, {0.45, 0.5}, {0.45, 0.1}}, Last::sample, 2, Outcome::completed},
    {"a sample off the net", noStrokes, {{0, 0}, {kNan, 0.5}}, Last::sample, 0, Outcome::strayPoint},
    {"a sample beyond the strip", noStrokes, {{0, 0}, {0.5, 1.5}}, Last::sample, 0, Outcome::strayPoint},
    {"press off a corner", noStrokes, {{0.5, 0.3}}, Last::sample, 0, Outcome::startNotAtCorner},
    {"press on a complete cut", completeCut, {{0, 0}}, Last::sample, 0, Outcome::cutIsComplete},
    {"crossing itself", noStrokes, {{0, 0}, {0.4, 0.1}, {0.4, 0.4}, {0.1, 0.3}, {0.3, 0.02}}, Last::sample, 0,
     Outcome::crossesItself},
    {"crossing itself over an edge", noStrokes, {{0, 0}, {0.45, 0.45}, {0.3, 0.75}, {0.3, 0.1}}, Last::sample, 0,
     Outcome::crossesItself},
    {"running into a stroke joined to its start", stroke01, {{1, 0}, {0.6, 0.3}, {0.4, 0.05}}, Last::sample, 0,
     Outcome::closesLoop},
    {"a sample on a corner joined to its start", stroke01, {{0, 0}, {0.5, 0.4}, {1, 0}}, Last::sample, 0,
     Outcome::closesLoop},
    {"released at its own start", noStrokes, {{0, 0}, {0.3, 0.2}, {0.2, 0.3}, {0.02, 0.05}}, Last::release, 0,
     Outcome::closesLoop},
    {"released at a corner joined to its start", stroke01, {{0, 0}, {0.4, 0.4}, {0.7, 0.25}, {0.95, 0.03}},
     Last::release, 0, Outcome::closesLoop},
    {"along an edge from a corner", noStrokes, {{0, 0}, {0.5, 0.0}}, Last::sample, 0, Outcome::alongEdge},
    {"a sample on an edge", noStrokes, {{0, 0}, {0.3, 0.3}, {0.5, 0.5}}, Last::sample, 0, Outcome::onEdge},
    {"meeting a stroke where it crosses an edge", strokeOverEdge4, {{1, 0}, {0.6, 0.2}, {0.4, 0.8}}, Last::sample,
     0, Outcome::cannotMeetThere},
    {"dragging on past the end corner", noStrokes, {{0, 0}, {0.5, 0.3}, {1, 0}, {0.8, 0.1}}, Last::sample, 0,
     Outcome::atCorner},
    {"a third branch", [](CutEngine& e) {
         // The bowed stroke gives the samples something to branch into; setting the count straight
         // to the limit then makes that branch the one refused.
         stroke01(e);
         e.branchCount = kMaxBranches;  // as if the branch nodes existed elsewhere
     },
     {{0, 1}, {0.45, 0.5}, {0.45, 0.1}}, Last::sample, 0, Outcome::branchLimit},
    {"a release without a stroke", noStrokes, {}, Last::release, 0, Outcome::noStroke},
    {"released in mid-face", noStrokes, {{0, 0}, {0.4, 0.3}}, Last::release, 0, Outcome::endNotAtCorner},
    {"last step refused", noStrokes,
     {{0, 0}, {0.3, 0.3}, {0.6, 0.6}, {1.2, 0.6}, {1.005, 0.93}, {1.04, 0.955}, {1.06, 0.9}}, Last::release, 0,
     Outcome::lastLegRefused},
    {"released right after the press", noStrokes, {{0, 0}}, Last::release, 0, Outcome::nothingDrawn},
};

// Each case runs on its own engine. Every lead-in sample must be accepted (nonzero), so the
// outcome is the one the final sample or release produces.
TEST(CaptureOutcome, EachOutcomeWithTheSampleThatGivesIt) {
    for (const OutcomeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        CutEngine engine;
        c.before(engine);
        // For a release row every sample is fed, so the empty "release without a stroke" row feeds
        // none. A sample row must hold at least one sample, because both the subtraction and
        // back() need one.
        const size_t fed = c.last == Last::sample ? c.samples.size() - 1 : c.samples.size();
        // ASSERT_NE ends the whole test function, not just this case, so a refused lead-in stops
        // the remaining cases too.
        for (size_t i = 0; i < fed; ++i) ASSERT_NE(engine.addStrokePoint(c.samples[i]), 0) << "sample " << i;
        const CaptureResult r =
            c.last == Last::sample ? engine.captureStrokePoint(c.samples.back()) : engine.captureRelease();
        // The outcome is compared as int, so a mismatch prints as two numbers.
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(static_cast<int>(r.outcome), static_cast<int>(c.outcome));
    }
}

// The outcome forms give the codes the plain operations give, on the same engine.
TEST(CaptureOutcome, CodesAreThoseOfThePlainOperations) {
    // Each case runs twice, through the capture forms and through the plain operations, on two
    // engines that start out equal.
    for (const OutcomeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        CutEngine plain;
        c.before(plain);
        // Copied after `before` runs, so both engines share the same strokes and node state.
        CutEngine told = plain;
        // Every sample goes to both engines, including the last one of a release row and any
        // sample that is refused, so the refusals must agree as well.
        for (Point2d p : c.samples) EXPECT_EQ(told.captureStrokePoint(p).code, plain.addStrokePoint(p));
        // A release always follows, even after a sample row. The stroke counts and the points left
        // in the current stroke must then match, so the two forms have the same side effects.
        EXPECT_EQ(told.captureRelease().code, plain.finishStroke());
        EXPECT_EQ(told.strokes.size(), plain.strokes.size());
        EXPECT_EQ(told.currentStroke.points.size(), plain.currentStroke.points.size());
    }
}

// Branch nodes take the indices that follow the corner vertices 0-3: the first is 4 and the last
// is 5.
TEST(CaptureOutcome, BranchNodesAreNumberedAfterTheVertices) {
    EXPECT_EQ(branchNode(0), 4);
    EXPECT_EQ(branchNode(kMaxBranches - 1), 5);
    CutEngine engine;
    stroke01(engine);
    // Press at vertex 2, then a mid-face sample. The checked sample meets stroke 0-1 and returns
    // 2.
    feedPoints(engine, {{0, 1}, {0.45, 0.5}});
    ASSERT_EQ(engine.captureStrokePoint({0.45, 0.1}).code, 2);
    // The new stroke ends at the first branch node. That node has degree 3, counting the stroke it
    // met on both sides of the meeting plus the new stroke.
    EXPECT_EQ(engine.strokes.back().endNode, branchNode(0));
    EXPECT_EQ(engine.nodeDegree[branchNode(0)], 3);
}

}  // namespace
