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

}  // namespace

int32_t CutStroke::appendPoint(Point2d p, int32_t face) {
    points.push_back(p);
    const int32_t n = static_cast<int32_t>(points.size());
    if (n >= 2) segments.push_back({n - 2, n - 1, face});
    return 1;
}

Point2d CutStroke::lastPoint() const { return points.empty() ? Point2d{} : points.back(); }

int32_t CutStroke::selfCrosses(Point2d a, Point2d b) const {
    for (const StrokeSegment& s : segments) {
        if (s.face < 0) continue;
        const Point2d x = points[s.from];
        const Point2d y = points[s.to];
        if (samePoint(x, a) || samePoint(x, b) || samePoint(y, a) || samePoint(y, b)) continue;
        if (samePoint(x, y)) continue;
        if (moveCrossesSegment(a, b, x, y).found) return 1;
    }
    return 0;
}

SegmentHit CutStroke::nearestCrossing(Point2d a, Point2d b) const {
    SegmentHit best;
    double bestDistance = kFarAway;
    for (size_t i = 0; i < segments.size(); ++i) {
        const StrokeSegment& s = segments[i];
        if (s.face < 0) continue;
        const SegmentCrossing hit = moveCrossesSegment(a, b, points[s.from], points[s.to]);
        if (!hit.found || atMoveVertex(hit.point, a, b)) continue;
        const double d = distance(a, hit.point);
        if (d < bestDistance) {
            bestDistance = d;
            best.segment = static_cast<int32_t>(i);
            best.point = hit.point;
        }
    }
    return best;
}

int32_t CutStroke::splitAt(int32_t k, Point2d h, CutStroke& first, CutStroke& second) const {
    if (k < 0 || k >= static_cast<int32_t>(segments.size())) return 0;
    first = CutStroke{};
    second = CutStroke{};
    for (int32_t i = 0; i <= k; ++i) first.points.push_back(points[i]);
    first.points.push_back(h);
    first.segments.assign(segments.begin(), segments.begin() + k);
    first.segments.push_back({k, k + 1, segments[k].face});
    second.points.push_back(h);
    for (size_t i = k + 1; i < points.size(); ++i) second.points.push_back(points[i]);
    for (size_t i = k; i < segments.size(); ++i) {
        const int32_t j = static_cast<int32_t>(i) - k;
        second.segments.push_back({j, j + 1, segments[i].face});
    }
    return 1;
}
