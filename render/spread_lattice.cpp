#include "render/spread_lattice.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/solid.h"
#include "render/matrix_replay.h"
#include "render/piece_geometry.h"
#include "spread/development.h"
#include "spread/development_geometry.h"

namespace {

// Closer than this counts as touching, not overlapping.
constexpr double kTouch = 1e-9;

struct FlatTriangle {
    Point2d p[3];
};

// Every triangle of a copy, flat in the copy's own frame.
std::vector<FlatTriangle> flatTriangles(const Development& development) {
    std::vector<FlatTriangle> triangles;
    const std::vector<Mat4> frames = regionFlatFrames(development);
    for (const PlacementVisit& v : placementWalk(development)) {
        const CutRegion& region = development.regions[v.region];
        const int32_t count = static_cast<int32_t>(region.outline.size());
        for (const IndexTriple& t : region.triangles) {
            FlatTriangle f;
            const int32_t corners[3] = {t.a, t.b, t.c};
            bool valid = true;
            for (int c = 0; c < 3 && valid; ++c) {
                valid = corners[c] >= 0 && corners[c] < count;
                if (!valid) break;
                f.p[c] = applyToPlane(frames[v.region], region.outline[corners[c]]);
            }
            if (valid) triangles.push_back(f);
        }
    }
    return triangles;
}

// Where copy (i, j) puts a point of its own frame, in the landed plane.
Mat4 landedFrame(const Quatd& orientation, const Development& development, int32_t i, int32_t j) {
    struct Frame : MatrixReplay {
        void region(int32_t) override {}
    } frame;
    walkCopyFrame(frame, orientation, development, 0.0, i, j, {0.0, 0.0, 0.0}, 1.0);
    return frame.top();
}

// Whether the triangle and the box share more than a boundary: no axis of either separates
// them.
bool overlaps(const Point2d p[3], const PlaneBox& box) {
    double minX = std::min({p[0].x, p[1].x, p[2].x}), maxX = std::max({p[0].x, p[1].x, p[2].x});
    double minY = std::min({p[0].y, p[1].y, p[2].y}), maxY = std::max({p[0].y, p[1].y, p[2].y});
    if (maxX <= box.minX + kTouch || minX >= box.maxX - kTouch || maxY <= box.minY + kTouch ||
        minY >= box.maxY - kTouch)
        return false;
    const Point2d corners[4] = {{box.minX, box.minY}, {box.maxX, box.minY}, {box.maxX, box.maxY}, {box.minX, box.maxY}};
    for (int k = 0; k < 3; ++k) {
        const Point2d a = p[k], b = p[(k + 1) % 3];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        if (length == 0.0) continue;
        const double nx = (a.y - b.y) / length, ny = (b.x - a.x) / length;
        auto along = [&](Point2d q) { return nx * q.x + ny * q.y; };
        const double edge = along(a), third = along(p[(k + 2) % 3]);
        double lo = along(corners[0]), hi = lo;
        for (const Point2d& c : corners) {
            lo = std::min(lo, along(c));
            hi = std::max(hi, along(c));
        }
        // The triangle lies between its edge's line and its third corner.
        if (third >= edge ? hi <= edge + kTouch : lo >= edge - kTouch) return false;
    }
    return true;
}

// The largest factor by which m lengthens a vector (its largest singular value).
double largestStretch(const Matrix2d& m) {
    const double p = m.m00 * m.m00 + m.m10 * m.m10, q = m.m01 * m.m01 + m.m11 * m.m11;
    const double r = m.m00 * m.m01 + m.m10 * m.m11;
    return std::sqrt(0.5 * (p + q) + std::sqrt(0.25 * (p - q) * (p - q) + r * r));
}

bool copyOverlaps(const std::vector<FlatTriangle>& flat, const Mat4& frame, const PlaneBox& box) {
    for (const FlatTriangle& f : flat) {
        Point2d p[3];
        for (int c = 0; c < 3; ++c) {
            const Vec3d v = apply4(frame, f.p[c].x, f.p[c].y, 0.0);
            p[c] = {v.x, v.y};
        }
        if (overlaps(p, box)) return true;
    }
    return false;
}

}  // namespace

LatticeSize tileLattice(const int32_t tileRange[4]) {
    LatticeSize size;
    size.nx = std::max(tileRange[2] - tileRange[0] + 1, 2);
    size.ny = std::max(tileRange[3] - tileRange[1] + 1, 3);
    return size;
}

LatticeSize coveringLattice(const Quatd& orientation, const Development& development, LatticeSize least,
                            const PlaneBox& middle) {
    if (!isDeveloped(development)) return least;
    const std::vector<FlatTriangle> flat = flatTriangles(development);
    if (flat.empty()) return least;
    // Only copies whose origin lies within the piece's reach of the middle can overlap it.
    const Mat4 unit = landedFrame(orientation, development, 0, 0);
    double reach = 0.0;
    for (const FlatTriangle& f : flat)
        for (const Point2d& q : f.p) {
            const Vec3d v = apply4(unit, q.x, q.y, 0.0);
            reach = std::max(reach, std::hypot(v.x - unit[12], v.y - unit[13]));
        }
    // Rows are a lattice unit times sqrt(3) / 2 apart, columns two units; a copy of row j is
    // shifted by half a unit times j.
    const double rowHeight = kLatticeUnit * regularSolid().flatMap.m11;
    // Another shape's copies are a linear image of these: distances shrink by at most `stretch`.
    const double stretch = largestStretch(shapeFrameMap(development).inverse());
    const int32_t rows = static_cast<int32_t>(std::ceil(stretch * (reach + std::max(-middle.minY, middle.maxY)) / rowHeight)) + 2;
    LatticeSize size = least;
    for (int32_t j = -rows; j <= rows; ++j) {
        const double rowShift = 0.5 * kLatticeUnit * j;
        const int32_t columns = static_cast<int32_t>(
            std::ceil((stretch * (reach + std::max(-middle.minX, middle.maxX)) + std::fabs(rowShift)) / (2.0 * kLatticeUnit))) + 2;
        for (int32_t i = -columns; i <= columns; ++i) {
            if (std::abs(i) <= size.nx && j >= 1 - size.ny && j <= size.ny) continue;
            const Mat4 frame = landedFrame(orientation, development, i, j);
            const double ox = frame[12], oy = frame[13];
            if (ox + reach <= middle.minX || ox - reach >= middle.maxX || oy + reach <= middle.minY ||
                oy - reach >= middle.maxY)
                continue;
            if (!copyOverlaps(flat, frame, middle)) continue;
            size.nx = std::max(size.nx, std::abs(i));
            size.ny = std::max(size.ny, std::max(j, 1 - j));
        }
    }
    return size;
}

LatticeSize spreadLattice(const Quatd& orientation, const Development& development) {
    static uint64_t stamp = 0;
    static std::vector<size_t> shape;
    static int32_t range[4] = {0, 0, 0, 0};
    static LatticeSize size;
    static bool known = false;
    const std::vector<size_t> nowShape = developmentShape(development);
    if (!known || stamp != development.stamp || shape != nowShape ||
        !std::equal(range, range + 4, development.tileRange)) {
        stamp = development.stamp;
        shape = nowShape;
        std::copy(development.tileRange, development.tileRange + 4, range);
        // Kept when the solid changes shape, so that the animation's pace and copies stay.
        size = coveringLattice(orientation, development, tileLattice(development.tileRange), kSpreadMiddle);
        known = true;
    }
    return size;
}
