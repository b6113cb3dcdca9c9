// The pace of the animation clock: scaled steps, pause, the hold on the landed tiling, and weeks
// of running carried past 2^31 milliseconds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "render/frame.h"
#include "render/spread_anim.h"

namespace {

constexpr int64_t kTwoTo31 = int64_t(1) << 31;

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


// 24.9 days into a development: ten frames of 16 ms carry the clock past 2^31 milliseconds,
// with the tick count wrapping around 2^32 on the way.
TEST(LongRun, AnimationClockPassesTwoToThe31) {
    FrameScene state;
    state.animClock = kTwoTo31 - 50;
    state.lastTick = 0xFFFFFFF0u;
    uint32_t tick = state.lastTick;
    for (int frame = 0; frame < 10; ++frame) {
        tick += 16;
        EXPECT_EQ(advanceClock(state, tick), 16u);
    }
    EXPECT_EQ(state.animClock, kTwoTo31 + 110);

    // The solid stays where it slid to, at 0.4 of its size.
    const Slide slide = slideTransform(state.animClock);
    EXPECT_NEAR(slide.shift.x, -1.5, 1e-12);
    EXPECT_NEAR(slide.shift.y, 1.0, 1e-12);
    EXPECT_NEAR(slide.shrink, 0.4, 1e-12);

    // The spread goes on with the same period as on the first day.
    const int32_t range[4] = {0, 0, 0, 0};
    const SpreadSchedule late = spreadSchedule(range, state.animClock);
    EXPECT_GE(late.pairsOut, 0.0);
    EXPECT_LE(late.pairsOut, late.count * 0.5 + 1.0);
    const double period = 3.141592653589793 * late.count / 0.002;
    const int64_t periods = int64_t(std::floor(double(state.animClock) / period));
    const double phase = double(state.animClock) - double(periods) * period;
    EXPECT_NEAR(late.pairsOut, spreadSchedule(range, int64_t(std::llround(phase))).pairsOut, 0.05);

    // Holding on the landed tiling still finds the landing beyond 2^31.
    const int64_t held = holdAtLanding(kTwoTo31, kTwoTo31 + int64_t(period), late.count);
    EXPECT_GT(held, kTwoTo31);
    EXPECT_LE(held, kTwoTo31 + int64_t(period));
    EXPECT_NEAR(spreadSchedule(range, held).pairsOut, 0.0, 1e-3);
}

}  // namespace
