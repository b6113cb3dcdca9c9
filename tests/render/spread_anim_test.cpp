/*
 * Checks the spread animation's schedule: how many copies a tile range yields, when each copy is
 * hidden, in flight or landed as the clock in milliseconds advances, and how far the solid slides
 * and shrinks. Each test calls spreadSchedule or slideTransform afresh with a clock value, so no
 * state carries from one call to the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "render/spread_anim.h"

namespace {

// Each range holds four tile bounds; the first and last cases differ in one bound yet give the
// same 2 by 3 lattice of 30 copies.
TEST(SpreadSchedule, LatticeSizeFromTileRange) {
    struct Case {
        int32_t range[4];
        int32_t nx, ny, count;
    } cases[] = {
        {{0, 0, 0, 0}, 2, 3, 30},
        {{-1, 0, 2, 1}, 4, 3, 54},
        {{-2, -2, 1, 1}, 4, 4, 72},
        {{0, -1, 0, 0}, 2, 3, 30},
    };
    for (const Case& c : cases) {
        SpreadSchedule s = spreadSchedule(c.range, 0);
        EXPECT_EQ(s.nx, c.nx);
        EXPECT_EQ(s.ny, c.ny);
        EXPECT_EQ(s.count, c.count);
    }
}

TEST(SpreadSchedule, CopiesLeaveHighestFirstAndAllLand) {
    const int32_t range[4] = {0, 0, 0, 0};
    SpreadSchedule start = spreadSchedule(range, 0);
    EXPECT_DOUBLE_EQ(start.pairsOut, 16.0);
    for (int32_t n = 0; n < start.count; ++n) EXPECT_EQ(copyPhase(start, n, nullptr), CopyPhase::hidden) << n;

    // Fifty milliseconds in, only the highest copy, index 29, has started to leave, with its
    // fraction a just under 1, while copy 28 is still hidden.
    SpreadSchedule soon = spreadSchedule(range, 50);
    double a = -1.0;
    EXPECT_EQ(copyPhase(soon, 29, &a), CopyPhase::inFlight);
    EXPECT_GT(a, 0.9);
    EXPECT_LT(a, 1.0);
    EXPECT_EQ(copyPhase(soon, 28, nullptr), CopyPhase::hidden);

    // Quarter of the cycle: L = 0 and every copy has landed.
    const double quarter = 3.141592653589793 / 2.0 * 30 / 0.002;
    SpreadSchedule landed = spreadSchedule(range, static_cast<int32_t>(std::lround(quarter)));
    EXPECT_LT(landed.pairsOut, 1e-6);
    for (int32_t n = 0; n < landed.count; ++n) EXPECT_EQ(copyPhase(landed, n, nullptr), CopyPhase::landed) << n;

    // The whole cycle: about 47.1 s for 30 copies, back to the start.
    SpreadSchedule again = spreadSchedule(range, 47124);
    EXPECT_NEAR(again.pairsOut, 16.0, 1e-3);
}

TEST(SpreadSchedule, AtMostTwoCopiesInFlight) {
    const int32_t range[4] = {-1, 0, 2, 1};
    // Steps of 997 sample 91 clock values from 0 to 89731 for the 54-copy range.
    for (int32_t clock = 0; clock < 90000; clock += 997) {
        SpreadSchedule s = spreadSchedule(range, clock);
        int inFlight = 0;
        for (int32_t n = 0; n < s.count; ++n) inFlight += copyPhase(s, n, nullptr) == CopyPhase::inFlight;
        EXPECT_LE(inFlight, 2) << clock;
    }
}

TEST(SpreadSchedule, SlideAfterFiftyMilliseconds) {
    Slide s = slideTransform(50);
    EXPECT_NEAR(s.shift.x, -0.59, 0.005);
    EXPECT_NEAR(s.shift.y, 0.39, 0.005);
    EXPECT_EQ(s.shift.z, 0.0);
    EXPECT_NEAR(s.shrink, 0.76, 0.005);
    // Long after the slide, shrink settles at 0.4.
    Slide settled = slideTransform(5000);
    EXPECT_NEAR(settled.shrink, 0.4, 1e-9);
}

}  // namespace
