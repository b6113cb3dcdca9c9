#include <gtest/gtest.h>

#include <cmath>

#include "engine/solid.h"
#include "matrix_sink.h"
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
    walkPiece(sink, kUnturned, engine, 0.3, 1, 2, {0, 0, 0}, 1.0);
    EXPECT_TRUE(sink.drawn.empty());
    EXPECT_EQ(sink.depth(), 1u);
}

TEST(Piece, ClosesUpOntoTheSolid) {
    CutEngine engine;
    rootWithThreeFlaps(engine);
    MatrixSink sink(engine);
    walkPiece(sink, kUnturned, engine, 1.0, 0, 0, {0, 0, 0}, 1.0);
    ASSERT_EQ(sink.drawn.size(), 4u);
    EXPECT_EQ(closingFault(engine), "");
}

TEST(Piece, FlatCopyLiesInTheLatticePlane) {
    CutEngine engine;
    rootWithThreeFlaps(engine);
    const double planeZ = -3.0 + std::sqrt(1.0 / 3.0);
    for (int j : {0, 1, -1, 2}) {
        MatrixSink sink(engine);
        walkPiece(sink, kUnturned, engine, 0.0, 1, j, {-1.5, 1, 0}, 0.4);
        ASSERT_EQ(sink.drawn.size(), 4u);
        for (const DrawnRegion& d : sink.drawn)
            for (const Vec3d& p : d.outline) EXPECT_NEAR(p.z, planeZ, 1e-12);
    }
    // Even rows: the root's net corner (0, 0) sits at the copy's lattice translation plus
    // the root triangle's own offset; two columns apart are 0.8 apart.
    MatrixSink a(engine), b(engine);
    walkPiece(a, kUnturned, engine, 0.0, 0, 2, {0, 0, 0}, 1.0);
    walkPiece(b, kUnturned, engine, 0.0, 1, 2, {0, 0, 0}, 1.0);
    EXPECT_NEAR(b.drawn[0].outline[0].x - a.drawn[0].outline[0].x, 0.8, 1e-12);
    EXPECT_NEAR(b.drawn[0].outline[0].y - a.drawn[0].outline[0].y, 0.0, 1e-12);
}

TEST(Piece, OddRowIsHalfTurnAboutTheRootCorner) {
    CutEngine engine;
    rootWithThreeFlaps(engine);
    MatrixSink even(engine), odd(engine);
    walkPiece(even, kUnturned, engine, 0.0, 0, 0, {0, 0, 0}, 1.0);
    walkPiece(odd, kUnturned, engine, 0.0, 0, 1, {0, 0, 0}, 1.0);
    const double cx = 0.2, cy = -0.2 * std::sqrt(3.0) / 3.0;
    for (size_t r = 0; r < even.drawn.size(); ++r)
        for (size_t k = 0; k < even.drawn[r].outline.size(); ++k) {
            Vec3d e = even.drawn[r].outline[k], o = odd.drawn[r].outline[k];
            EXPECT_NEAR(o.x, 2 * cx - e.x, 1e-12);
            EXPECT_NEAR(o.y, 2 * cy - e.y, 1e-12);
        }
}

}  // namespace
