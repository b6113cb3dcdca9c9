#include <gtest/gtest.h>

#include "developments.h"
#include "render/piece.h"
#include "render/spread_lattice.h"
#include "tests/render/landing_check.h"
#include "tests/render/matrix_sink.h"
#include "spread/development.h"

namespace {

// Shapes across the readable range: tall, flat, a sliver, a scalene one.
const double kShapes[][3] = {{1, 1, 2.2}, {1.4, 1, 0.3}, {0.5, 3, 0.7}, {1, 2, 3}, {8, 1, 1.5}};

struct ShapeShown {
    explicit ShapeShown(const double* p) { setPieceSolid(shapedSolid(p[0], p[1], p[2])); }
    ~ShapeShown() { setPieceSolid(regularSolid()); }
};

}  // namespace

// Random cuts drawn as a user draws them, each on every shape: the landed copies cover the
// plane of that shape exactly once, and a copy folded up closes onto that solid.
TEST(ShapedCopies, RandomCutsTileEachShapesPlaneAndFoldOntoItsSolid) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        CutEngine engine;
        ASSERT_TRUE(developRandomCut(engine, seed, anyDevelopment)) << "seed " << seed;
        for (const auto& p : kShapes) {
            ShapeShown shown(p);
            const std::string where = "seed " + std::to_string(seed) + ", shape " + std::to_string(p[0]) + ":" +
                                      std::to_string(p[1]) + ":" + std::to_string(p[2]);
            EXPECT_EQ(tilingFault(engine, seed, LandedCopies::widened), "") << where;
            EXPECT_EQ(closingFault(engine), "") << where;
        }
    }
}

// Region 0 on each face in turn: the copy frame's map to the shape differs for faces laid
// upright and turned in the regular frame.
TEST(ShapedCopies, EveryRootFaceTilesAndCloses) {
    CutEngine engine;
    ASSERT_TRUE(developCutFile(engine, RENDER_FIXTURE_DIR "/wide_piece.json"));
    for (unsigned seed = 20; seed < 40; ++seed) {
        CutEngine e;
        if (!developRandomCut(e, seed, anyDevelopment)) continue;
        ShapeShown shown(kShapes[seed % 5]);
        EXPECT_EQ(closingFault(e), "") << "seed " << seed << " root face " << currentDevelopment(e).regions[0].face;
        EXPECT_EQ(tilingFault(e, seed, LandedCopies::widened), "") << "seed " << seed;
    }
    ShapeShown shown(kShapes[3]);
    EXPECT_EQ(tilingFault(engine, 3, LandedCopies::widened), "");
    EXPECT_EQ(closingFault(engine), "");
}

// Halfway through the fold every hinge keeps its two regions joined along the edge: each
// region's face corners on the hinge lie where its parent's do.
TEST(ShapedCopies, HingesStayJoinedInFlight) {
    CutEngine engine;
    ASSERT_TRUE(developRandomCut(engine, 7, anyDevelopment));
    ShapeShown shown(kShapes[3]);
    MatrixSink sink(engine);
    walkPiece(sink, Quatd{}, engine, 0.5, 1, 1, {0.3, 0.2, 0}, 0.7);
    ASSERT_EQ(sink.depth(), 1u);
    std::vector<const DrawnRegion*> byRegion(currentDevelopment(engine).regions.size(), nullptr);
    for (const DrawnRegion& d : sink.drawn) byRegion[d.region] = &d;
    int hinges = 0;
    for (size_t r = 0; r < currentDevelopment(engine).regions.size(); ++r)
        for (uint32_t child : currentDevelopment(engine).placements[r].children) {
            const DrawnRegion& parent = *byRegion[r];
            const DrawnRegion& mine = *byRegion[child];
            int shared = 0;
            for (int c = 0; c < 3; ++c) {
                const Point2d q = faceNetCorner(currentDevelopment(engine).regions[child].face, c);
                const Vec3d at = apply4(mine.matrix, q.x, q.y, 0.0);
                for (int k = 0; k < 3; ++k) {
                    const Point2d s = faceNetCorner(currentDevelopment(engine).regions[r].face, k);
                    const Vec3d other = apply4(parent.matrix, s.x, s.y, 0.0);
                    shared += dot(sub(at, other), sub(at, other)) < 1e-18;
                }
            }
            EXPECT_EQ(shared, 2) << "region " << child << " on " << r;
            ++hinges;
        }
    EXPECT_GT(hinges, 0);
}
