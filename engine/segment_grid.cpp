/*
 * Indexes a stroke's segments on a grid over the net strip so that a move can list only the
 * segments that may come near it. Each segment goes into every cell its box, widened by kReach,
 * covers; a segment covering more than kMostCells cells, or with a non-finite box, goes into
 * `wide` instead. near() enters the segments added since its last call, and it rebuilds the grid
 * when the last entered segment no longer matches the stroke. It then returns the member `found`,
 * which the next call overwrites.
 */
#include "engine/segment_grid.h"

#include <algorithm>
#include <cmath>

#include "engine/cut_engine.h"

namespace {

// The net strip is 2 by 1; cells of 1/64 hold a few segments of a dense drawing each.
constexpr int kColumns = 128;
// 64 rows of 1/64 span y from 0 to 1; 128 columns span x from 0 to 2.
constexpr int kRows = 64;
constexpr double kCell = 1.0 / 64.0;
// Far above the capture's rounding (1e-9), far below a cell.
constexpr double kReach = 1e-7;
// A box wider than this many cells is not worth gridding: the segment goes to `wide`, and the
// query falls back to every segment.
constexpr int kMostCells = 64;

struct CellRange {
    int x0, y0, x1, y1;
    bool finite;
};

// Clamps to the strip, so points just outside it land in the edge cells; e.g. v = 2.0 with 128
// columns gives floor(128) = 128, clamped to 127.
int cellOf(double v, int count) {
    const double t = std::floor(v / kCell);
    if (t < 0.0) return 0;
    if (t >= count - 1) return count - 1;
    return static_cast<int>(t);
}

// The kReach margin puts a segment ending within rounding of a cell border into both neighbouring
// cells.
CellRange rangeOf(Point2d p, Point2d q) {
    const double x0 = std::min(p.x, q.x) - kReach, x1 = std::max(p.x, q.x) + kReach;
    const double y0 = std::min(p.y, q.y) - kReach, y1 = std::max(p.y, q.y) + kReach;
    const bool finite = std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1);
    if (!finite) return {0, 0, 0, 0, false};
    return {cellOf(x0, kColumns), cellOf(y0, kRows), cellOf(x1, kColumns), cellOf(y1, kRows), true};
}

int cellCount(const CellRange& r) { return (r.x1 - r.x0 + 1) * (r.y1 - r.y0 + 1); }

}  // namespace

void SegmentGrid::reset() {
    cells.assign(size_t(kColumns) * kRows, {});
    wide.clear();
    entered = 0;
}

void SegmentGrid::enter(const std::vector<Point2d>& points, const StrokeSegment& s, int32_t index) {
    const CellRange r = rangeOf(points[s.from], points[s.to]);
    // For example, (0,0) to (1,0) covers columns 0 to 64 in row 0, which is 65 cells, so it goes
    // to `wide`.
    if (!r.finite || cellCount(r) > kMostCells) {
        wide.push_back(index);
        return;
    }
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x) cells[size_t(y) * kColumns + x].push_back(index);
}

bool SegmentGrid::sameLastSegment(const std::vector<Point2d>& points,
                                  const std::vector<StrokeSegment>& segments) const {
    if (entered == 0) return true;
    // Fewer segments than were entered means the stroke was shortened or replaced.
    if (segments.size() < entered) return false;
    const StrokeSegment& s = segments[entered - 1];
    if (s.from < 0 || s.to < 0 || size_t(s.from) >= points.size() || size_t(s.to) >= points.size()) return false;
    // Compares the last entered segment's end points with those recorded when it was entered, so a
    // different stroke with as many segments forces a rebuild.
    return samePoint(points[s.from], lastFrom) && samePoint(points[s.to], lastTo);
}

const std::vector<int32_t>& SegmentGrid::near(const std::vector<Point2d>& points,
                                              const std::vector<StrokeSegment>& segments, Point2d a,
                                              Point2d b) {
    if (cells.empty() || !sameLastSegment(points, segments)) reset();
    for (; entered < segments.size(); ++entered) {
        const StrokeSegment& s = segments[entered];
        // A segment with out-of-range indices is kept in `wide` so it is still returned, and it
        // leaves lastFrom and lastTo unchanged.
        if (s.from < 0 || s.to < 0 || size_t(s.from) >= points.size() || size_t(s.to) >= points.size()) {
            wide.push_back(int32_t(entered));
            continue;
        }
        enter(points, s, int32_t(entered));
        lastFrom = points[s.from];
        lastTo = points[s.to];
    }
    found.clear();
    const CellRange r = rangeOf(a, b);
    if (!r.finite || cellCount(r) > kMostCells) {
        for (size_t k = 0; k < segments.size(); ++k) found.push_back(int32_t(k));
        return found;
    }
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x) {
            const std::vector<int32_t>& cell = cells[size_t(y) * kColumns + x];
            found.insert(found.end(), cell.begin(), cell.end());
        }
    found.insert(found.end(), wide.begin(), wide.end());
    // A segment covering several cells is collected once per cell, so sorting and removing
    // duplicates gives each index once, in increasing order.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}
