/*
 * Checks where a development's copies land. tilingFault lays every chosen lattice copy flat with
 * walkPiece at fold 0 (shift {-1.5, 1, 0}, scale 0.4) and collects each region's triangles. It
 * then compares their summed area with the expected area, and requires 400 seeded random points to
 * fall in exactly one triangle each. closingFault walks one copy at fold 1 and requires every
 * region's face corners to meet the solid's vertices. Both return an empty string on success,
 * otherwise a message about the first fault found.
 */
#include "tests/render/landing_check.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <vector>

#include "engine/solid.h"
#include "render/spread_anim.h"
#include "tests/render/matrix_sink.h"
#include "spread/development.h"

namespace {

// The bounding box is cached so inside can reject most points before the edge tests.
struct FlatTriangle {
    double x[3], y[3];
    double minX, maxX, minY, maxY;
};

// Copies i = -nx .. nx, j = 1 - ny .. ny of the lattice.
struct CopyRange {
    int32_t nx;
    int32_t ny;
    // For example, nx 1 and ny 2 give i in -1..1 and j in -1..2, so 3 by 4 = 12 copies.
    int32_t count() const { return (2 * nx + 1) * 2 * ny; }
};

CopyRange checkedCopies(const CutEngine& engine, LandedCopies copies) {
    const LatticeSize tiles = tileLattice(currentDevelopment(engine).tileRange);
    if (copies == LandedCopies::tileRange) return {tiles.nx, tiles.ny};
    if (copies == LandedCopies::spread) {
        const SpreadSchedule drawn = spreadSchedule(spreadLattice(Quatd{}, currentDevelopment(engine)), 0);
        return {drawn.nx, drawn.ny};
    }
    // Adds the tile range's width (entry 2 minus entry 0, plus 1) to nx and its height (entry 3
    // minus entry 1, plus 1) to ny; tiles.nx 2 with entries 0 and 1 gives nx 4.
    return {tiles.nx + currentDevelopment(engine).tileRange[2] - currentDevelopment(engine).tileRange[0] + 1,
            tiles.ny + currentDevelopment(engine).tileRange[3] - currentDevelopment(engine).tileRange[1] + 1};
}

// Every triangle of every landed copy of the lattice, in the plane of the landed copies.
std::vector<FlatTriangle> landedTriangles(const CutEngine& engine, CopyRange range) {
    std::vector<FlatTriangle> all;
    for (int32_t i = -range.nx; i <= range.nx; ++i)
        for (int32_t j = 1 - range.ny; j <= range.ny; ++j) {
            // A fresh sink per copy, so drawn holds only this copy's regions.
            MatrixSink sink(engine);
            walkPiece(sink, Quatd{}, currentDevelopment(engine), 0.0, i, j, {-1.5, 1, 0}, 0.4);
            for (const DrawnRegion& d : sink.drawn)
                for (const IndexTriple& t : currentDevelopment(engine).regions[d.region].triangles) {
                    FlatTriangle f;
                    // Triangle corners are indices into the region's transformed outline.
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
    // Strict signs: a point exactly on an edge or corner counts as inside no triangle.
    return (d[0] > 0 && d[1] > 0 && d[2] > 0) || (d[0] < 0 && d[1] < 0 && d[2] < 0);
}

double flatArea(const FlatTriangle& f) {
    // Half the absolute cross product of two edges.
    return 0.5 * std::fabs((f.x[1] - f.x[0]) * (f.y[2] - f.y[0]) - (f.x[2] - f.x[0]) * (f.y[1] - f.y[0]));
}

}  // namespace

std::string tilingFault(const CutEngine& engine, unsigned seed, LandedCopies copies) {
    const CopyRange range = checkedCopies(engine, copies);
    std::vector<FlatTriangle> triangles = landedTriangles(engine, range);
    double total = 0.0;
    for (const FlatTriangle& f : triangles) total += flatArea(f);
    // Each copy is the whole surface: four faces of the solid's flat net, at lattice unit 0.4.
    const Matrix2d& flat = pieceSolid().flatMap;
    // Four net faces of area one half each, scaled by flatMap's determinant and by 0.4 squared;
    // determinant 1 and 12 copies give 12 * 4 * 0.5 * 0.16 = 3.84.
    const double wanted = range.count() * 4 * (flat.m00 * flat.m11 - flat.m01 * flat.m10) / 2 * 0.16;
    std::ostringstream fault;
    fault.precision(17);
    if (std::fabs(total - wanted) > 1e-9) {
        fault << "landed area " << total << ", not " << wanted;
        return fault.str();
    }

    // Without widening, points come from the fixed middle of the spread.
    PlaneBox window = kSpreadMiddle;
    if (copies == LandedCopies::widened) {
        // Where region 0 of copy (0, 0) lands.
        MatrixSink centre(engine);
        walkPiece(centre, Quatd{}, currentDevelopment(engine), 0.0, 0, 0, {-1.5, 1, 0}, 0.4);
        if (centre.drawn.empty()) return "copy (0, 0) draws nothing";
        // The plain mean of the outline points.
        double cx = 0, cy = 0;
        for (const Vec3d& p : centre.drawn[0].outline) {
            cx += p.x / centre.drawn[0].outline.size();
            cy += p.y / centre.drawn[0].outline.size();
        }
        // An 0.8 by 0.6 window centred there.
        window = {cx - 0.4, cy - 0.3, cx + 0.4, cy + 0.3};
    }
    // Seeded, so a failing point is the same on every run.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> dx(window.minX, window.maxX), dy(window.minY, window.maxY);
    for (int k = 0; k < 400; ++k) {
        double px = dx(rng), py = dy(rng);
        int covering = 0;
        for (const FlatTriangle& f : triangles) covering += inside(f, px, py);
        // A count of 0 is a gap and more than 1 an overlap.
        if (covering != 1) {
            fault << "point (" << px << ", " << py << ") covered " << covering << " times";
            return fault.str();
        }
    }
    return "";
}

std::string closingFault(const CutEngine& engine) {
    MatrixSink sink(engine);
    // Fold 1 with no shift and scale 1, so each matrix maps the net straight onto solid
    // coordinates.
    walkPiece(sink, Quatd{}, currentDevelopment(engine), 1.0, 0, 0, {0, 0, 0}, 1.0);
    // A depth other than 1 means pushes and pops did not pair up.
    if (sink.depth() != 1) return "unbalanced matrix stack";
    for (const DrawnRegion& d : sink.drawn) {
        const int32_t face = currentDevelopment(engine).regions[d.region].face;
        for (int c = 0; c < 3; ++c) {
            const Point2d uv = faceNetCorner(face, c);
            // The distance between the face's net corner carried through the region's matrix and
            // its solid vertex.
            const Vec3d off3 = sub(apply4(d.matrix, uv.x, uv.y, 0.0), pieceSolid().vertices[kFaceVertices[face][c]]);
            const double off = std::sqrt(dot(off3, off3));
            if (off > 1e-9) return "region " + std::to_string(d.region) + " folds off the solid";
        }
    }
    return "";
}
