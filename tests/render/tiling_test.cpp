#include <gtest/gtest.h>

#include <random>

#include "developments.h"
#include "matrix_sink.h"
#include "render/spread_anim.h"

namespace {

struct StartState : AppState {
    StartState() {
        for (int i = 0; i < 4; ++i) rotatedVertices[i] = solidVertices[i];
    }
};

struct FlatTriangle {
    double x[3], y[3];
    double minX, maxX, minY, maxY;
};

// Every triangle of every landed copy of the lattice, in the plane of the landed copies.
std::vector<FlatTriangle> landedTriangles(const AppState& state, const CutEngine& engine) {
    SpreadSchedule s = spreadSchedule(engine.tileRange, 0);
    std::vector<FlatTriangle> all;
    for (int32_t i = -s.nx; i <= s.nx; ++i)
        for (int32_t j = 1 - s.ny; j <= s.ny; ++j) {
            MatrixSink sink(engine);
            walkPiece(sink, state, engine, 0.0, i, j, {-1.5, 1, 0}, 0.4);
            for (const DrawnRegion& d : sink.drawn)
                for (const IndexTriple& t : engine.regions[d.region].triangles) {
                    FlatTriangle f;
                    const int32_t corners[3] = {t.a, t.b, t.c};
                    for (int c = 0; c < 3; ++c) {
                        f.x[c] = d.outline[corners[c]].x;
                        f.y[c] = d.outline[corners[c]].y;
                    }
                    f.minX = std::min({f.x[0], f.x[1], f.x[2]});
                    f.maxX = std::max({f.x[0], f.x[1], f.x[2]});
                    f.minY = std::min({f.y[0], f.y[1], f.y[2]});
                    f.maxY = std::max({f.y[0], f.y[1], f.y[2]});
                    all.push_back(f);
                }
        }
    return all;
}

bool inside(const FlatTriangle& f, double px, double py) {
    if (px < f.minX || px > f.maxX || py < f.minY || py > f.maxY) return false;
    double d[3];
    for (int c = 0; c < 3; ++c) {
        int n = (c + 1) % 3;
        d[c] = (f.x[n] - f.x[c]) * (py - f.y[c]) - (f.y[n] - f.y[c]) * (px - f.x[c]);
    }
    return (d[0] > 0 && d[1] > 0 && d[2] > 0) || (d[0] < 0 && d[1] < 0 && d[2] < 0);
}

double flatArea(const FlatTriangle& f) {
    return 0.5 * std::fabs((f.x[1] - f.x[0]) * (f.y[2] - f.y[0]) - (f.x[2] - f.x[0]) * (f.y[1] - f.y[0]));
}

// Random points of a window around the middle of the lattice each lie in exactly one landed
// triangle, and the landed triangles' area is the lattice's copies times the piece's area.
void expectTilesThePlane(const CutEngine& engine, unsigned seed) {
    StartState state;
    std::vector<FlatTriangle> triangles = landedTriangles(state, engine);
    SpreadSchedule s = spreadSchedule(engine.tileRange, 0);
    double total = 0.0;
    for (const FlatTriangle& f : triangles) total += flatArea(f);
    // Each copy is the whole surface: four unit triangles of side 0.4.
    EXPECT_NEAR(total, s.count * 4 * std::sqrt(3.0) / 4 * 0.16, 1e-9);

    // The middle of the lattice: where region 0 of copy (0, 0) lands.
    MatrixSink centre(engine);
    walkPiece(centre, state, engine, 0.0, 0, 0, {-1.5, 1, 0}, 0.4);
    double cx = 0, cy = 0;
    for (const Vec3d& p : centre.drawn[0].outline) {
        cx += p.x / centre.drawn[0].outline.size();
        cy += p.y / centre.drawn[0].outline.size();
    }
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> dx(-0.4, 0.4), dy(-0.3, 0.3);
    for (int k = 0; k < 400; ++k) {
        double px = cx + dx(rng), py = cy + dy(rng);
        int covering = 0;
        for (const FlatTriangle& f : triangles) covering += inside(f, px, py);
        ASSERT_EQ(covering, 1) << "point (" << px << ", " << py << "), seed " << seed;
    }
}

TEST(Tiling, RootWithThreeFlaps) {
    // Face 0 whole as the root, faces 1 to 3 hung on it across edges 4, 2 and 0.
    static const Point2d corners[4][3] = {{{0, 0}, {0, 1}, {1, 0}},
                                          {{0, 1}, {1, 1}, {1, 0}},
                                          {{1, 0}, {1, 1}, {2, 0}},
                                          {{2, 0}, {1, 1}, {2, 1}}};
    CutEngine engine;
    engine.regions.resize(4);
    for (int f = 0; f < 4; ++f) {
        CutRegion& r = engine.regions[f];
        r.face = f;
        r.outline.assign(corners[f], corners[f] + 3);
        r.triangles = {{0, 1, 2}};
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
