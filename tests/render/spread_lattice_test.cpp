/*
 * Checks that the landed copies of a development tile the plane and that one copy folds closed.
 * The developments are either built by hand from the four faces of the net strip or drawn as
 * random cuts. Hand-built ones give each region one face and one triangle, then call placeRegions
 * before checking. Random ones come from developRandomCut with a filter. The lattice size that
 * spreadLattice picks is also checked against the one the tile range alone gives.
 */
#include <gtest/gtest.h>

#include <random>

#include "developments.h"
#include "render/spread_lattice.h"
#include "tests/render/landing_check.h"
#include "spread/placement.h"
#include "tests/common/hand_built_development.h"

namespace {

// Both fault strings are empty when the check passes; the tiling check uses the spread lattice's
// copies.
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
    Development& development = handBuiltDevelopment(engine);
    // Region f is face f: region 0 neighbours the other three and each flap neighbours only region
    // 0, a star around the root.
    development.regions.resize(4);
    for (int f = 0; f < 4; ++f) {
        CutRegion& r = development.regions[f];
        r.face = f;
        r.outline.assign(corners[f], corners[f] + 3);
        r.triangles = {{0, 1, 2}};
        r.neighbours = f == 0 ? std::vector<uint32_t>{1, 2, 3} : std::vector<uint32_t>{0};
    }
    {
        // The block ends the capture right after placeRegions, so the checks below run outside it.
        ConsoleCapture quiet;
        placeRegions(development);
    }
    expectTilesThePlane(engine, 1);
}

// The net strip as the piece, its four faces hung in a row, region 0 on face `root`.
void developStrip(CutEngine& engine, int root) {
    static const Point2d corners[4][3] = {{{0, 0}, {0, 1}, {1, 0}},
                                          {{0, 1}, {1, 1}, {1, 0}},
                                          {{1, 0}, {1, 1}, {2, 0}},
                                          {{2, 0}, {1, 1}, {2, 1}}};
    int regionOf[4];
    // Gives the root face region 0 and shifts the faces before it up by one: for root 2, faces 0
    // to 3 go to regions 1, 2, 0 and 3.
    for (int f = 0; f < 4; ++f) regionOf[f] = f == root ? 0 : f + (f < root);
    Development& development = handBuiltDevelopment(engine);
    development.regions.assign(4, CutRegion{});
    for (int f = 0; f < 4; ++f) {
        CutRegion& r = development.regions[regionOf[f]];
        r.face = f;
        r.outline.assign(corners[f], corners[f] + 3);
        r.triangles = {{0, 1, 2}};
        // Neighbours follow the strip's order, so each region is joined to the faces before and
        // after it.
        if (f > 0) r.neighbours.push_back(regionOf[f - 1]);
        if (f < 3) r.neighbours.push_back(regionOf[f + 1]);
    }
    ConsoleCapture quiet;
    placeRegions(development);
}

TEST(Tiling, OneStripKeepsTheSmallestLattice) {
    for (int root = 0; root < 4; ++root) {
        CutEngine engine;
        developStrip(engine, root);
        const LatticeSize drawn = spreadLattice(Quatd{}, currentDevelopment(engine));
        // Whichever face is the root, the lattice stays 2 by 3.
        EXPECT_EQ(drawn.nx, 2) << "root face " << root;
        EXPECT_EQ(drawn.ny, 3) << "root face " << root;
        EXPECT_EQ(tilingFault(engine, 5, LandedCopies::spread), "") << "root face " << root;
    }
}

// A wide piece drawn by the random user: its tile range gives 5 columns and 8 rows, whose
// copies leave the middle of the window uncovered; two more rows cover it.
TEST(Tiling, WidePieceCoversTheMiddleOfTheWindow) {
    CutEngine engine;
    ASSERT_TRUE(developCutFile(engine, RENDER_FIXTURE_DIR "/wide_piece.json"));
    // From the tile range alone the lattice is 2 by 4, and those copies leave a gap, so
    // tilingFault must report one.
    const LatticeSize tiles = tileLattice(currentDevelopment(engine).tileRange);
    EXPECT_EQ(tiles.nx, 2);
    EXPECT_EQ(tiles.ny, 4);
    EXPECT_NE(tilingFault(engine, 1, LandedCopies::tileRange), "");
    const LatticeSize drawn = spreadLattice(Quatd{}, currentDevelopment(engine));
    EXPECT_EQ(drawn.nx, 2);
    // The spread lattice adds one row, giving 2 by 5, and with it the copies tile.
    EXPECT_EQ(drawn.ny, 5);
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
            // The assertion stops the test if a seed gives no development that the filter accepts.
            ASSERT_TRUE(developRandomCut(engine, seed, c.wanted)) << c.name;
            SCOPED_TRACE(c.name);
            expectTilesThePlane(engine, seed);
        }
}

}  // namespace
