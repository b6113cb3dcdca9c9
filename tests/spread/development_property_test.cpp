// Random complete cuts, drawn as a user draws them, each turned into a development that
// must cover the surface exactly once.
#include <gtest/gtest.h>

#include <iostream>
#include <random>

#include "engine/cut_file.h"
#include "tests/spread/user_cuts.h"
#include "spread/development.h"

namespace {

// A fixed seed makes every run draw the same 300 cuts, so a reported cut number can be replayed.
const uint32_t kSeed = 20261214;
const int kCutCount = 300;

TEST(PipelineProperty, RandomUserCutsCoverTheSurfaceOnce) {
    std::mt19937 rng(kSeed);
    int developed = 0;
    int branched = 0;
    for (int c = 0; c < kCutCount; ++c) {
        CutEngine engine;
        std::string console;
        {
            ConsoleCapture capture;
            // An empty result means the drawing ended without a complete cut; that cut is skipped
            // and not counted as developed.
            if (drawRandomCut(engine, rng).empty()) continue;
            EXPECT_EQ(buildDevelopment(engine), 1);
            // The console text is read before the capture ends at the closing brace.
            console = capture.text();
        }
        ++developed;
        branched += engine.branchCount > 0;
        const std::vector<std::string> faults = checkDevelopment(engine, console);
        if (!faults.empty()) {
            ADD_FAILURE() << "seed " << kSeed << ", cut " << c << ": " << faults.front() << " (" << faults.size()
                          << " faults); as a file for tests/engine/cut_fixtures:\n" << cutFileText(engine);
        }
    }
    std::cout << "seed " << kSeed << ": " << developed << " complete cuts, " << branched << " with branch nodes\n";
    // At least 271 of the 300 cuts must complete, and more than a fifth of those must have branch
    // nodes.
    EXPECT_GT(developed, kCutCount * 9 / 10);
    EXPECT_GT(branched, developed / 5);
}

}  // namespace
