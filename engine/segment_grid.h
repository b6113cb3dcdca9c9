#pragma once
// Which segments of a stroke may come near a move: a uniform grid over the net, filled as the
// stroke grows, so that a drag sample looks at the segments around it instead of all of them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "math/vecmath.h"

struct StrokeSegment;

class SegmentGrid {
public:
    // A copy starts empty: the grid is a cache of the stroke it belongs to, filled on demand.
    SegmentGrid() = default;
    SegmentGrid(const SegmentGrid&) {}
    SegmentGrid& operator=(const SegmentGrid&) {
        cells.clear();
        wide.clear();
        entered = 0;
        return *this;
    }

    // Positions, in increasing order, of every segment whose box, widened by far more than the
    // capture's rounding, meets the box of the move a -> b; segments appended since the last
    // call are entered first, and a stroke that changed otherwise is entered again from scratch.
    const std::vector<int32_t>& near(const std::vector<Point2d>& points,
                                     const std::vector<StrokeSegment>& segments, Point2d a, Point2d b);

private:
    void reset();
    void enter(const std::vector<Point2d>& points, const StrokeSegment& s, int32_t index);
    bool sameLastSegment(const std::vector<Point2d>& points, const std::vector<StrokeSegment>& segments) const;

    std::vector<std::vector<int32_t>> cells;
    std::vector<int32_t> wide;  // segments on too many cells, or not finite: always candidates
    std::vector<int32_t> found;
    size_t entered = 0;
    Point2d lastFrom, lastTo;  // the last entered segment's ends, to notice a changed stroke
};
