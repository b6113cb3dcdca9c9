// The pace of the animation clock: scaled steps, pause, and the hold on the landed tiling.
#include <gtest/gtest.h>

#include <cstdint>

#include "render/frame.h"

namespace {

TEST(Pace, ClockSteps) {
    Pace pace;
    EXPECT_EQ(pacedStep(pace, 37), 37u);
    pace.speedStep = 2;
    EXPECT_EQ(pacedStep(pace, 37), 148u);
    pace.speedStep = -2;
    uint32_t total = 0;
    for (int i = 0; i < 10; ++i) total += pacedStep(pace, 1);  // quarters carried over
    EXPECT_EQ(total, 2u);
    EXPECT_EQ(pacedStep(pace, 2), 1u);
    pace.paused = 1;
    EXPECT_EQ(pacedStep(pace, 100), 0u);

    FrameScene state;
    state.lastTick = 5000;
    state.pace.speedStep = 1;
    EXPECT_EQ(advanceClock(state, 5250), 200u);  // capped at 100, then doubled
    EXPECT_EQ(state.animClock, 200);
}

TEST(Pace, HoldStopsOnTheLandedTiling) {
    // 30 copies: every copy has landed at (1/2 + k) * pi * 30 / 0.002 ms.
    const int32_t first = 23562, second = 23562 + 47124;
    EXPECT_EQ(holdAtLanding(23000, 23600, 30), first);
    EXPECT_EQ(holdAtLanding(first, first + 100, 30), first);
    EXPECT_EQ(holdAtLanding(24000, 25000, 30), 25000);
    EXPECT_EQ(holdAtLanding(second - 50, second + 50, 30), second);
    EXPECT_EQ(holdAtLanding(100, 200, 30), 200);
}

}  // namespace
