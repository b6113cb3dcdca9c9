#include "engine/capture_geometry.h"
#include "engine/cut_engine.h"
#include "engine/net_topology.h"

using namespace capture;

namespace {

// Undirected: the move may cross the segment either way.
SegmentCrossing moveCrossesSegment(Point2d a, Point2d b, Point2d x, Point2d y) {
    SegmentCrossing hit = segmentCrossing(a, b, x, y);
    if (!hit.found) hit = segmentCrossing(a, b, y, x);
    return hit;
}

// Strokes meet at a vertex: a touch at the vertex a move starts or ends at is no crossing.
bool atMoveVertex(Point2d h, Point2d a, Point2d b) {
    return (isLatticePoint(a) && distance(h, a) <= kRounding) ||
           (isLatticePoint(b) && distance(h, b) <= kRounding);
}

// Where the move a -> b touches the segment x-y within rounding, which the sign tests may
// miss by a rounding step or (along the segment's line) not see at all: an end of the move
// on the segment, or a point of the segment on the move. Candidates go into `at`.
int32_t touchPoints(Point2d a, Point2d b, Point2d x, Point2d y, Point2d at[4]) {
    int32_t n = 0;
    if (segmentDistance(a, x, y) <= kRounding) at[n++] = a;
    if (segmentDistance(x, a, b) <= kRounding) at[n++] = x;
    if (segmentDistance(y, a, b) <= kRounding) at[n++] = y;
    if (segmentDistance(b, x, y) <= kRounding) at[n++] = b;
    return n;
}

// A meeting within rounding of one of the segment's points is at that point, so a branch
// there repeats no point and leaves no piece of rounding size.
Point2d snapToSegmentEnd(Point2d h, Point2d x, Point2d y) {
    if (distance(h, x) <= kRounding) return x;
    if (distance(h, y) <= kRounding) return y;
    return h;
}

// Below this many segments a scan of them all costs less than the grid.
constexpr size_t kScanAll = 64;

// Calls visit(i) for every segment that may come near the move a -> b, in increasing order,
// until it returns true; says whether one did.
template <class Visit>
bool anySegmentNear(const CutStroke& stroke, Point2d a, Point2d b, const Visit& visit) {
    if (stroke.segments.size() <= kScanAll) {
        for (size_t i = 0; i < stroke.segments.size(); ++i)
            if (visit(i)) return true;
        return false;
    }
    for (int32_t i : stroke.nearby.near(stroke.points, stroke.segments, a, b))
        if (visit(size_t(i))) return true;
    return false;
}

}  // namespace

int32_t CutStroke::appendPoint(Point2d p, int32_t face) {
    points.push_back(p);
    const int32_t n = static_cast<int32_t>(points.size());
    if (n >= 2) segments.push_back({n - 2, n - 1, face});
    return 1;
}

Point2d CutStroke::lastPoint() const { return points.empty() ? Point2d{} : points.back(); }

int32_t CutStroke::selfCrosses(Point2d a, Point2d b) const {
    const bool moves = distance(a, b) > kRounding;
    return anySegmentNear(*this, a, b, [&](size_t i) {
        const StrokeSegment& s = segments[i];
        if (s.face < 0) return false;
        const Point2d x = points[s.from];
        const Point2d y = points[s.to];
        if (samePoint(x, y)) return false;
        // Coming back onto the stroke, or over one of its points, closes a loop: a mouse that
        // revisits a pixel gives exactly an earlier point again.
        if (moves && (segmentDistance(b, x, y) <= kRounding ||
                      (!samePoint(x, a) && segmentDistance(x, a, b) <= kRounding) ||
                      (!samePoint(y, a) && segmentDistance(y, a, b) <= kRounding))) {
            return true;
        }
        if (samePoint(x, a) || samePoint(x, b) || samePoint(y, a) || samePoint(y, b)) return false;
        return moveCrossesSegment(a, b, x, y).found != 0;
    }) ? 1 : 0;
}

SegmentHit CutStroke::nearestCrossing(Point2d a, Point2d b) const {
    SegmentHit best;
    double bestDistance = kFarAway;
    anySegmentNear(*this, a, b, [&](size_t i) {
        const StrokeSegment& s = segments[i];
        if (s.face < 0) return false;
        const Point2d x = points[s.from];
        const Point2d y = points[s.to];
        Point2d candidates[5];
        int32_t count = touchPoints(a, b, x, y, candidates);
        const SegmentCrossing hit = moveCrossesSegment(a, b, x, y);
        if (hit.found) candidates[count++] = hit.point;
        for (int32_t c = 0; c < count; ++c) {
            const Point2d h = snapToSegmentEnd(candidates[c], x, y);
            if (atMoveVertex(h, a, b)) continue;
            const double d = distance(a, h);
            if (d < bestDistance) {
                bestDistance = d;
                best.segment = static_cast<int32_t>(i);
                best.point = h;
            }
        }
        return false;
    });
    return best;
}

int32_t CutStroke::splitAt(int32_t k, Point2d h, CutStroke& first, CutStroke& second) const {
    const int32_t segmentCount = static_cast<int32_t>(segments.size());
    if (k < 0 || k >= segmentCount) return 0;
    // At one of the stroke's own points the split repeats no point; at its ends there is
    // nothing to split.
    if (k > 0 && samePoint(h, points[k])) --k;
    const bool atPoint = samePoint(h, points[k + 1]);
    if (samePoint(h, points[0]) || (atPoint && k + 1 == segmentCount)) return 0;
    first = CutStroke{};
    second = CutStroke{};
    for (int32_t i = 0; i <= k; ++i) first.points.push_back(points[i]);
    first.points.push_back(h);
    first.segments.assign(segments.begin(), segments.begin() + k);
    first.segments.push_back({k, k + 1, segments[k].face});
    second.points.push_back(h);
    const int32_t rest = atPoint ? k + 1 : k;
    for (size_t i = rest + 1; i < points.size(); ++i) second.points.push_back(points[i]);
    for (int32_t i = rest; i < segmentCount; ++i) {
        const int32_t j = i - rest;
        second.segments.push_back({j, j + 1, segments[i].face});
    }
    return 1;
}
