#include "engine/net_topology.h"

#include <algorithm>
#include <cmath>

namespace {

const int32_t kEdgeBetweenFaces[4][4] = {
    {-1, 4, 2, 0},
    {4, -1, 1, 3},
    {2, 1, -1, 5},
    {0, 3, 5, -1},
};

// How the far side of an edge is brought next to the near side.
enum class Gluing { none, shiftByTwo, halfTurnBottom, halfTurnTop };

// An edge as seen from its frame face: the directed boundary segment that a move out of
// the frame face crosses from left to right, and the gluing of the other face's side.
struct EdgeFrame {
    int32_t frameFace;
    Point2d s0;
    Point2d s1;
    Gluing gluing;
};

const EdgeFrame kEdgeFrames[6] = {
    {0, {0, 1}, {0, 0}, Gluing::shiftByTwo},      // edge 0: x = 0 | x = 2
    {1, {1, 0}, {1, 1}, Gluing::none},            // edge 1: x = 1
    {0, {0, 0}, {1, 0}, Gluing::halfTurnBottom},  // edge 2: y = 0
    {1, {1, 1}, {0, 1}, Gluing::halfTurnTop},     // edge 3: y = 1
    {0, {1, 0}, {0, 1}, Gluing::none},            // edge 4: x + y = 1
    {2, {2, 0}, {1, 1}, Gluing::none},            // edge 5: x + y = 2
};

// Brings a point of the non-frame face next to the frame face.
Point2d toFrameSide(Gluing g, Point2d p) {
    switch (g) {
        case Gluing::shiftByTwo:
            return {p.x - 2.0, p.y};
        case Gluing::halfTurnBottom:
            return {2.0 - p.x, 0.0 - p.y};  // never -0
        case Gluing::halfTurnTop:
            return {2.0 - p.x, 2.0 - p.y};
        case Gluing::none:
            break;
    }
    return p;
}

// Inverse of toFrameSide (the half-turns are their own inverses).
Point2d fromFrameSide(Gluing g, Point2d p) {
    if (g == Gluing::shiftByTwo) return {p.x + 2.0, p.y};
    return toFrameSide(g, p);
}

double cross(Point2d u, Point2d d) { return u.x * d.y - u.y * d.x; }

struct NetLine {
    Point2d p;
    Point2d d;
};

const NetLine kNetLines[7] = {
    {{0, 0}, {0, 1}}, {{1, 0}, {0, 1}},  {{2, 0}, {0, 1}},  {{0, 0}, {1, 0}},
    {{0, 1}, {1, 0}}, {{1, 0}, {-1, 1}}, {{2, 0}, {-1, 1}},
};

}  // namespace

int32_t edgeBetweenFaces(int32_t a, int32_t b) {
    if (a < 0 || a > 3 || b < 0 || b > 3) return -1;
    return kEdgeBetweenFaces[a][b];
}

int32_t snapToVertex(Point2d p, float tolerance) {
    const double halfRootThree = regularSolid().flatMap.m11;
    const double px = p.x + 0.5 * p.y;
    const double py = p.y * halfRootThree;
    for (int32_t i = 0; i <= 2; ++i) {
        for (int32_t j = 0; j <= 1; ++j) {
            const double dx = px - (i + 0.5 * j);
            const double dy = py - j * halfRootThree;
            if (std::sqrt(dx * dx + dy * dy) < tolerance) return kLatticeVertex[i + 3 * j];
        }
    }
    return -1;
}

Point2d vertexPoint(int32_t v) { return {static_cast<double>(v % 2), static_cast<double>(v / 2)}; }

bool isLatticePoint(Point2d p) {
    return (p.x == 0.0 || p.x == 1.0 || p.x == 2.0) && (p.y == 0.0 || p.y == 1.0);
}

namespace {

bool withinBox(Point2d p, Point2d a, Point2d b, double slack) {
    return p.x >= std::min(a.x, b.x) - slack && p.x <= std::max(a.x, b.x) + slack &&
           p.y >= std::min(a.y, b.y) - slack && p.y <= std::max(a.y, b.y) + slack;
}

}  // namespace

SegmentCrossing segmentCrossing(Point2d a, Point2d b, Point2d s0, Point2d s1) {
    SegmentCrossing result;
    const Point2d d{s1.x - s0.x, s1.y - s0.y};
    const Point2d a1{a.x - s0.x, a.y - s0.y};
    const Point2d b1{b.x - s0.x, b.y - s0.y};
    const double c1 = d.x * a1.y - d.y * a1.x;
    if (c1 < 0.0) return result;
    const double c2 = d.x * b1.y - d.y * b1.x;
    if (c2 > 0.0) return result;
    const double t = (b1.x * a1.y - a1.x * b1.y) / ((a1.y - b1.y) * d.x - (a1.x - b1.x) * d.y);
    // Also rejects 0/0 (a and b on the segment's line) and non-finite input.
    if (!(t >= 0.0 && t <= 1.0)) return result;
    const Point2d point{s0.x + t * d.x, s0.y + t * d.y};
    // A move nearly along the segment's line passes both side tests by rounding, and t is then
    // noise: the point can lie far from the move. A real crossing lies on the move.
    if (!withinBox(point, a, b, 1e-9)) return result;
    result.found = 1;
    result.point = point;
    return result;
}

BoundaryCrossing crossBoundary(Point2d p, Point2d q) {
    BoundaryCrossing result;
    const int32_t from = faceOfPoint(p);
    result.edge = edgeBetweenFaces(from, faceOfPoint(q));
    if (result.edge < 0) return result;
    const EdgeFrame& frame = kEdgeFrames[result.edge];
    const bool fromFrame = from == frame.frameFace;
    const Point2d a = fromFrame ? p : toFrameSide(frame.gluing, p);
    const Point2d b = fromFrame ? toFrameSide(frame.gluing, q) : q;
    const Point2d s0 = fromFrame ? frame.s0 : frame.s1;
    const Point2d s1 = fromFrame ? frame.s1 : frame.s0;
    SegmentCrossing c;
    // A move starting or ending at a corner of the edge crosses exactly there; the general
    // formula can miss that corner by a rounding step.
    if (samePoint(a, s0) || samePoint(a, s1)) {
        c = {1, a};
    } else if (samePoint(b, s0) || samePoint(b, s1)) {
        c = {1, b};
    } else {
        c = segmentCrossing(a, b, s0, s1);
    }
    if (!c.found) {
        result.fromSide = p;
        result.toSide = p;
        return result;
    }
    result.found = 1;
    const Point2d glued = fromFrameSide(frame.gluing, c.point);
    // The two copies of a point of a half-turned edge must map onto each other exactly by
    // x -> 2 - x. That subtraction is exact from the copy in [1, 2], so the frame copy in
    // [0, 1] is taken back from it.
    if (frame.gluing == Gluing::halfTurnBottom || frame.gluing == Gluing::halfTurnTop) {
        c.point.x = 2.0 - glued.x;
    }
    result.fromSide = fromFrame ? c.point : glued;
    result.toSide = fromFrame ? glued : c.point;
    return result;
}

bool segmentOnNetLine(Point2d a, Point2d b) {
    const double tolerance = 1e-10;
    const Point2d ab{b.x - a.x, b.y - a.y};
    for (const NetLine& line : kNetLines) {
        const Point2d ap{a.x - line.p.x, a.y - line.p.y};
        const Point2d bp{b.x - line.p.x, b.y - line.p.y};
        if (std::fabs(cross(ap, line.d)) <= tolerance && std::fabs(cross(bp, line.d)) <= tolerance &&
            std::fabs(cross(ab, line.d)) <= tolerance) {
            return true;
        }
    }
    return false;
}
