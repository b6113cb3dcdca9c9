// Random complete cuts, drawn as a user draws them, each turned into a development that
// must cover the surface exactly once.
#include <gtest/gtest.h>

#include <iostream>
#include <random>
#include <sstream>

#include "tests/spread/development_check.h"
#include "tests/spread/user_cuts.h"

namespace {

const uint32_t seed = 20261214;
const int cutCount = 300;

// The cut as a fixture: one brace list of net points per stroke.
std::string asFixture(const std::vector<DrawnStroke>& strokes) {
    std::ostringstream text;
    text.precision(17);
    for (const DrawnStroke& s : strokes) {
        text << "{";
        for (size_t i = 0; i < s.size(); ++i) text << (i ? ", " : "") << "{" << s[i].x << ", " << s[i].y << "}";
        text << "},\n";
    }
    return text.str();
}

TEST(PipelineProperty, RandomUserCutsCoverTheSurfaceOnce) {
    std::mt19937 rng(seed);
    int developed = 0;
    int branched = 0;
    for (int c = 0; c < cutCount; ++c) {
        CutEngine engine;
        std::string console;
        std::vector<DrawnStroke> strokes;
        {
            ConsoleCapture capture;
            strokes = drawRandomCut(engine, rng);
            if (strokes.empty()) continue;
            EXPECT_EQ(engine.buildDevelopment(), 1);
            console = capture.text();
        }
        ++developed;
        branched += engine.branchCount > 0;
        const std::vector<std::string> faults = checkDevelopment(engine, console);
        if (!faults.empty()) {
            ADD_FAILURE() << "seed " << seed << ", cut " << c << ": " << faults.front() << " (" << faults.size()
                          << " faults)\n" << asFixture(strokes);
        }
    }
    std::cout << "seed " << seed << ": " << developed << " complete cuts, " << branched << " with branch nodes\n";
    EXPECT_GT(developed, cutCount * 9 / 10);
    EXPECT_GT(branched, developed / 5);
}

}  // namespace
