// The hover pulse of the vertex rings, carried past 2^31 frames.
#include <gtest/gtest.h>

#include <cstdint>

#include "render/scene.h"
#include "render/strokes.h"

namespace {

constexpr int64_t kTwoTo31 = int64_t(1) << 31;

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
