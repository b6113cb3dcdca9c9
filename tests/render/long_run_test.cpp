// Weeks of running: the animation clock and the hover pulse counter carried past 2^31.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "render/frame.h"
#include "render/spread_anim.h"
#include "render/strokes.h"

namespace {

constexpr int64_t kTwoTo31 = int64_t(1) << 31;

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

// At a thousand frames a second the hover counter reaches 2^31 in under 25 days.
TEST(LongRun, HoverPulseCounterPassesTwoToThe31) {
    FrameScene state;
    state.lastHoverVertex = 2;
    state.hoverFrames = kTwoTo31 - 2;
    for (int frame = 0; frame < 4; ++frame) stepHoverPulse(state, 2);
    EXPECT_EQ(state.hoverFrames, kTwoTo31 + 2);
    const double pulse = ringPulse(state.hoverFrames);
    EXPECT_GE(pulse, 1.0);
    EXPECT_LE(pulse, 1.3);
    stepHoverPulse(state, 3);  // another vertex starts the pulse again
    EXPECT_EQ(state.hoverFrames, 0);
}

}  // namespace
