#include <gtest/gtest.h>

#include <cmath>

#include "developments.h"
#include "engine/solid.h"
#include "matrix_sink.h"
#include "render/piece.h"
#include "render/spread_lattice.h"
#include "spread/development.h"
#include "spread/development_geometry.h"
#include "tests/render/landing_check.h"
#include "tests/common/hand_built_development.h"

namespace {

// The solid as it starts: not turned.
const Quatd kUnturned{};

// Net triangle of face f, clockwise.
std::vector<Point2d> faceTriangle(int f) {
    static const Point2d corners[4][3] = {{{0, 0}, {0, 1}, {1, 0}},
                                          {{0, 1}, {1, 1}, {1, 0}},
                                          {{1, 0}, {1, 1}, {2, 0}},
                                          {{2, 0}, {1, 1}, {2, 1}}};
    return {corners[f][0], corners[f][1], corners[f][2]};
}

// Face 0 uncut as the root, faces 1, 2, 3 hung on it as flaps.
void rootWithThreeFlaps(CutEngine& engine) {
    Development& development = handBuiltDevelopment(engine);
    development.regions.resize(4);
    development.placements.resize(4);
    for (int f = 0; f < 4; ++f) {
        development.regions[f].face = f;
        development.regions[f].outline = faceTriangle(f);
        development.regions[f].triangles = {{0, 1, 2}};
        development.placements[f].setPlacement(0, f);
    }
    development.placements[0].children = {1, 2, 3};
}

TEST(Piece, NothingWithoutRegions) {
    CutEngine engine;
    MatrixSink sink(engine);
    walkPiece(sink, kUnturned, currentDevelopment(engine), 0.3, 1, 2, {0, 0, 0}, 1.0);
    EXPECT_TRUE(sink.drawn.empty());
    EXPECT_EQ(sink.depth(), 1u);
}

TEST(Piece, ClosesUpOntoTheSolid) {
    CutEngine engine;
    rootWithThreeFlaps(engine);
    MatrixSink sink(engine);
    walkPiece(sink, kUnturned, currentDevelopment(engine), 1.0, 0, 0, {0, 0, 0}, 1.0);
    ASSERT_EQ(sink.drawn.size(), 4u);
    EXPECT_EQ(closingFault(engine), "");
}

TEST(Piece, FlatCopyLiesInTheLatticePlane) {
    CutEngine engine;
    rootWithThreeFlaps(engine);
    const double planeZ = -3.0 + std::sqrt(1.0 / 3.0);
    for (int j : {0, 1, -1, 2}) {
        MatrixSink sink(engine);
        walkPiece(sink, kUnturned, currentDevelopment(engine), 0.0, 1, j, {-1.5, 1, 0}, 0.4);
        ASSERT_EQ(sink.drawn.size(), 4u);
        for (const DrawnRegion& d : sink.drawn)
            for (const Vec3d& p : d.outline) EXPECT_NEAR(p.z, planeZ, 1e-12);
    }
    // Even rows: the root's net corner (0, 0) sits at the copy's lattice translation plus
    // the root triangle's own offset; two columns apart are 0.8 apart.
    MatrixSink a(engine), b(engine);
    walkPiece(a, kUnturned, currentDevelopment(engine), 0.0, 0, 2, {0, 0, 0}, 1.0);
    walkPiece(b, kUnturned, currentDevelopment(engine), 0.0, 1, 2, {0, 0, 0}, 1.0);
    EXPECT_NEAR(b.drawn[0].outline[0].x - a.drawn[0].outline[0].x, 0.8, 1e-12);
    EXPECT_NEAR(b.drawn[0].outline[0].y - a.drawn[0].outline[0].y, 0.0, 1e-12);
}

TEST(Piece, OddRowIsHalfTurnAboutTheRootCorner) {
    CutEngine engine;
    rootWithThreeFlaps(engine);
    MatrixSink even(engine), odd(engine);
    walkPiece(even, kUnturned, currentDevelopment(engine), 0.0, 0, 0, {0, 0, 0}, 1.0);
    walkPiece(odd, kUnturned, currentDevelopment(engine), 0.0, 0, 1, {0, 0, 0}, 1.0);
    const double cx = 0.2, cy = -0.2 * std::sqrt(3.0) / 3.0;
    for (size_t r = 0; r < even.drawn.size(); ++r)
        for (size_t k = 0; k < even.drawn[r].outline.size(); ++k) {
            Vec3d e = even.drawn[r].outline[k], o = odd.drawn[r].outline[k];
            EXPECT_NEAR(o.x, 2 * cx - e.x, 1e-12);
            EXPECT_NEAR(o.y, 2 * cy - e.y, 1e-12);
        }
}

}  // namespace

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
    walkPiece(sink, Quatd{}, currentDevelopment(engine), 0.5, 1, 1, {0.3, 0.2, 0}, 0.7);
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

// The model's flat frames and the drawing's walk at a = 0 are the same doubles, region by
// region, in the same order: the landed copies, the printed sheets and the checker agree.
TEST(Piece, FlatWalkIsTheModelsFlatFrames) {
    for (unsigned seed : {3u, 11u, 29u}) {
        CutEngine engine;
        ASSERT_TRUE(developRandomCut(engine, seed, withBranches)) << "seed " << seed;
        const Development& development = currentDevelopment(engine);
        MatrixSink sink(engine);
        walkPlacementTree(sink, development, 0.0);
        const std::vector<Mat4> frames = regionFlatFrames(development);
        const std::vector<PlacementVisit> walk = placementWalk(development);
        ASSERT_EQ(sink.drawn.size(), development.regions.size()) << "seed " << seed;
        ASSERT_EQ(walk.size(), sink.drawn.size()) << "seed " << seed;
        for (size_t k = 0; k < walk.size(); ++k) {
            EXPECT_EQ(sink.drawn[k].region, walk[k].region) << "seed " << seed;
            EXPECT_EQ(sink.drawn[k].matrix, frames[walk[k].region]) << "seed " << seed << " region " << walk[k].region;
        }
        EXPECT_EQ(sink.depth(), 1u);
    }
}
