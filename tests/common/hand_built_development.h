#pragma once
// A development a test fills in by hand, kept in the engine as its current one; and the engine
// with none.
#include <gtest/gtest.h>

#include <memory>

#include "spread/development.h"

// A copy of the engine's current development, put in its place and returned for editing.
inline Development& handBuiltDevelopment(CutEngine& engine) {
    auto development = std::make_shared<Development>(currentDevelopment(engine));
    engine.development = development;
    return *development;
}

// Expects the engine as it starts and as resetEngine leaves it: no strokes, no development.
inline void expectEmptyEngine(const CutEngine& engine) {
    EXPECT_EQ(engine.development, nullptr);
    EXPECT_TRUE(engine.strokes.empty());
    EXPECT_TRUE(engine.currentStroke.points.empty());
    EXPECT_TRUE(engine.currentStroke.segments.empty());
    EXPECT_TRUE(currentDevelopment(engine).regionLoops.empty());
    EXPECT_TRUE(currentDevelopment(engine).nodes.empty());
    EXPECT_EQ(currentDevelopment(engine).facePieces.size(), 0u);
    EXPECT_TRUE(currentDevelopment(engine).regions.empty());
    EXPECT_TRUE(currentDevelopment(engine).placements.empty());
    EXPECT_EQ(engine.branchCount, 0);
    for (int32_t d : engine.nodeDegree) EXPECT_EQ(d, 0);
    for (int32_t t : currentDevelopment(engine).tileRange) EXPECT_EQ(t, 0);
    for (const Point2d& p : engine.branchPoints) {
        EXPECT_NEAR(p.x, -1, 0.0);
        EXPECT_NEAR(p.y, -1, 0.0);
    }
}
