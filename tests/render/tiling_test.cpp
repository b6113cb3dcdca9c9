/*
 * Checks that copies of a development tile the plane and fold closed. It does this for a
 * hand-built root with three flaps and for random cuts under three filters.
 */
#include <gtest/gtest.h>

#include <random>

#include "developments.h"
#include "tests/render/landing_check.h"

namespace {

void expectTilesThePlane(const CutEngine& engine, unsigned seed) {
    EXPECT_EQ(tilingFault(engine, seed, LandedCopies::spread), "") << "seed " << seed;
    EXPECT_EQ(closingFault(engine), "");
}

TEST(Tiling, RootWithThreeFlaps) {
    // Face 0 whole as the root, faces 1 to 3 hung on it across edges 4, 2 and 0.
    static const Point2d corners[4][3] = {{{0, 0}, {0, 1}, {1, 0}},
                                          {{0, 1}, {1, 1}, {1, 0}},
                                          {{1, 0}, {1, 1}, {2, 0}},
                                          {{2, 0}, {1, 1}, {2, 1}}};
    CutEngine engine;
    // Regions are set on the engine itself here and placed by its own placeRegions, then checked
    // like any drawn cut.
    engine.regions.resize(4);
    for (int f = 0; f < 4; ++f) {
        CutRegion& r = engine.regions[f];
        r.face = f;
        r.outline.assign(corners[f], corners[f] + 3);
        r.triangles = {{0, 1, 2}};
        // Region 0 neighbours all three flaps, and each flap neighbours only region 0.
        r.neighbours = f == 0 ? std::vector<uint32_t>{1, 2, 3} : std::vector<uint32_t>{0};
    }
    {
        ConsoleCapture quiet;
        engine.placeRegions();
    }
    expectTilesThePlane(engine, 1);
}

TEST(Tiling, RandomDevelopmentsTileThePlane) {
    struct Case {
        const char* name;
        bool (*wanted)(const CutEngine&);
    } cases[] = {{"any", anyDevelopment}, {"with branches", withBranches}, {"wide tile range", wideTileRange}};
    for (const Case& c : cases)
        for (unsigned seed : {11u, 12u, 13u}) {
            CutEngine engine;
            ASSERT_TRUE(developRandomCut(engine, seed, c.wanted)) << c.name;
            SCOPED_TRACE(c.name);
            expectTilesThePlane(engine, seed);
        }
}

}  // namespace
